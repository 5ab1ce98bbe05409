// The main frame's windows under the test run's X display: the compile output pane docked at the
// bottom, the toolbar's two button sets and the no-document menus.
#include <wx/app.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/region.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/choicdlg.h>

#include "accelerator_keys.h"
#include "compile_output_pane.h"
#include "editor_dialogs_wx.h"
#include "in_process_wx_test.h"
#include "list_columns.h"
#include "main_frame.h"
#include "statewright_document.h"
#include "statewright_view.h"
#include "vpx/app/command_ids.h"
#include "vpx/app/wx/statewright_app.h"
#include "vpx/document/control_ids.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/ui/message.h"

using namespace vpx::app;

namespace {

// Runs the event loop for about 400ms, 20 rounds of 20ms each. Events, deferred calls and
// idle-time window destruction queued by one step are finished before the next check.
void Pump() {
    for (int i = 0; i < 20; ++i) {
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_ALL);
        wxTheApp->ProcessPendingEvents();  // what the windows asked to run after their event
        wxTheApp->ProcessIdle();           // windows destroyed meanwhile go now
        wxMilliSleep(20);
    }
}

// Each test gets a fresh CMainFrame over manager_, registered as the app's main frame. Without a
// display the test is skipped and frame_ stays null.
class MainFrameWindows : public vpx::app::testing::InProcessWxTest {
  protected:
    void SetUp() override {
        InProcessWxTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The frame is made the app's main frame before it is shown, so code that reaches the main
        // frame through TheApp() finds this one.
        frame_ = new CMainFrame(&manager_, false);
        TheApp().m_pMainFrame = frame_;
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        // Only a frame that SetUp made is destroyed. Destroy is deferred, so Pump lets it finish
        // before the registry folder is torn down.
        if (frame_ != nullptr) {
            frame_->Destroy();
            Pump();
        }
        vpx::registry::testing::RegistryFolderTest::TearDown();
    }

    // A document of the designer with its view, made active as the document manager would.
    WxStatewrightDoc* OpenDocumentWithView() {
        auto* doc = new WxStatewrightDoc;
        manager_.AddDocument(doc);
        auto* view = new CStatewrightView;
        view->SetDocument(doc);
        // A view whose OnCreate fails gives nullptr, and each caller asserts on that.
        if (!view->OnCreate(doc, 0)) {
            return nullptr;
        }
        // Activating the view lets commands sent to the frame reach this document's view, which
        // the Insert Object and Print Preview tests rely on.
        manager_.ActivateView(view, true);
        return doc;
    }
    void CloseDocument(WxStatewrightDoc* doc) {
        // Clearing the modified flag keeps the document manager from asking whether to save while
        // closing.
        doc->Modify(false);
        manager_.CloseDocument(doc, true);
        Pump();
    }

    // Built with no flags and with initialize set to false, so wxDocManager::Initialize is not run
    // for it.
    wxDocManager manager_{0, false};
    CMainFrame* frame_ = nullptr;
};

