/*
 * Runs the designer's main frame: an AUI-managed window whose centre pane is either a grey
 * workspace or the one attached document child frame, with a toolbar, a status bar and a menu bar
 * that is rebuilt whenever a document comes or goes. Every command bound in BindCommands is
 * recorded in handled_, and the update-UI handler enables commands from that set. File commands
 * act on the first statewright document the document manager holds, and close it only after its
 * own save prompt has agreed. The toolbar keeps the hidden one of its two initial-state buttons as
 * a spare tool, so the two can trade places. A bottom pane shows compile output and switches
 * between docked and floating.
 */
#include "main_frame.h"

#include <wx/aui/dockart.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <filesystem>

#include "about_dialog.h"
#include "accelerator_keys.h"
#include "app_file_access.h"
#include "compile_output_pane.h"
#include "frame_background.h"
#include "splash.h"
#include "statewright_document.h"
#include "statewright_view.h"
#include "tool_bitmaps.h"
#include "vpx/admin/admin.h"
#include "vpx/app/command_ids.h"
#include "vpx/app/frame_layout.h"
#include "vpx/app/recent_files.h"
#include "vpx/app/startup.h"
#include "vpx/app/wx/designer_frame.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/hosting/invoke_by_name.h"
#include "vpx/shared/captions.h"

namespace vpx::app {
namespace {

// Takes the length explicitly, so a view that is not null-terminated converts correctly.
wxString Wx(std::string_view s) {
    return wxString::FromUTF8(s.data(), s.size());
}

// Opens files dropped on the main frame as documents.
class FileDrop : public wxFileDropTarget {
  public:
    explicit FileDrop(std::function<void(const wxArrayString&)> open) : open_(std::move(open)) {}
    // Accepts the drop whether or not any file actually opens.
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        open_(files);
        return true;
    }

  private:
    std::function<void(const wxArrayString&)> open_;
};

// Returns a new menu for the caller to own. Popup entries recurse with the same recent list, so a
// nested recent-files entry expands the same way.
wxMenu* BuildMenu(const std::vector<MenuEntry>& entries, const std::vector<std::string>& recent) {
    auto* menu = new wxMenu;
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
            case MenuEntry::Separator:
                menu->AppendSeparator();
                break;
            case MenuEntry::Popup:
                menu->AppendSubMenu(BuildMenu(e.children, recent), Wx(e.text));
                break;
            case MenuEntry::RecentFiles:
                // With no recent files, the entry's own text stands as a single disabled
                // placeholder.
                if (recent.empty()) {
                    menu->Append(WxId(e.id), Wx(e.text))->Enable(false);
                }
                // One item per path, with ids counting up from the entry's id. For example, two
                // files give id and id+1, labelled "&1 path" and "&2 path", with the path as the
                // help prompt.
                for (std::size_t i = 0; i < recent.size(); ++i) {
                    menu->Append(WxId(e.id) + static_cast<int>(i),
                                 wxString::Format("&%zu %s", i + 1, wxString::FromUTF8(recent[i])),
                                 wxString::FromUTF8(recent[i]));
                }
                break;
            case MenuEntry::Item:
                // These two are check items so that OnUpdateCommand can tick them to match the
                // bars' visibility.
                if (e.id == ID_VIEW_TOOLBAR || e.id == ID_VIEW_STATUS_BAR) {
                    menu->AppendCheckItem(WxId(e.id), Wx(e.text), Wx(CommandPrompt(e.id)));
                } else {
                    menu->Append(WxId(e.id), Wx(e.text), Wx(CommandPrompt(e.id)));
                }
                break;
        }
    }
    return menu;
}

// Commands whose menu entry the view switches between a live id and an inert twin.
struct CommandTwin {
    int live;
    int inert;
    const char* text;
};
// Each live command's menu text; the inert twin's item is replaced with this text when the command
// is switched live.
constexpr CommandTwin CommandTwins[] = {{ID_EDIT_UNDO, ID_UNDO_GREYED, "&Undo"},
                                        {ID_EDIT_COPY, ID_COPY_DISABLED, "&Copy"}};

