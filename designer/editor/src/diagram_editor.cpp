// The editor's state, tools, hit tests, selection and control calls.
#include "vpx/editor/diagram_editor.h"

#include <algorithm>
#include <array>

#include "item_routed_link.h"
#include "vpx/hosting/invoke_by_name.h"
#include "vpx/links/kept_crossings.h"

namespace vpx::editor {

// A function-local static, so a single EditorState is built on first use and every caller of
// Editor() reads and writes that same object for the life of the program.
EditorState& Editor() {
    static EditorState state;
    return state;
}

// Assigns a value-initialised EditorState through the shared reference, so the current tool, self
// loop mode, tracked box and mouse points all go back to their defaults at once.
void ResetEditorState() {
    Editor() = EditorState{};
}

// Copies the four edges in the order left, top, right, bottom and does not normalise them, so a
// rectangle with left greater than right stays that way.
LinkRect ToLinkRect(const ole::Rect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

ole::Rect ToItemRect(const LinkRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// The cast assumes every RoutedLink handed to this listener is an ItemRoutedLink over a diagram
// item; passing a null tracker makes SetupTracker only reset the link's segment trackers.
void EditorRouteListener::RefreshTrackers(links::RoutedLink& link) {
    editor_->SetupTracker(static_cast<ItemRoutedLink&>(link).Item(), nullptr);
}

// Same cast as above; the editor then hands the link's segment list to its control.
void EditorRouteListener::UpdateConnectorList(links::RoutedLink& link) {
    editor_->UpdateConnectorList(static_cast<ItemRoutedLink&>(link).Item());
}

// The document and window are held by pointer and not owned, so both must outlive the editor; only
// the kept crossings belong to it.
DiagramEditor::DiagramEditor(CStatewrightDoc& document, EditorWindow& window)
    : document_(&document),
      window_(&window),
      crossings_(std::make_unique<links::KeptCrossings>()) {}

// Defined here, where links::KeptCrossings is a complete type, which destroying the owned
// crossings_ needs.
DiagramEditor::~DiagramEditor() = default;

// True whenever the control has the member, whatever the call itself returned; the answer
// overwrites m_varResult, so callers must read it before the next Call. Arguments go in
// InvokeByName's order, which these files treat as last parameter first.
bool DiagramEditor::Call(CStatewrightCntrItem& item, std::string_view member,
                         std::span<ole::Variant> args) {
    return hosting::InvokeByName(item.GetControl(), member, m_varResult, args) != hosting::MemberNotFound;
}

bool DiagramEditor::CallWithPointer(CStatewrightCntrItem& item, std::string_view member,
                                    void* address) {
    // The argument is a by-reference variant pointing at inner, which lives on this stack frame
    // until Call returns.
    ole::Variant inner = ole::Variant::Address(address);
    std::array<ole::Variant, 1> args{ole::Variant::RefTo(&inner)};
    return Call(item, member, args);
}

// Nothing happens when no item is current or its control is not in-place active; otherwise
// in-place editing closes before the item is told its UI has gone.
void DiagramEditor::DeactivateCurrentItem() {
    if (m_pCurrentItem == nullptr) {
        return;
    }
    if (ole::Control* control = m_pCurrentItem->GetControl();
        control && control->IsInPlaceActive()) {
        control->DeactivateInPlace();
        m_pCurrentItem->OnDeactivateUI();
    }
}

// Each command maps to one tool. CmdLinkStates and CmdSelfTransition both pick ToolLink and differ
// only in selfLoopMode. A command missing from the table changes nothing, not even the pressed
// button.
void DiagramEditor::OnToolCommand(int command) {
    static constexpr std::array<std::pair<int, int>, 5> Tools{{{CmdSelectionTool, ToolSelection},
                                                               {CmdDrawMessageBox, ToolMessageBox},
                                                               {CmdDrawQueryBox, ToolQueryBox},
                                                               {CmdLinkStates, ToolLink},
                                                               {CmdSelfTransition, ToolLink}}};
    for (const auto& [id, tool] : Tools) {
        if (id != command) {
            continue;
        }
        window_->PressToolButton(command);
        Editor().currentTool = tool;
        // For example, CmdSelfTransition gives ToolLink with selfLoopMode 1, and CmdLinkStates
        // gives ToolLink with 0.
        Editor().selfLoopMode = command == CmdSelfTransition ? 1 : 0;
        Editor().trackedBox = nullptr;
        DeactivateCurrentItem();
        m_pCurrentItem = nullptr;
        window_->Invalidate();
    }
}

// The initial-state button shows only when the selection tool is active and p hits a box; select
// is false, so the hit test never makes an item current.
void DiagramEditor::UpdateStateButtons(LinkPoint p) {
    CStatewrightCntrItem* hit =
        Editor().currentTool == ToolSelection ? HitTestItems(p, false) : nullptr;
    window_->ShowInitialStateButton(hit != nullptr && hit->IsBox());
}

namespace {

// How far from the path it draws a link control may still take a point as its own: its answer
// is asked only there, so that a press costs the links near it rather than a call on every link.
constexpr std::int64_t kLinkHitReach = 16;

// True when v lies in the span of a and b, in either order, widened by kLinkHitReach on each side;
// for example a=100, b=40 accepts v from 24 to 116.
bool Within(std::int64_t a, std::int64_t b, std::int64_t v) {
    return std::min(a, b) - kLinkHitReach <= v && v <= std::max(a, b) + kLinkHitReach;
}

// Whether p lies within reach of the link: of a segment of its path, or of a self loop's
// rectangle.
bool NearLink(const CStatewrightCntrItem& link, LinkPoint p) {
    // A self loop is tested against its rectangle; any other link is tested against each segment's
    // bounding span.
    if (link.m_bSelfLoop != 0) {
        const ole::Rect& r = link.m_rect;
        return Within(r.left, r.right, p.x) && Within(r.top, r.bottom, p.y);
    }
    return std::ranges::any_of(link.m_pSegmentList->Segments(), [&](const auto& s) {
        return Within(s->x1, s->x2, p.x) && Within(s->y1, s->y2, p.y);
    });
}

}  // namespace

// Links are tried before boxes, so a link over a box takes the press. When the window can name the
// items near p, only those indexes are tried, in the window's order, and any past the end of the
// list are skipped. Otherwise every item is tried in document order. The result is null when
// nothing is hit.
CStatewrightCntrItem* DiagramEditor::HitTestItems(LinkPoint p, bool select) {
    const auto& items = document_->Items();
    // A box's tracker reaches its handles' size out of it, a link's answer kLinkHitReach.
    const auto near = window_->ItemsNear(p, std::max<std::int32_t>(kLinkHitReach, 8));
    const auto first = [&](auto&& hits) -> CStatewrightCntrItem* {
        if (near) {
            for (const std::uint32_t place : *near) {
                if (place < items.size() && hits(*items[place])) {
                    return items[place].get();
                }
            }
            return nullptr;
        }
        const auto at = std::ranges::find_if(items, [&](const auto& item) { return hits(*item); });
        return at != items.end() ? at->get() : nullptr;
    };
    if (CStatewrightCntrItem* link = first([&](CStatewrightCntrItem& item) {
            // NearLink is a cheap filter: only links that pass it reach HitTestLink, which calls
            // into the control and, with select true, may make the link current.
            return item.IsLink() && NearLink(item, p) && HitTestLink(p, item, select) != nullptr;
        })) {
        return link;
    }
    return first([&](CStatewrightCntrItem& item) { return item.IsBox() && HitTestBox(item, p); });
}

// A throwaway tracker with handles outside the rectangle, so a press on a handle just beyond the
// box's edges still counts as a hit.
bool DiagramEditor::HitTestBox(const CStatewrightCntrItem& box, LinkPoint p) {
    BoxTracker tracker{box.m_rect, TrackerResizeOutside, 8, 0, 0};
    return tracker.HitTest(p) != TrackerHit::Nothing;
}

// Selecting the item already selected returns early, but null always goes on and clears the
// selection. An in-place active item other than the new one is closed first. The old selection is
// invalidated before the pointer changes, so the repaint covers the old highlight.
void DiagramEditor::SelectItem(CStatewrightCntrItem* item) {
    if (item != nullptr && item == m_pSelectedItem) {
        return;
    }
    CStatewrightCntrItem* active = document_->InPlaceActiveItem();
    if (active != nullptr && active != item) {
        if (ole::Control* control = active->GetControl()) {
            control->DeactivateInPlace();  // keeps what was typed
        }
        active->OnDeactivateUI();
    }
    window_->InvalidateSelection();
    m_pSelectedItem = item;
}

// For a link, every segment tracker gets the same fixed sizes and the tracker argument is ignored.
// For a box, a null tracker leaves nothing to fill. A box's style starts at 0, gains outside
// handles only for the current item and hatching only while its control is in-place active.
void DiagramEditor::SetupTracker(CStatewrightCntrItem& item, BoxTracker* tracker) const {
    if (item.IsLink()) {
        for (const auto& segment : item.m_pSegmentList->Segments()) {
            segment->tracker.minWidth = 8;
            segment->tracker.minHeight = 8;
            segment->tracker.handleSize = 6;
            segment->tracker.style = TrackerResizeOutside;
        }
        return;
    }
    if (tracker == nullptr) {
        return;
    }
    tracker->rect = item.m_rect;
    tracker->minWidth = 8;
    tracker->minHeight = 8;
    tracker->handleSize = 6;
    tracker->style = 0;
    if (&item == m_pCurrentItem) {
        tracker->style |= TrackerResizeOutside;
    }
    if (ole::Control* control = item.GetControl(); control && control->IsInPlaceActive()) {
        tracker->style |= TrackerHatchInside;
    }
}

// Every record added enables the Undo command.
void DiagramEditor::AppendUndoRecord(const UndoRecord& record) {
    m_pUndoStore->AddRecord(record);
    window_->EnableUndoCommand(true);
}

// Nothing is recorded while an undo is running, so replaying a record does not add a new one. The
// scroll position and class id are stored with the item.
void DiagramEditor::AppendCreateRecord(CStatewrightCntrItem& item) {
    if (m_bUndoRunning != 0) {
        return;
    }
    UndoRecord record;
    record.item = &item;
    record.action = UndoActionCreate;
    record.scrollH = m_nScrollPosH;
    record.scrollV = m_nScrollPosV;
    record.clsid = item.ClassId();
    AppendUndoRecord(record);
}

}  // namespace vpx::editor