TEST_F(MainFrameWindows, CompileOutputPaneDocksAtTheBottomWithTheLines) {
    // Lines end in \r\n, and the pane shows them with \n only, as the expected text below checks.
    frame_->AppendCompileOutput("Compiling Bank Demo\r\n");
    frame_->AppendCompileOutput("Message_Box_1 is empty\r\n");
    frame_->ShowCompileOutput();
    Pump();

    CCompileOutputDlg* pane = frame_->compileOutputDialog();
    ASSERT_NE(pane, nullptr) << "the pane exists after ShowCompileOutput";
    EXPECT_EQ(pane->GetText(), "Compiling Bank Demo\nMessage_Box_1 is empty\n");
    wxAuiPaneInfo& info = frame_->aui().GetPane(pane);
    ASSERT_TRUE(info.IsOk());
    EXPECT_TRUE(info.IsShown());
    EXPECT_EQ(info.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(info.caption, "Compile ...");
    // 32 pixels is the lowest height the pane may take.
    EXPECT_GE(pane->GetSize().y, 32) << "never lower than the bar's minimum";
    std::filesystem::create_directories(VPX_ARTIFACTS_DIR);
    // Saves a picture of the whole X display into the artifacts folder with the import tool. It
    // records the look only and checks nothing.
    wxExecute("import -window root " VPX_ARTIFACTS_DIR "/statewright-compile-output.png",
              wxEXEC_SYNC);

    // The user floats the pane; the next show puts a fresh one back at the bottom.
    info.Float();
    // Once the pane is floated, the next ShowCompileOutput must give a pane docked at the bottom
    // that holds only the new text.
    frame_->aui().Update();
    frame_->AppendCompileOutput("second run\r\n");
    frame_->ShowCompileOutput();
    Pump();
    ASSERT_NE(frame_->compileOutputDialog(), nullptr);
    EXPECT_EQ(frame_->compileOutputDialog()->GetText(), "second run\n");
    EXPECT_EQ(frame_->aui().GetPane(frame_->compileOutputDialog()).dock_direction,
              wxAUI_DOCK_BOTTOM);
    EXPECT_FALSE(frame_->aui().GetPane(frame_->compileOutputDialog()).IsFloating());

    // The user maximises the pane; the next show docks a fresh one at the bottom again and the
    // middle of the frame comes back.
    frame_->aui().MaximizePane(frame_->aui().GetPane(frame_->compileOutputDialog()));
    // Maximising the pane hides the Workspace pane; that is the starting point for checking that
    // the next show brings it back.
    frame_->aui().Update();
    ASSERT_FALSE(frame_->aui().GetPane("Workspace").IsShown());
    frame_->AppendCompileOutput("third run\r\n");
    frame_->ShowCompileOutput();
    Pump();
    ASSERT_NE(frame_->compileOutputDialog(), nullptr);
    const wxAuiPaneInfo& third = frame_->aui().GetPane(frame_->compileOutputDialog());
    EXPECT_EQ(third.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_FALSE(third.IsMaximized());
    EXPECT_TRUE(frame_->aui().GetPane("Workspace").IsShown()) << "the middle is visible";

    // After closing, the frame holds no pane and the manager no longer knows a pane named
    // CompileOutput.
    frame_->CloseCompileOutput();
    Pump();
    EXPECT_EQ(frame_->compileOutputDialog(), nullptr);
    EXPECT_FALSE(frame_->aui().GetPane("CompileOutput").IsOk());
}

// The caption's toggle (the maximise button's face) floats the docked pane and docks the floating
// one at the bottom again, never maximising it; a double-click on the gripper floats it too.
TEST_F(MainFrameWindows, CompilePanesToggleAndGripperFloatAndDockIt) {
    frame_->AppendCompileOutput("Compiling\r\n");
    frame_->ShowCompileOutput();
    Pump();
    CCompileOutputDlg* pane = frame_->compileOutputDialog();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(frame_->aui().GetPane(pane).HasMaximizeButton()) << "the toggle is drawn";
    // Sends the maximise event as the caption button would. The frame must veto it and toggle the
    // pane between docked and floating instead.
    auto pressToggle = [&] {
        wxAuiManagerEvent toggle(wxEVT_AUI_PANE_MAXIMIZE);
        toggle.SetManager(&frame_->aui());
        toggle.SetPane(&frame_->aui().GetPane(pane));
        frame_->GetEventHandler()->ProcessEvent(toggle);
        EXPECT_TRUE(toggle.GetVeto()) << "the pane is never maximised";
        Pump();
    };
    pressToggle();
    EXPECT_TRUE(frame_->aui().GetPane(pane).IsFloating()) << "the toggle floats the docked pane";
    pressToggle();
    const wxAuiPaneInfo& docked = frame_->aui().GetPane(pane);
    EXPECT_FALSE(docked.IsFloating()) << "the toggle docks the floating pane";
    EXPECT_EQ(docked.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_FALSE(docked.IsMaximized());
    EXPECT_TRUE(frame_->aui().GetPane("Workspace").IsShown()) << "the middle stays visible";

    const wxRect window = pane->GetRect();
    // A point 5 pixels above the pane's window, halfway across it, which falls on the docked
    // pane's gripper.
    const wxPoint gripper(window.x + window.width / 2, window.y - 5);
    ASSERT_TRUE(frame_->OnCompilePaneGripper(gripper));
    EXPECT_FALSE(frame_->OnCompilePaneGripper(wxPoint(window.x + 5, window.y + 5)))
        << "the pane's own window is no gripper";
    // The double-click goes through the frame's own event handling, as a real mouse click would.
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetPosition(gripper);
    click.SetEventObject(frame_);
    frame_->ProcessWindowEvent(click);
    Pump();
    EXPECT_TRUE(frame_->aui().GetPane(pane).IsFloating()) << "the docked pane floats";
    EXPECT_FALSE(frame_->OnCompilePaneGripper(gripper)) << "a floating pane has no gripper";

    // The floating caption's close button hides the pane until the next show.
    wxWindow* floating = frame_->aui().GetPane(pane).frame;
    ASSERT_NE(floating, nullptr);
    // The close event carries the pane info of the floating frame's own manager and goes to that
    // frame, as its caption's close button would send it.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetPane(&dynamic_cast<wxAuiFloatingFrame*>(floating)->GetAuiManager().GetPane(pane));
    floating->GetEventHandler()->ProcessEvent(close);
    Pump();
    EXPECT_FALSE(frame_->aui().GetPane(pane).IsShown());
    // Hidden is not closed: the frame still holds the pane, so the test closes it at the end.
    EXPECT_EQ(frame_->compileOutputDialog(), pane) << "the hidden pane stays referenced";
    frame_->CloseCompileOutput();
    Pump();
}

// The background of the connector hint's dialog class comes from picture files too.
TEST_F(MainFrameWindows, BitmapDialogsLoadPictureFilesAndRefuseMissingOrDamagedOnes) {
    // Test pictures go into a bitmaps folder under gtest's temporary directory, which is removed
    // at the end.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "bitmaps";
    std::filesystem::create_directories(dir);
    vpx::app::CBitmapBackDialog dialog(frame_, wxID_ANY, "Hint");
    // A 4x3 image in one colour with one different pixel at (1, 2). It is saved as an 8-bit
    // palette BMP so the palette path of the loader is exercised.
    wxImage picture(4, 3);
    picture.SetRGB(wxRect(0, 0, 4, 3), 200, 10, 10);
    picture.SetRGB(1, 2, 10, 10, 200);
    const unsigned char red[] = {200, 10}, green[] = {10, 10}, blue[] = {10, 200};
    picture.SetPalette(wxPalette(2, red, green, blue));
    picture.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_8BPP_PALETTE);
    ASSERT_TRUE(picture.SaveFile((dir / "palette.bmp").string(), wxBITMAP_TYPE_BMP));
    // The loader adds the readers of every format the first time it runs.
    ASSERT_FALSE(dialog.LoadBitmapFile((dir / "missing.png").string(), 1));
    // The PNG is written only after the first load attempt, which, per the comment above, has
    // added the format readers.
    ASSERT_TRUE(picture.SaveFile((dir / "picture.png").string(), wxBITMAP_TYPE_PNG));
    {
        std::ofstream damaged(dir / "damaged.bmp", std::ios::binary);
        // The file starts like a bitmap but has no valid body, so loading must fail on its content
        // rather than on a missing file.
        damaged << "BM\x36\x00\x00\x00 not the rest of a bitmap";
    }

    for (const char* name : {"palette.bmp", "picture.png"}) {
        ASSERT_TRUE(dialog.LoadBitmapFile((dir / name).string(), 2)) << name;
        const wxImage loaded = dialog.bitmap().ConvertToImage();
        EXPECT_EQ(loaded.GetSize(), wxSize(4, 3)) << name;
        // Pixel (1, 2) must come back in the palette's second colour from both formats.
        EXPECT_EQ(wxColour(loaded.GetRed(1, 2), loaded.GetGreen(1, 2), loaded.GetBlue(1, 2)),
                  wxColour(10, 10, 200))
            << name << ": the palette's colour";
    }
    for (const char* name : {"missing.bmp", "damaged.bmp"}) {
        EXPECT_FALSE(dialog.LoadBitmapFile((dir / name).string(), 1)) << name;
        // A failed load drops the picture loaded before it instead of keeping it.
        EXPECT_FALSE(dialog.HasBitmap()) << name << ": the earlier picture is gone too";
    }
    std::filesystem::remove_all(dir);
}

// Insert Object has no menu entry or key: the command is sent to the frame, which hands it to
// the open document's view, as a menu command would go.
TEST_F(MainFrameWindows, InsertObjectCommandListsTheRegisteredClassesAndMakesTheChosenBox) {
    // Exactly these two servers are registered, so the dialog lists two classes in the order
    // RegisteredControlClasses gives.
    ASSERT_EQ(vpx::ole::RegisterServer(MESSAGE_BOX_MODULE), vpx::ole::HrOk);
    ASSERT_EQ(vpx::ole::RegisterServer(LINK_MODULE), vpx::ole::HrOk);
    const auto registered = vpx::ole::RegisteredControlClasses();
    ASSERT_TRUE(registered.found()) << registered.problem();
    const std::vector<vpx::ole::RegisteredClass>& classes = *registered;
    ASSERT_EQ(classes.size(), 2u);
    // Collects the texts of message boxes raised during the test, so the failure message can be
    // checked.
    vpx::ui::ScriptedMessages messages;

    WxStatewrightDoc* doc = OpenDocumentWithView();
    ASSERT_NE(doc, nullptr);

    // Chooses the class in the dialog once it is up: it lists the classes in their order.
    auto choose = [&](const vpx::ole::Guid& clsid) {
        // Finds the position of clsid in classes, which is also its row in the dialog.
        int index = 0;
        while (classes[static_cast<std::size_t>(index)].clsid != clsid) {
            ++index;
        }
        // Deferred with CallAfter because the modal dialog only comes up inside RunEnabledCommand.
        // The call then runs from the dialog's event loop, selects the row and presses OK.
        wxTheApp->CallAfter([index] {
            for (wxWindow* w : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<wxSingleChoiceDialog*>(w); dialog && w->IsShown()) {
                    EXPECT_EQ(dialog->GetTitle(), "Insert Object");
                    dialog->SetSelection(index);
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);  // as the OK button does
                    ok.SetEventObject(dialog);
                    dialog->ProcessWindowEvent(ok);
                }
            }
        });
    };
    // The item count before any insert, so each step checks its own change.
    const std::size_t before = doc->doc().Items().size();
    choose(vpx::document::MessageBoxClassId);
    EXPECT_TRUE(RunEnabledCommand(*frame_, ID_OLE_INSERT_NEW));
    ASSERT_EQ(doc->doc().Items().size(), before + 1) << "the chosen class's box is made";
    EXPECT_EQ(doc->doc().Items().back()->Kind(), vpx::document::ItemKind::MessageBox);

    // The link control is registered too, but makes no state box.
    choose(vpx::document::LinkClassId);
    // Choosing the link class must leave the item count as it was and raise exactly one error
    // message with the text below.
    EXPECT_TRUE(RunEnabledCommand(*frame_, ID_OLE_INSERT_NEW));
    EXPECT_EQ(doc->doc().Items().size(), before + 1) << "the half-made item is deleted";
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "Failed to create object.  Make sure the object is entered in the system registry.");

    CloseDocument(doc);
}