// A rebuilt menu bar keeps every entry that the old one had switched live.
void KeepLiveCommands(wxMenuBar& old, wxMenuBar& bar) {
    // A twin is switched only when the old bar held the live id and the new bar holds the inert
    // one; otherwise the new bar's entry stays as built.
    for (const CommandTwin& twin : CommandTwins) {
        wxMenu* menu = nullptr;
        wxMenuItem* inert = bar.FindItem(WxId(twin.inert), &menu);
        if (old.FindItem(WxId(twin.live)) == nullptr || inert == nullptr || menu == nullptr) {
            continue;
        }
        const wxMenuItemList& items = menu->GetMenuItems();
        // The index is read before Destroy, so the live item goes back into the same slot and the
        // menu order is unchanged.
        const std::size_t position = static_cast<std::size_t>(items.IndexOf(inert));
        menu->Destroy(inert);
        menu->Insert(position, WxId(twin.live), Wx(twin.text));
    }
}

// Returns null when no document of this type is open; any other document type is skipped.
WxStatewrightDoc* OpenDocumentOf(wxDocManager* manager) {
    for (wxDocument* doc : manager->GetDocumentsVector()) {
        if (auto* w = dynamic_cast<WxStatewrightDoc*>(doc)) {
            return w;
        }
    }
    return nullptr;
}

// Closes the document at once; whatever had to be asked has been asked.
void CloseWithoutAsking(wxDocManager* manager, WxStatewrightDoc* doc) {
    // Clearing the modified flag keeps the forced close from prompting to save a second time.
    doc->Modify(false);
    manager->CloseDocument(doc, true);
}

}  // namespace

// The AUI manager must own the frame before any pane is added. The lambda is evaluated at each
// repaint, so it follows child_ as documents attach and detach; with no child it returns null and
// the background is drawn everywhere. ShowSplashScreen is called either way, and only the
// showSplash flag decides whether the splash is enabled first.
CMainFrame::CMainFrame(wxDocManager* manager, bool showSplash)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, Wx(StatewrightCaption), wxDefaultPosition,
                       wxSize(960, 720), wxDEFAULT_FRAME_STYLE),
      compileOutput_(*this) {
    SetIcon(ProgramIcon());
    aui_.SetManagedWindow(this);
    workspace_ = new wxPanel(this, wxID_ANY);
    // The empty workspace of a frame without documents: dark grey, as such frames have it.
    workspace_->SetBackgroundColour(wxColour(128, 128, 128));
    aui_.AddPane(workspace_, wxAuiPaneInfo().Name("Workspace").CenterPane());
    BindCommands();
    CreateBars();
    aui_.Update();
    LeaveBackgroundUnder(
        *this, [this]() -> wxWindow* { return child_ != nullptr ? child_->canvas() : nullptr; });
    SetDropTarget(new FileDrop([this](const wxArrayString& files) { OnDropFiles(files); }));
    if (showSplash) {
        CStartupSplash::EnableSplashScreen(true);
    }
    CStartupSplash::ShowSplashScreen(this);
}

// The compile pane is detached and destroyed while the AUI manager is still initialised; UnInit
// comes after it.
CMainFrame::~CMainFrame() {
    hosting::FreeMemberTables();
    admin::ReleaseAdminDatabase();
    document::ReleaseConfigDatabase();
    if (compileDlg_ != nullptr) {
        DestroyPane();
    }
    aui_.UnInit();
    Program().MainFrameDestroyed(this);
}

void CMainFrame::BindCommands() {
    // Every command bound through this lambda is also entered in handled_, and that set is what
    // enables its menu item and tool.
    auto bind = [this](int id, void (CMainFrame::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_MENU, handler, this, WxId(id));
        handled_.insert(id);
    };
    bind(ID_FILE_NEW, &CMainFrame::OnFileNew);
    bind(ID_FILE_OPEN, &CMainFrame::OnFileOpen);
    bind(ID_FILE_CLOSE, &CMainFrame::OnFileClose);
    bind(ID_FILE_SAVE, &CMainFrame::OnFileSave);
    bind(ID_FILE_SAVE_AS, &CMainFrame::OnFileSaveAs);
    bind(ID_APP_EXIT, &CMainFrame::OnAppExit);
    bind(ID_APP_ABOUT, &CMainFrame::OnAbout);
    bind(ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar);
    bind(ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar);
    // There is no help file: the help command does nothing.
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) {}, ID_HELP_FINDER);
    // Marked as handled so the help command still shows as enabled.
    handled_.insert(ID_HELP_FINDER);
    for (int id : {ID_ENABLE_DISABLE_APPS, ID_SWITCH_ACCESS_MODE, ID_EDIT_COMPILED_APPS,
                   ID_EDIT_UNCOMPILED_APPS, ID_DELETE_COMPILED_APPS, ID_DELETE_UNCOMPILED_APPS,
                   ID_ADD_NEW_USER, ID_DELETE_USERS, ID_PROVISION_APPS}) {
        bind(id, &CMainFrame::OnAdminCommand);
    }
    // One binding covers the whole recent-file id range, and each id in it counts as handled;
    // OnUpdateCommand narrows them to the entries that exist.
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, WxId(ID_FILE_MRU_FIRST),
         WxId(ID_FILE_MRU_FIRST + RecentFileCount - 1));
    for (int i = 0; i < RecentFileCount; ++i) {
        handled_.insert(ID_FILE_MRU_FIRST + i);
    }
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, WxId(ID_CANCEL_EDIT_CNTR),
         WxId(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_LEFT_DCLICK, &CMainFrame::OnDoubleClick, this);
    Bind(wxEVT_AUI_PANE_MAXIMIZE, &CMainFrame::OnPaneToggle, this);
    // Skip lets other idle handlers run as well; UpdateIndicators throttles itself.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        UpdateIndicators();
        e.Skip();
    });
}

