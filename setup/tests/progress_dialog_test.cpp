// The progress display as a window (under the X display in DISPLAY): it disables its owner,
// shows each step's percentage, ignores Cancel and Escape as far as the work goes, and gives
// the owner back enabled.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "ui/generation_progress_dlg.h"
#include "vpx/setup/texts.h"

namespace vpx::setup {
namespace {

class ProgressDialog : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") != nullptr) {
            int argc = 1;
            char name[] = "progress_dialog_test";
            char* argv[] = {name, nullptr};
            wxApp::SetInstance(new wxApp());  // wx owns it from here
            started_ = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        }
    }
    static void TearDownTestSuite() {
        if (started_) {
            wxEntryCleanup();
        }
    }
    void SetUp() override {
        if (!started_) {
            GTEST_SKIP() << "needs an X display";
        }
        owner_ = new wxDialog(nullptr, wxID_ANY, "Owner");
        owner_->Show();
    }
    void TearDown() override {
        if (owner_ != nullptr) {
            owner_->Destroy();
            wxTheApp->ProcessIdle();
        }
    }

    static wxString Label(wxWindow* dialog, int id) {
        return static_cast<wxStaticText*>(dialog->FindWindow(id))->GetLabel();
    }

    static inline bool started_ = false;
    wxDialog* owner_ = nullptr;
};

TEST_F(ProgressDialog, StepsShowPercentagesWhileTheOwnerIsDisabled) {
    auto* dialog = new CGenerationProgressDlg(IdsRemoving);
    ASSERT_TRUE(dialog->Create(owner_));
    EXPECT_EQ(dialog->GetTitle(), RemovingCaption);
    EXPECT_FALSE(owner_->IsEnabled());
    EXPECT_EQ(Label(dialog, 1004), " 0 %");
    dialog->SetStep(33);
    const char* expected[] = {"33%", "66%", "99%"};
    for (const char* text : expected) {
        dialog->StepIt();
        EXPECT_EQ(Label(dialog, 1004), text);
    }
    EXPECT_EQ(static_cast<wxGauge*>(dialog->FindWindow(1003))->GetValue(), 99);
    dialog->Destroy();
    EXPECT_TRUE(owner_->IsEnabled());
}

TEST_F(ProgressDialog, CancelAndEscapeOnlyNoteTheWish) {
    auto* dialog = new CGenerationProgressDlg();
    ASSERT_TRUE(dialog->Create(owner_));
    EXPECT_EQ(dialog->GetTitle(), GeneratingCaption);
    dialog->SetStep(50);
    wxCommandEvent click(wxEVT_BUTTON, 1006);
    click.SetEventObject(dialog->FindWindow(1006));
    dialog->FindWindow(1006)->GetEventHandler()->ProcessEvent(click);
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    dialog->GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(dialog->cancelled());
    EXPECT_TRUE(dialog->IsShown());
    dialog->StepIt();
    EXPECT_EQ(Label(dialog, 1004), "50%");
    dialog->Destroy();
    EXPECT_TRUE(owner_->IsEnabled());
}

// Every percentage the display can show is drawn whole. The text keeps one size that holds the
// widest of them: a size that followed each new text would be laid out only after the step has
// painted it, cut to the room of the text before.
TEST_F(ProgressDialog, EveryPercentageFitsTheRoomOfItsText) {
    auto* dialog = new CGenerationProgressDlg();
    ASSERT_TRUE(dialog->Create(owner_));
    auto* percent = static_cast<wxStaticText*>(dialog->FindWindow(1004));
    const wxSize room = percent->GetSize();
    dialog->SetStep(1);
    for (int step = 1; step <= 100; ++step) {
        dialog->StepIt();
        const wxString text = percent->GetLabel();
        EXPECT_EQ(percent->GetSize().x, room.x) << text;
        EXPECT_GE(room.x, percent->GetTextExtent(text).x) << text;
        EXPECT_LE(percent->GetPosition().x + room.x, dialog->GetClientSize().x)
            << text << " lies inside the display";
    }
    dialog->Destroy();
}

TEST_F(ProgressDialog, AnOwnerDisabledBeforeStaysDisabled) {
    owner_->Disable();
    auto* dialog = new CGenerationProgressDlg();
    ASSERT_TRUE(dialog->Create(owner_));
    dialog->Destroy();
    EXPECT_FALSE(owner_->IsEnabled());
}

}  // namespace
}  // namespace vpx::setup
