// The view tests' fixture: a private registry folder with the real Message Box control and the
// fake link and Query Box controls registered, scripted messages, a document with a test view
// over a DiagramEditor, and a window that records what the logic asked of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vpx/editor/diagram_editor.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/message.h"

namespace vpx::editor::testing {

class RecordingWindow : public EditorWindow {
  public:
    void Invalidate() override { ++invalidated; }
    void FullRedraw() override { ++redrawn; }
    void DiagramMoved(std::int32_t dx, std::int32_t dy) override { moves.push_back({dx, dy}); }
    bool ShowsOffsetItems() const override { return showsOffset; }
    void DiagramScrolled(std::int32_t dx, std::int32_t dy) override {
        scrolls.push_back({dx, dy});
    }
    void DiagramCaughtUp(std::int32_t dx, std::int32_t dy) override {
        caughtUp.push_back({dx, dy});
    }
    void UpdateNow() override { ++updated; }
    void InvalidateSelection() override { ++marked; }
    void ItemChanged(document::CStatewrightCntrItem& item) override { changed.push_back(&item); }
    // Forgets what was asked for so far.
    void Clear() {
        invalidated = redrawn = updated = marked = 0;
        moves.clear();
        scrolls.clear();
        caughtUp.clear();
        changed.clear();
    }
    LinkRect ClientRect() const override { return client; }
    void PressToolButton(int id) override { pressed.push_back(id); }
    void ShowInitialStateButton(bool enabled) override { initialStateButton = enabled; }
    void EnableUndoCommand(bool enable) override { undoEnabled = enable; }
    void EnableCopyCommand(bool enable) override { copyEnabled = enable; }
    void SetScrollBar(ScrollAxis axis, std::int32_t position) override {
        (axis == ScrollAxis::Vertical ? barV : barH) = position;
    }
    void StartAutoScrollTimer() override { timerRunning = true; }
    void StopAutoScrollTimer() override { timerRunning = false; }
    void SetItemTip(document::CStatewrightCntrItem&, const std::string& text) override {
        tips.push_back(text);
    }
    void ActivateItem(document::CStatewrightCntrItem& item,
                      const ole::WindowMessage* message) override;
    void EditTransitionValue(document::CStatewrightCntrItem& link) override { edited = &link; }

    LinkRect client{0, 0, 800, 600};
    int invalidated = 0;
    int redrawn = 0;
    std::vector<LinkPoint> moves;  // each invalidation as a move of every item alike
    bool showsOffset = false;      // shows the items ShownOffset() away from where they lie
    std::vector<LinkPoint> scrolls;   // each move of the window's view alone
    std::vector<LinkPoint> caughtUp;  // each move of the items to where they were shown
    int updated = 0;
    int marked = 0;  // invalidations of the selection alone
    std::vector<const document::CStatewrightCntrItem*> changed;  // in the order told
    std::vector<int> pressed;
    bool initialStateButton = false;
    bool undoEnabled = false;
    bool copyEnabled = false;
    bool timerRunning = false;
    std::int32_t barH = -1;
    std::int32_t barV = -1;
    std::vector<std::string> tips;
    document::CStatewrightCntrItem* edited = nullptr;
};

// The document's design view in the tests: the editor's scroll reset, rebuild and result.
class TestView : public document::DesignView {
  public:
    explicit TestView(DiagramEditor& editor) : editor_(&editor) {}
    void ResetScrollOffset() override { editor_->ResetScrollOffset(); }
    void RebuildDiagramModel() override { editor_->RebuildDiagramModel(); }
    void ReleaseDiagramModel() override { editor_->ReleaseDiagramModel(); }
    ole::Variant& ResultVariant() override { return editor_->ResultVariant(); }

  private:
    DiagramEditor* editor_;
};

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A box placed as a drag from (r.left, r.top) to (r.right, r.bottom) with its tool.
    document::CStatewrightCntrItem* MessageBox(const LinkRect& r);
    document::CStatewrightCntrItem* QueryBox(const LinkRect& r);
    // A link drawn from a press at `from` to a release at `to` with "&Link States" (or "Self
    // &Transition Link" when selfLoop).
    document::CStatewrightCntrItem* DrawLink(LinkPoint from, LinkPoint to, bool selfLoop = false);

    // A member's text answer; "" when the control has no such member.
    std::string Ask(document::CStatewrightCntrItem& item, const std::string& member);
    // Sets a field of a fake control, or a text of the Message Box through its setter member.
    void Set(document::CStatewrightCntrItem& item, const std::string& name,
             const std::string& value);
    void Press(document::CStatewrightCntrItem& item, const std::string& member,
               const std::string& value);

    registry::testing::ScopedRegistryFolder registry;
    ui::ScriptedMessages messages;
    RecordingWindow window;
    std::unique_ptr<document::CStatewrightDoc> doc;
    std::unique_ptr<DiagramEditor> editor;
    std::unique_ptr<TestView> view;
};

}  // namespace vpx::editor::testing