void CMainFrame::CreateBars() {
    CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TOP);
    GetToolBar()->SetToolBitmapSize(wxSize(16, 17));
    BuildToolbar();
    const auto indicators = StatusIndicators();
    CreateStatusBar(static_cast<int>(indicators.size()));
    // Field 0 stretches to fill the bar and carries menu prompts, through SetStatusBarPane. The
    // following fields are 40 pixels wide and hold the key indicators.
    const int widths[] = {-1, 40, 40, 40};
    SetStatusWidths(static_cast<int>(indicators.size()), widths);
    SetStatusText("Ready", 0);
    SetStatusBarPane(0);
    InstallMenuBar(false);

    // Accelerator keys are told whether the open document has an in-place active item.
    BindAcceleratorKeys(*this, [this] {
        WxStatewrightDoc* doc = OpenDocumentOf(GetDocumentManager());
        return doc != nullptr && doc->doc().InPlaceActiveItem() != nullptr;
    });
}

namespace {

// The drawing tools: one of them is pressed at any time.
bool IsToolButton(int id) {
    // These are the check-style drawing tools that PressToolButton keeps mutually exclusive.
    return id == ID_SELECTION_TOOL || id == ID_DRAW_MESSAGE_BOX || id == ID_DRAW_QUERY_BOX ||
           id == ID_LINK_STATES || id == ID_SELF_TRANSITION;
}

}  // namespace

// Rebuilds the toolbar from scratch; resetting the spare destroys any previous spare tool. A zero
// in ToolbarButtons stands for a separator.
void CMainFrame::BuildToolbar() {
    wxToolBar* tb = GetToolBar();
    if (tb == nullptr) {
        return;
    }
    tb->ClearTools();
    spareInitialStateTool_.reset();
    for (int id : ToolbarButtons()) {
        if (id == 0) {
            tb->AddSeparator();
            continue;
        }
        ButtonState state = ToolbarButtonState(id, documentState_);
        const bool initialState = id == ID_SET_INITIAL_STATE || id == ID_SET_INITIAL_STATE_OFF;
        if (documentState_ && initialState) {
            // With a document open, initialStateShown_ decides between the pair. For example, when
            // it is false, ID_SET_INITIAL_STATE is hidden and becomes the spare, and
            // ID_SET_INITIAL_STATE_OFF is shown.
            const bool shown = (id == ID_SET_INITIAL_STATE) == initialStateShown_;
            state = shown ? ButtonState::Shown : ButtonState::Hidden;
        }
        // The hidden one of the two initial-state buttons is made as well and waits its turn.
        const bool spare = state == ButtonState::Hidden && documentState_ && initialState;
        if (state == ButtonState::Hidden && !spare) {
            continue;
        }
        const bool tool = IsToolButton(id);
        wxToolBarToolBase* made =
            tb->CreateTool(WxId(id), Wx(CommandTooltip(id)), ToolBitmap(id), wxBitmapBundle(),
                           tool ? wxITEM_CHECK : wxITEM_NORMAL, nullptr, Wx(CommandTooltip(id)),
                           Wx(CommandPrompt(id)));
        // The spare is created but never added to the toolbar, so ownership stays here until
        // ShowInitialStateButton swaps it in.
        if (spare) {
            spareInitialStateTool_.reset(made);
            continue;
        }
        tb->AddTool(made);
        // A remembered pressed tool overrides the default pressed state, so a rebuild restores the
        // user's current tool.
        if (documentState_ && pressedTool_ != 0 && tool) {
            tb->ToggleTool(WxId(id), id == pressedTool_);
        } else if (state == ButtonState::Pressed) {
            tb->ToggleTool(WxId(id), true);
        }
    }
    tb->Realize();
}

