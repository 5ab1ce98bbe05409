// What the diagram editor's logic asks of its window. The wx view implements it; tests record it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vpx/ole/control.h"
#include "vpx/shared/link_rect.h"

namespace vpx::document {
class CStatewrightCntrItem;
}

namespace vpx::editor {

enum class ScrollAxis { Horizontal, Vertical };

class EditorWindow {
  public:
    virtual ~EditorWindow() = default;
    // Repaint the whole view later.
    virtual void Invalidate() = 0;
    // Invalidate, erase and update at once.
    virtual void FullRedraw() = 0;
    // Every item moved by (dx, dy), box rectangles, link paths and their crossings alike, and
    // nothing else changed since the window was last invalidated: repaint the whole view later,
    // erased; a window may keep what its last paint found, moved alike.
    virtual void DiagramMoved(std::int32_t dx, std::int32_t dy) {
        (void)dx;
        (void)dy;
        Invalidate();
    }
    // Whether the window shows the items ShownOffset() away from where they are, so that a
    // step of its scroll bar may leave them where they are until SettleScroll.
    virtual bool ShowsOffsetItems() const { return false; }
    // The window's view of the items moved by (dx, dy) and nothing else changed (the items
    // stay where they are, now shown ShownOffset() away): repaint the whole view later, erased;
    // a window may keep what its last paint showed, moved alike.
    virtual void DiagramScrolled(std::int32_t dx, std::int32_t dy) {
        (void)dx;
        (void)dy;
        Invalidate();
    }
    // Every item moved by (dx, dy) to where the window already showed it: nothing shown
    // changed; a window keeps what it found of the items moved alike.
    virtual void DiagramCaughtUp(std::int32_t dx, std::int32_t dy) {
        (void)dx;
        (void)dy;
    }
    // Paints at once what was invalidated.
    virtual void UpdateNow() {}
    // The selection changed, and no item: repaint the whole view later; a window may keep what
    // its last paint found of the items.
    virtual void InvalidateSelection() { Invalidate(); }
    // The item changed (its place, its path, what it draws), or was added at the end of the
    // document, and no item but those told so since the window was last invalidated: repaint
    // the whole view later; a window may keep what its last paint found of the other items.
    // A link told so may have changed the crossings of the links it meets.
    virtual void ItemChanged(document::CStatewrightCntrItem& item) {
        (void)item;
        Invalidate();
    }
    // The places, in increasing order, of the document's items that the window may show within
    // `reach` of p, as far as what its last paint found and the changes told since tell; none
    // when they do not tell (then any item may be there).
    virtual std::optional<std::vector<std::uint32_t>> ItemsNear(LinkPoint p, std::int32_t reach) {
        (void)p;
        (void)reach;
        return std::nullopt;
    }
    // The client rectangle, (0, 0) at its top-left.
    virtual LinkRect ClientRect() const = 0;
    // Releases every tool button of the main toolbar, then presses id.
    virtual void PressToolButton(int id) = 0;
    // true: "Set initial state" shown and enabled, its greyed twin hidden; false: the reverse.
    virtual void ShowInitialStateButton(bool enabled) = 0;
    virtual void EnableUndoCommand(bool enable) = 0;
    virtual void EnableCopyCommand(bool enable) = 0;
    // The scroll bar's position (with redraw).
    virtual void SetScrollBar(ScrollAxis axis, std::int32_t position) = 0;
    // The auto-scroll timer (50 ms); the logic keeps whether it runs.
    virtual void StartAutoScrollTimer() = 0;
    virtual void StopAutoScrollTimer() = 0;
    // The box's tooltip text. The window finds the tip of the box under the mouse by the box's
    // rectangle, so a tip follows its box wherever it moves.
    virtual void SetItemTip(document::CStatewrightCntrItem& item, const std::string& text) = 0;
    // Activates the item's control with its primary verb over the view; message may be null.
    virtual void ActivateItem(document::CStatewrightCntrItem& item,
                              const ole::WindowMessage* message) = 0;
    // Draws a self loop at once (before the next paint).
    virtual void DrawSelfLoopNow(const LinkRect& loop) { (void)loop; }
    // Runs the Transition Condition dialog for a link.
    virtual void EditTransitionValue(document::CStatewrightCntrItem& link) { (void)link; }
};

// A window that shows nothing: for logic run without a view.
class NullEditorWindow : public EditorWindow {
  public:
    void Invalidate() override {}
    void FullRedraw() override {}
    LinkRect ClientRect() const override { return {0, 0, 800, 600}; }
    void PressToolButton(int) override {}
    void ShowInitialStateButton(bool) override {}
    void EnableUndoCommand(bool) override {}
    void EnableCopyCommand(bool) override {}
    void SetScrollBar(ScrollAxis, std::int32_t) override {}
    void StartAutoScrollTimer() override {}
    void StopAutoScrollTimer() override {}
    void SetItemTip(document::CStatewrightCntrItem&, const std::string&) override {}
    void ActivateItem(document::CStatewrightCntrItem&, const ole::WindowMessage*) override {}
};

}  // namespace vpx::editor