TEST_F(MainFrameWindows, PrintPreviewCommandShowsTheDiagramsPageInAPreviewWindow) {
    ASSERT_EQ(vpx::ole::RegisterServer(MESSAGE_BOX_MODULE), vpx::ole::HrOk);
    vpx::ui::ScriptedMessages messages;
    WxStatewrightDoc* doc = OpenDocumentWithView();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CStatewrightView*>(doc->GetFirstView());
    // One message box on the diagram so the preview has something to draw.
    ASSERT_NE(view->diagram()->InsertObject(vpx::document::MessageBoxClassId), nullptr);

    EXPECT_TRUE(RunEnabledCommand(*frame_, ID_FILE_PRINT_PREVIEW));
    Pump();
    wxWindow* preview = nullptr;
    // The preview window is found among the top-level windows by its label.
    for (wxWindow* w : wxTopLevelWindows) {
        if (w->GetLabel() == "Print Preview" && w->IsShown()) {
            preview = w;
        }
    }
    ASSERT_NE(preview, nullptr) << "the preview window is up";
    preview->Close(true);
    Pump();
    // No error message may come up while previewing.
    EXPECT_TRUE(messages.texts().empty());
    CloseDocument(doc);
}

TEST_F(MainFrameWindows, ConnectorHintShowsItsWholeTextApartFromItsControls) {
    // The hint is shown modelessly, pictured for the artifacts folder, then checked child by
    // child.
    auto* hint = new CConnectorHintDlg(frame_);
    hint->Show();
    Pump();
    std::filesystem::create_directories(VPX_ARTIFACTS_DIR);
    wxExecute("import -window root " VPX_ARTIFACTS_DIR "/statewright-connector-hint.png",
              wxEXEC_SYNC);
    std::vector<wxWindow*> children;
    for (wxWindow* child : hint->GetChildren()) {
        children.push_back(child);
    }
    ASSERT_EQ(children.size(), 3u) << "text, check box and OK";
    // Each child must be at least its best size, must not overlap a later child, and must have
    // both corners inside the dialog's client area.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const wxRect r = children[i]->GetRect();
        EXPECT_GE(r.height, children[i]->GetBestSize().y) << "not cut: " << children[i]->GetLabel();
        EXPECT_GE(r.width, children[i]->GetBestSize().x) << "not cut: " << children[i]->GetLabel();
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            EXPECT_FALSE(r.Intersects(children[j]->GetRect()))
                << children[i]->GetLabel() << " overlaps " << children[j]->GetLabel();
        }
        for (const wxPoint corner : {r.GetTopLeft(), r.GetBottomRight()}) {
            EXPECT_TRUE(hint->GetClientSize().x > corner.x && hint->GetClientSize().y > corner.y)
                << children[i]->GetLabel() << " lies inside the balloon";
        }
    }
    hint->Destroy();
    Pump();
}