void CMainFrame::SetToolbarState(bool documentState) {
    if (GetToolBar() != nullptr) {
        GetToolBar()->SetFocus();
    }
    documentState_ = documentState;
    // A new document starts with the selection tool pressed and the initial-state button hidden;
    // without a document no tool is remembered.
    pressedTool_ = documentState ? ID_SELECTION_TOOL : 0;
    initialStateShown_ = false;
    BuildToolbar();
}

void CMainFrame::PressToolButton(int id) {
    // Remembered so a later BuildToolbar presses the same tool. Only tools present on the toolbar
    // are toggled.
    pressedTool_ = id;
    if (wxToolBar* tb = GetToolBar()) {
        for (int tool : {ID_SELECTION_TOOL, ID_DRAW_MESSAGE_BOX, ID_DRAW_QUERY_BOX, ID_LINK_STATES,
                         ID_SELF_TRANSITION}) {
            if (tb->FindById(WxId(tool)) != nullptr) {
                tb->ToggleTool(WxId(tool), tool == id);
            }
        }
    }
}

void CMainFrame::ShowInitialStateButton(bool enabled) {
    if (initialStateShown_ == enabled) {
        return;
    }
    initialStateShown_ = enabled;
    // The two buttons trade places and every other button stays: presses switch them over and
    // over, and each button made again would leave the toolkit holding its picture.
    if (!documentState_) {
        return;  // neither button is on the toolbar without a document
    }
    wxToolBar* tb = GetToolBar();
    // The leaving button is the one currently shown: enabling removes the OFF button, and
    // disabling removes the plain one.
    const int leaving = WxId(enabled ? ID_SET_INITIAL_STATE_OFF : ID_SET_INITIAL_STATE);
    const int position = tb != nullptr ? tb->GetToolPos(leaving) : wxNOT_FOUND;
    // If the leaving button or the spare cannot be found, a full rebuild places the right button
    // instead.
    if (position == wxNOT_FOUND || spareInitialStateTool_ == nullptr) {
        BuildToolbar();
        return;
    }
    // RemoveTool hands the tool back without deleting it, so it becomes the next spare after the
    // current spare takes its position.
    wxToolBarToolBase* removed = tb->RemoveTool(leaving);
    tb->InsertTool(static_cast<std::size_t>(position), spareInitialStateTool_.release());
    spareInitialStateTool_.reset(removed);
    tb->Realize();
}

void CMainFrame::InstallMenuBar(bool document, bool keepLive) {
    documentMenu_ = document;
    // The recent list is read once, as the bar is built; a later change needs RefreshRecentFiles.
    std::vector<std::string> recent = Program().recentFiles().files();
    auto* bar = new wxMenuBar;
    for (const MenuEntry& popup : document ? DocumentMenu() : NoDocumentMenu()) {
        bar->Append(BuildMenu(popup.children, recent), Wx(popup.text));
    }
    wxMenuBar* old = GetMenuBar();
    if (keepLive && old != nullptr) {
        KeepLiveCommands(*old, *bar);
    }
    // The old bar is deleted only after SetMenuBar has replaced it, so the frame never points at a
    // freed bar.
    SetMenuBar(bar);
    delete old;
}

void CMainFrame::RefreshRecentFiles() {
    InstallMenuBar(documentMenu_, true);
}

void CMainFrame::AttachChildFrame(CChildFrame* child) {
    // Reattaching the same child does nothing. Otherwise whichever window held the centre pane, a
    // previous child or the workspace, is detached and hidden first.
    if (child_ == child) {
        return;
    }
    if (child_ != nullptr) {
        aui_.DetachPane(child_);
        child_->Hide();
    } else {
        aui_.DetachPane(workspace_);
        workspace_->Hide();
    }
    child_ = child;
    // Around its rounded edge the document window shows the frame's background, as the
    // manager paints it.
    child_->SetBackgroundColour(aui_.GetArtProvider()->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR));
    aui_.AddPane(child_, wxAuiPaneInfo().Name("Document").CenterPane());
    child_->Show();
    InstallMenuBar(true);
    aui_.Update();
    // Focus goes to the diagram canvas only after the layout update has placed it.
    child_->canvas()->SetFocus();
}

