#include "vpx/controls/messagebox.h"

#include <gtest/gtest.h>

#include "vpx/ole/recording_draw_context.h"

namespace vpx::controls {
namespace {

using ole::Rect;

// An editor that the test closes by hand, as the author would.
class ScriptedEditor : public TextEditor {
  public:
    bool Open(wxWindow*, const Rect& rect, const std::string& text, Done done) override {
        ++opens;
        openedWith = text;
        openedAt = rect;
        done_ = std::move(done);
        return true;
    }
    bool IsOpen() const override { return static_cast<bool>(done_); }
    void Close() override { Finish(openedWith + " (kept)"); }
    void Finish(std::optional<std::string> text) {
        Done done = std::move(done_);
        done_ = nullptr;
        done(std::move(text));
    }

    int opens = 0;
    std::string openedWith;
    Rect openedAt;

  private:
    Done done_;
};

class CountingSite : public ole::ControlSite {
  public:
    void OnControlChanged() override { ++changed; }
    void OnControlDeactivated() override { ++deactivated; }
    int changed = 0;
    int deactivated = 0;
};

TEST(MessageBoxStateTest, SavedFormReadsBack) {
    const MessageBoxState state{"Message_Box_1", "menu", "the tip", std::string(300, 'm'), true};
    const ole::Bytes bytes = SaveMessageBoxState(state);
    ASSERT_GE(bytes.size(), 4U);
    EXPECT_EQ(ole::Bytes(bytes.begin(), bytes.begin() + 4), (ole::Bytes{0, 0, 0x80, 0x3F}))
        << "version 1.0 first";
    EXPECT_EQ(LoadMessageBoxState(bytes), state);
}

TEST(MessageBoxStateTest, DamagedStateIsRefusedAndTheControlKeepsItsOwn) {
    const ole::Bytes bytes = SaveMessageBoxState({"L", "k", "c", "text", false});
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_THROW(LoadMessageBoxState(ole::Bytes(bytes.begin(), bytes.begin() + long(cut))),
                     ole::StorageError)
            << "cut at " << cut;
    }
    ole::Bytes otherVersion = bytes;
    otherVersion[3] = 0x40;  // 2.0
    EXPECT_THROW(LoadMessageBoxState(otherVersion), ole::StorageError);

    MessageBoxControl control(nullptr);
    ole::MemoryStorage good;
    good.WriteStream(MessageBoxStream, SaveMessageBoxState({"Kept", "", "", "", false}));
    ASSERT_EQ(control.Load(good), ole::HrOk);
    ole::MemoryStorage bad;
    bad.WriteStream(MessageBoxStream, ole::Bytes(bytes.begin(), bytes.begin() + 6));
    EXPECT_EQ(control.Load(bad), ole::HrFail);
    EXPECT_EQ(control.Load(ole::MemoryStorage{}), ole::HrFail) << "no state stream";
    EXPECT_EQ(control.state().label, "Kept");
}

TEST(MessageBoxDrawTest, OrdinaryAndInitialBoxes) {
    ole::RecordingDrawContext plain;
    DrawMessageBox(plain, {10, 20, 110, 120}, {"Message_Box_2", "", "", "Hello", false});
    EXPECT_EQ(plain.calls, (std::vector<std::string>{
                               "fill 10,20,110,120 #255.255.255",
                               "fill 10,20,110,120 #220.240.255",
                               "frame 10,20,110,120 #0.0.0",
                               "text 15,25,105,115 #0.0.0 Message_Box_2:",
                               "text 15,25,105,115 #0.0.0 \n\nHello font=Arial wrap",
                           }));
    ole::RecordingDrawContext initial;
    DrawMessageBox(initial, {0, 0, 50, 50}, {"", "", "", "", true});
    EXPECT_EQ(initial.calls, (std::vector<std::string>{
                                 "fill 0,0,50,50 #255.255.255",
                                 "fill 0,0,50,50 #220.240.255",
                                 "bump 0,0,50,50",
                                 "frame 0,0,50,50 #255.0.0",
                                 "text 5,5,45,45 #0.0.0 \n\n font=Arial wrap",
                             }))
        << "an unlabelled box draws no label";
}

class MessageBoxVerbTest : public ::testing::Test {
  protected:
    MessageBoxVerbTest() {
        auto editor = std::make_unique<ScriptedEditor>();
        editor_ = editor.get();
        control_ = std::make_unique<MessageBoxControl>(std::move(editor));
        control_->SetSite(&site_);
        ole::MemoryStorage s;
        s.WriteStream(MessageBoxStream, SaveMessageBoxState({"L", "", "", "old text", false}));
        control_->Load(s);
    }

    ScriptedEditor* editor_;
    CountingSite site_;
    std::unique_ptr<MessageBoxControl> control_;
};

TEST_F(MessageBoxVerbTest, PrimaryVerbEditsTheMessageText) {
    ASSERT_EQ(control_->DoVerb(ole::VerbPrimary, nullptr, {nullptr, {1, 2, 3, 4}}), ole::HrOk);
    EXPECT_EQ(editor_->openedWith, "old text");
    EXPECT_EQ(editor_->openedAt, (Rect{1, 2, 3, 4}));
    EXPECT_TRUE(control_->IsInPlaceActive());
    EXPECT_EQ(control_->DoVerb(ole::VerbPrimary, nullptr, {}), ole::HrOk);
    EXPECT_EQ(editor_->opens, 1) << "a second verb while editing opens no second editor";

    editor_->Finish("new text");
    EXPECT_EQ(control_->state().messageText, "new text");
    EXPECT_TRUE(control_->IsModified());
    EXPECT_FALSE(control_->IsInPlaceActive());
    EXPECT_EQ(site_.changed, 1);
    EXPECT_EQ(site_.deactivated, 1);
}

TEST_F(MessageBoxVerbTest, CancelAndUnchangedTextLeaveTheControlUnmodified) {
    control_->DoVerb(ole::VerbPrimary, nullptr, {});
    editor_->Finish(std::nullopt);
    control_->DoVerb(ole::VerbPrimary, nullptr, {});
    editor_->Finish("old text");
    EXPECT_EQ(control_->state().messageText, "old text");
    EXPECT_FALSE(control_->IsModified());
}

TEST_F(MessageBoxVerbTest, DeactivationKeepsTheTextAndHideCloses) {
    control_->DoVerb(ole::VerbPrimary, nullptr, {});
    control_->DeactivateInPlace();
    EXPECT_EQ(control_->state().messageText, "old text (kept)");
    control_->DoVerb(ole::VerbPrimary, nullptr, {});
    control_->DoVerb(ole::VerbHide, nullptr, {});
    EXPECT_FALSE(control_->IsInPlaceActive());
}

TEST_F(MessageBoxVerbTest, RerunMessageOpensNoEditor) {
    const ole::WindowMessage rerun{123456789, 0, 0};
    EXPECT_EQ(control_->DoVerb(ole::VerbPrimary, &rerun, {}), ole::HrOk);
    EXPECT_EQ(editor_->opens, 0);
}

TEST(MessageBoxControlTest, WithoutAnEditorTheVerbFails) {
    MessageBoxControl control(nullptr);
    EXPECT_EQ(control.DoVerb(ole::VerbPrimary, nullptr, {}), ole::HrFail);
    EXPECT_NE(control.GetMiscStatus() & ole::MiscStatusInsideOut, 0U);
}

}  // namespace
}  // namespace vpx::controls