// An administration list: a long entry widens its column only into the room the list has left,
// so every column stays in view; the cut row shows its whole texts as a tooltip; texts that are
// not UTF-8 show as Latin-1 and the row keeps their bytes.
TEST_F(MainFrameWindows, AdminListsKeepEveryColumnInViewAndShowCutTextsWhole) {
    // A 420-pixel-wide report list whose columns add up to 150 + 150 + 100 = 400. A long first
    // entry therefore has only the client width left over to grow into.
    auto* list = new wxListCtrl(frame_, wxID_ANY, wxDefaultPosition, wxSize(420, 200), wxLC_REPORT);
    const std::array<vpx::admin::ListColumn, 3> columns{
        {{"First Name", 150}, {"Last Name", 150}, {"Mobile No", 100}}};
    vpx::admin::AddListColumns(*list, columns);
    // 50 W's, far wider than the first column's 150 pixels.
    const std::string longName(50, 'W');
    // Two fields that are not UTF-8. The row must keep these bytes while showing them as Latin-1.
    const vpx::admin::UserRow bytes{"\x42\x61\x64\xC3\x28\x78", "Bytes",
                                    "\x34\x34\x37\x39\xFF\x30\x31"};
    vpx::admin::InsertUserRow(*list, 0, bytes);
    // Inserted at 0, so the long row becomes row 0 and the byte row moves to row 1.
    vpx::admin::InsertUserRow(*list, 0, {longName, "Lee", "447973123123"});
    // Lays out the header and the rows' window first, so FitListColumns works from the list's real
    // client width.
    list->SendSizeEvent();  // the header and the rows' window take their places
    vpx::admin::FitListColumns(*list, columns);
    Pump();

    // Each column must be at least its given width, and the widths together must be no wider than
    // the client area.
    int total = 0;
    for (int column = 0; column < 3; ++column) {
        EXPECT_GE(list->GetColumnWidth(column), columns[column].width) << "the given width";
        total += list->GetColumnWidth(column);
    }
    EXPECT_LE(total, list->GetClientSize().x) << "Last Name and Mobile No stay in view";
    EXPECT_GT(list->GetColumnWidth(0), 150) << "the long name takes the room left";

    EXPECT_EQ(list->GetItemText(1, 0).utf8_string(), "Bad\xC3\x83(x") << "shown as Latin-1";
    EXPECT_EQ(list->GetItemText(1, 2).utf8_string(), "4479\xC3\xBF\x30\x31");
    EXPECT_EQ(vpx::admin::StoredUserRow(*list, 1), bytes) << "the row keeps the stored bytes";
    EXPECT_EQ(vpx::admin::StoredUserRow(*list, 0).firstName, longName);

    // The rows' own window carries the tooltip of the row under the mouse.
    wxWindow* rows = nullptr;
    // The rows' window is taken to be the lowest child, since the header sits above it.
    for (wxWindow* child : list->GetChildren()) {
        if (rows == nullptr || child->GetPosition().y > rows->GetPosition().y) {
            rows = child;
        }
    }
    ASSERT_NE(rows, nullptr);
    wxRect cut;
    ASSERT_TRUE(list->GetItemRect(0, cut));
    // Moves the mouse 5 pixels into the item, at half its height, in the rows window's
    // coordinates, and returns the tooltip that follows.
    auto hover = [&](const wxRect& item) {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(rows->ScreenToClient(list->ClientToScreen(item.GetPosition())) +
                         wxPoint(5, item.height / 2));
        move.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(move);
        return rows->GetToolTipText().utf8_string();
    };
    // The cut row's tooltip lists every column as title and text, one per line.
    EXPECT_EQ(hover(cut), "First Name: " + longName + "\nLast Name: Lee\nMobile No: 447973123123");
    wxRect whole;
    ASSERT_TRUE(list->GetItemRect(1, whole));
    EXPECT_EQ(hover(whole), "") << "a row shown whole needs no tooltip";
    list->Destroy();
}