void CMainFrame::DetachChildFrame(CChildFrame* child) {
    // Only the attached child can detach itself; a stale or null child leaves the frame as it is.
    if (child_ != child || child_ == nullptr) {
        return;
    }
    aui_.DetachPane(child_);
    child_->Hide();
    child_ = nullptr;
    workspace_->Show();
    aui_.AddPane(workspace_, wxAuiPaneInfo().Name("Workspace").CenterPane());
    InstallMenuBar(false);
    aui_.Update();
    SetTitle(Wx(StatewrightCaption));
}

void CMainFrame::RelayoutBars() {
    aui_.Update();
}

bool CMainFrame::CreatePane(std::string_view text) {
    compileDlg_ = new CCompileOutputDlg(this);
    compileDlg_->SetText(text);
    // As high as the output dialog plus the bar's edge and border.
    wxSize size = compileDlg_->ConvertDialogToPixels(wxSize(186, 95));
    size.y += 9;
    aui_.AddPane(compileDlg_, wxAuiPaneInfo()
                                  .Name("CompileOutput")
                                  .Caption(Wx(CompileOutputTitle))
                                  .Bottom()
                                  .Layer(0)
                                  .Row(0)
                                  .Position(0)
                                  .BestSize(size)
                                  .MinSize(wxSize(32, 32))
                                  .FloatingSize(size)
                                  .CloseButton(true)
                                  .MaximizeButton(true)
                                  .Floatable(true)
                                  .Dockable(true)
                                  .DestroyOnClose(false));
    aui_.Update();
    Refresh(true);
    return true;
}

void CMainFrame::DestroyPane() {
    if (compileDlg_ == nullptr) {
        return;
    }
    // The maximised pane is restored before it goes, so the panes it hid come back.
    if (aui_.GetPane(compileDlg_).IsMaximized()) {
        // The panes the maximised one hid (the diagram) come back with it gone.
        aui_.RestoreMaximizedPane();
    }
    aui_.DetachPane(compileDlg_);
    compileDlg_->Destroy();
    compileDlg_ = nullptr;
    aui_.Update();
}

bool CMainFrame::OnCompilePaneGripper(wxPoint at) {
    if (compileDlg_ == nullptr) {
        return false;
    }
    const wxAuiPaneInfo& pane = aui_.GetPane(compileDlg_);
    if (!pane.IsOk() || !pane.IsDocked() || !pane.IsShown()) {
        return false;
    }
    // The gripper is the caption strip just above the pane's window.
    const int caption = aui_.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const wxRect window = compileDlg_->GetRect();
    // Both rectangles are in the frame's client coordinates. For example, with the window at y=400
    // and a caption of 20, the strip runs from y=380 to y=399 across the window's width.
    return wxRect(window.x, window.y - caption, window.width, caption).Contains(at);
}

void CMainFrame::OnDoubleClick(wxMouseEvent& event) {
    // Double-clicks elsewhere continue to other handlers.
    if (!OnCompilePaneGripper(event.GetPosition())) {
        event.Skip();
        return;
    }
    ToggleCompilePane();
}

void CMainFrame::OnPaneToggle(wxAuiManagerEvent& event) {
    if (compileDlg_ == nullptr || event.GetPane() == nullptr ||
        event.GetPane()->window != compileDlg_) {
        event.Skip();
        return;
    }
    // The toggle stands in the maximise button's place: the pane floats or docks instead. The
    // caption that was pressed may belong to the floating frame that docking destroys.
    event.Veto();
    // The toggle is deferred until this event has finished, so no handler runs on a frame that
    // docking has just destroyed.
    CallAfter(&CMainFrame::ToggleCompilePane);
}

void CMainFrame::ToggleCompilePane() {
    if (compileDlg_ == nullptr) {
        return;
    }
    wxAuiPaneInfo& pane = aui_.GetPane(compileDlg_);
    if (!pane.IsOk()) {
        return;
    }
    if (pane.IsFloating()) {
        pane.Dock();
    } else {
        // The first float starts where the docked pane's caption stands; later ones where the
        // user last left the floating pane.
        if (pane.floating_pos == wxDefaultPosition) {
            const int caption = aui_.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
            const wxRect window = compileDlg_->GetRect();
            // The caption's top-left corner is converted to screen coordinates because floating
            // positions are screen-based.
            pane.FloatingPosition(ClientToScreen(wxPoint(window.x, window.y - caption)));
        }
        pane.Float();
    }
    aui_.Update();
}

void CMainFrame::CloseCompileOutput() {
    compileOutput_.Close();
    RelayoutBars();
}

void CMainFrame::UpdateIndicators() {
    // Only the low 32 bits of the millisecond clock are kept, and the 250 millisecond gap is
    // measured between those values.
    const long now = wxGetLocalTimeMillis().GetLo();
    if (GetStatusBar() == nullptr || now - lastIndicatorUpdate_ < 250) {
        return;
    }
    lastIndicatorUpdate_ = now;
    const auto names = StatusIndicators();
    const wxKeyCode keys[] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};
    for (int i = 0; i < 3; ++i) {
        // Indicator i fills status field i+1 and takes name i+1, because field 0 is the message
        // field. For example, with Caps Lock on, field 1 shows names[1]; with it off, the field is
        // blank.
        const wxString text = wxGetKeyState(keys[i]) ? Wx(names[i + 1]) : wxString();
        // Text is set only on a change, which saves a status-bar redraw on most idle events.
        if (GetStatusBar()->GetStatusText(i + 1) != text) {
            SetStatusText(text, i + 1);
        }
    }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if (WxStatewrightDoc* doc = OpenDocumentOf(GetDocumentManager())) {
        // The close is refused only when it can be and the save prompt was cancelled; a close that
        // cannot be vetoed goes on regardless.
        if (event.CanVeto() && !doc->OnSaveModified()) {
            event.Veto();  // Cancel: the program goes on
            return;
        }
        CloseWithoutAsking(GetDocumentManager(), doc);
        // The current-document pointer is cleared right after the forced close.
        document::CurrentDocument = nullptr;
    }
    admin::CloseAdminDatabase();
    Program().ReleaseWindows();
    // The pane's windows go before the frame's, also a floating pane's own frame.
    compileOutput_.DropPane();
    Destroy();
}

void CMainFrame::OnAppExit(wxCommandEvent&) {
    // Exit goes the way of closing the window, so unsaved work is never dropped unasked.
    Close(false);
}

void CMainFrame::OnFileNew(wxCommandEvent&) {
    if (WxStatewrightDoc* doc = OpenDocumentOf(GetDocumentManager())) {
        // A false return from PrepareForNewOrOpen leaves the open document in place and starts
        // nothing new.
        if (!doc->doc().PrepareForNewOrOpen()) {
            return;
        }
        CloseWithoutAsking(GetDocumentManager(), doc);
        editor::Editor().currentTool = editor::ToolSelection;
        Program().OnFileNew();
        // The open mode is set only in the branch that replaced a document, after
        // Program().OnFileNew has run.
        document::DocumentOpenMode = document::OpenModeNew;
        return;
    }
    Program().OnFileNew();
}

void CMainFrame::OnFileOpen(wxCommandEvent&) {
    if (WxStatewrightDoc* doc = OpenDocumentOf(GetDocumentManager())) {
        if (!doc->doc().PrepareForNewOrOpen()) {
            return;
        }
        CloseWithoutAsking(GetDocumentManager(), doc);
        editor::Editor().currentTool = editor::ToolSelection;
        Program().OnFileOpen();
        document::DocumentOpenMode = document::OpenModeOpen;
        return;
    }
    Program().OnFileOpen();
}

void CMainFrame::OnFileClose(wxCommandEvent&) {
    if (WxStatewrightDoc* doc = OpenDocumentOf(GetDocumentManager())) {
        // The document closes only if its save prompt did not cancel.
        if (doc->OnSaveModified()) {
            CloseWithoutAsking(GetDocumentManager(), doc);
        }
    }
}

void CMainFrame::OnFileSave(wxCommandEvent&) {
    if (WxStatewrightDoc* doc = OpenDocumentOf(GetDocumentManager())) {
        doc->Save();
    }
}