// Without a document the admin set is shown. SetToolbarState(true) swaps in the drawing set with
// the selection tool pressed and the disabled initial-state button; false swaps back.
TEST_F(MainFrameWindows, ToolbarShowsOneButtonSetAtATime) {
    wxToolBar* tb = frame_->GetToolBar();
    ASSERT_NE(tb, nullptr);
    auto has = [&](int command) { return tb->FindById(WxId(command)) != nullptr; };

    EXPECT_TRUE(has(ID_ADD_NEW_USER));
    EXPECT_TRUE(has(ID_SWITCH_ACCESS_MODE));
    EXPECT_FALSE(has(ID_DRAW_MESSAGE_BOX));
    EXPECT_FALSE(has(ID_ACCESS_MODE_HIDDEN));

    frame_->SetToolbarState(true);
    EXPECT_FALSE(has(ID_ADD_NEW_USER));
    EXPECT_TRUE(has(ID_DRAW_MESSAGE_BOX));
    EXPECT_TRUE(has(ID_SET_INITIAL_STATE_OFF));
    EXPECT_FALSE(has(ID_SET_INITIAL_STATE));
    EXPECT_FALSE(has(ID_ACCESS_MODE_HIDDEN));
    EXPECT_TRUE(tb->GetToolState(WxId(ID_SELECTION_TOOL))) << "the selection tool is pressed";
    // The stored tooltip keeps its leading blank.
    EXPECT_EQ(tb->GetToolShortHelp(WxId(ID_DRAW_QUERY_BOX)), " Query Box");

    frame_->SetToolbarState(false);
    EXPECT_TRUE(has(ID_ADD_NEW_USER));
    EXPECT_FALSE(has(ID_SELECTION_TOOL));
}

TEST_F(MainFrameWindows, NoDocumentMenusCarryTheAdministration) {
    wxMenuBar* bar = frame_->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // Five menus, with Application and User at positions 2 and 3, each keeping its trailing blank.
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabel(2), "&Application ");
    EXPECT_EQ(bar->GetMenuLabel(3), "&User ");
    EXPECT_NE(bar->FindItem(WxId(ID_DELETE_UNCOMPILED_APPS)), nullptr);
    EXPECT_EQ(bar->FindItem(WxId(ID_COMPILE_APP)), nullptr);
    wxMenuItem* recent = bar->FindItem(WxId(ID_FILE_MRU_FIRST));
    ASSERT_NE(recent, nullptr);
    // The first recent-file entry exists but stays disabled while the history is empty.
    EXPECT_FALSE(recent->IsEnabled()) << "no recent files yet";
}

}  // namespace