void CMainFrame::OnFileSaveAs(wxCommandEvent&) {
    if (WxStatewrightDoc* doc = OpenDocumentOf(GetDocumentManager())) {
        // On success, the filename is set without notifying the views, the document is marked
        // saved and the path goes into the recent list. The title is synced whether or not the
        // save succeeded.
        if (doc->doc().OnFileSaveAs()) {
            doc->SetFilename(wxString::FromUTF8(doc->doc().GetPathName()), false);
            doc->SetDocumentSaved(true);
            Program().AddToRecentFileList(doc->doc().GetPathName());
        }
        doc->SyncTitle();
    }
}

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
    // The index is the command's offset from the first recent-file id; an offset past the list is
    // ignored.
    const std::size_t index =
        static_cast<std::size_t>(CommandOf(event.GetId()) - ID_FILE_MRU_FIRST);
    const auto& files = Program().recentFiles().files();
    if (index >= files.size()) {
        return;
    }
    const std::string path = files[index];
    // An entry is dropped only when opening it fails and the file no longer exists, so a file that
    // exists but fails to open keeps its place.
    if (Program().OpenDocumentFile(path) == nullptr && !std::filesystem::exists(path)) {
        Program().recentFiles().Remove(index);
        RefreshRecentFiles();
    }
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    CAboutDlg dialog(this);
    dialog.ShowModal();
}

void CMainFrame::OnViewToolbar(wxCommandEvent&) {
    if (wxToolBar* tb = GetToolBar()) {
        tb->Show(!tb->IsShown());
        // The size event makes the frame lay out again around the shown or hidden bar.
        SendSizeEvent();
    }
}

void CMainFrame::OnViewStatusBar(wxCommandEvent&) {
    if (wxStatusBar* sb = GetStatusBar()) {
        sb->Show(!sb->IsShown());
        SendSizeEvent();
    }
}

void CMainFrame::OnAdminCommand(wxCommandEvent& event) {
    // A single file-access object is made for each command and lent to the edit dialogs that need
    // it.
    WxAppFileAccess files;
    switch (CommandOf(event.GetId())) {
        case ID_ENABLE_DISABLE_APPS:
            admin::RunEnableDisableAppsDlg(this);
            break;
        case ID_SWITCH_ACCESS_MODE:
            admin::RunAccessModeDlg(this);
            break;
        case ID_EDIT_COMPILED_APPS:
            admin::RunEditCompiledAppsDlg(this, files);
            break;
        case ID_EDIT_UNCOMPILED_APPS:
            admin::RunEditUncompiledAppsDlg(this, files);
            break;
        case ID_DELETE_COMPILED_APPS:
            admin::RunDeleteCompiledAppsDlg(this);
            break;
        case ID_DELETE_UNCOMPILED_APPS:
            admin::RunDeleteUncompiledAppsDlg(this);
            break;
        case ID_ADD_NEW_USER:
            admin::RunAddUserDlg(this);
            break;
        case ID_DELETE_USERS:
            admin::RunDeleteUsersDlg(this);
            break;
        case ID_PROVISION_APPS:
            admin::RunUserProvisioningDlg(this);
            break;
        default:
            break;
    }
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    if (event.GetId() >= wxID_LOWEST && event.GetId() <= wxID_HIGHEST) {
        event.Skip();  // the framework's own ids are not the designer's commands
        return;
    }
    const int id = CommandOf(event.GetId());
    const bool document = OpenDocumentOf(GetDocumentManager()) != nullptr;
    // A command is enabled when it is handled, with two exceptions: save, save-as and close also
    // need an open document, and a recent-file id needs an entry at its offset. For example, with
    // two recent files, the first two ids are enabled and the third is disabled.
    bool enable = handled_.count(id) != 0;
    if (id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS || id == ID_FILE_CLOSE) {
        enable = document;
    } else if (id >= ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + RecentFileCount) {
        enable = static_cast<std::size_t>(id - ID_FILE_MRU_FIRST) <
                 Program().recentFiles().files().size();
    }
    event.Enable(enable);
    if (id == ID_VIEW_TOOLBAR) {
        event.Check(GetToolBar() != nullptr && GetToolBar()->IsShown());
    } else if (id == ID_VIEW_STATUS_BAR) {
        event.Check(GetStatusBar() != nullptr && GetStatusBar()->IsShown());
    }
}

void CMainFrame::OnDropFiles(const wxArrayString& files) {
    // Each file is opened in turn, and the result of every open is ignored.
    for (const wxString& file : files) {
        Program().OpenDocumentFile(file.utf8_string());
    }
}

}  // namespace vpx::app
