// Mouse presses, drags and releases: placing boxes, selecting and moving them, the context
// menus' flags, and the state commands.
#include <algorithm>
#include <array>

#include "vpx/document/app_state.h"
#include "vpx/editor/diagram_editor.h"

namespace vpx::editor {

namespace {

// Largest int32_t value; OnLButtonDown puts it in both coordinates of m_ptPrevMouse, and
// OnMouseMove replaces it with the first real point of a drag.
constexpr std::int32_t Unset = 2147483647;

// Brings the edges a and b into span: when move is set, first by moving both by the least that
// it takes; then by cutting what still lies outside (a stretched edge, or an extent larger than
// the span).
void FitEdges(std::int32_t& a, std::int32_t& b, std::pair<std::int32_t, std::int32_t> span,
              bool move) {
    const auto [low, high] = span;
    // The int64 copies keep a + shift from overflowing near the int32 limits. Example with span
    // {-100, 100}: edges 80 and 130, moved, give shift -30 and edges 50 and 100; not moved, only
    // 130 is cut to 100. Edges -150 and 150, moved, get shift 50, then 200 is cut to 100, so an
    // extent wider than the span ends as the span itself.
    const std::int64_t least = std::min(a, b);
    const std::int64_t most = std::max(a, b);
    std::int64_t shift = 0;
    // Only one direction is tried: a pair below low is shifted up even when that carries the other
    // edge past high, and the clamp then cuts that edge.
    if (move && least < low) {
        shift = low - least;
    } else if (move && most > high) {
        shift = high - most;
    }
    a = static_cast<std::int32_t>(std::clamp<std::int64_t>(a + shift, low, high));
    b = static_cast<std::int32_t>(std::clamp<std::int64_t>(b + shift, low, high));
}

}  // namespace

// Both spans come from StoredSpan, so the limit holds for the box's unscrolled position: the span
// is shifted by the whole lines the view is scrolled.
ole::Rect DiagramEditor::KeptWithinBoxLimit(ole::Rect r, bool move) const {
    FitEdges(r.left, r.right, StoredSpan(ScrollAxis::Horizontal, kBoxCoordinateLimit), move);
    FitEdges(r.top, r.bottom, StoredSpan(ScrollAxis::Vertical, kBoxCoordinateLimit), move);
    return r;
}

// Starts a press. For the selection tool it selects the hit item and returns the box to drag, or
// nullptr for a link or empty space. For a drawing tool it records the link start point and the
// item under it, drops the active item and returns nullptr.
CStatewrightCntrItem* DiagramEditor::OnLButtonDown(LinkPoint p) {
    m_bButtonDown = 1;
    EditorState& state = Editor();
    state.trackedBox = nullptr;
    state.mouseDownPoint = p;
    state.mouseButtonPressed = 1;
    // m_bDrawing gates OnMouseMove; for the selection tool it is left alone here and
    // SelectOrDragAt clears it.
    if (state.currentTool != ToolSelection) {
        m_bDrawing = 1;
    }
    m_ptPrevMouse = {Unset, Unset};
    // Called before the tool branch, with the press point.
    UpdateStateButtons(p);
    if (state.currentTool == ToolSelection) {
        CStatewrightCntrItem* dragged = nullptr;
        SelectOrDragAt(p, &dragged);
        return dragged;
    }
    m_ptLinkStart = p;
    // OnMouseMove draws a link band only when this start item is not nullptr.
    m_pLinkStartBox = HitTestItems(p);
    if (m_pCurrentItem != nullptr) {
        DeactivateCurrentItem();
        m_pCurrentItem = nullptr;
        state.trackedBox = nullptr;
    }
    return nullptr;
}

// The hit item becomes m_pCurrentItem. Only a box is tracked: its rect and the scroll positions at
// this moment are what FinishBoxDrag compares against and puts in the undo record. *dragged is
// written only for a box, so the caller must set it to nullptr first.
void DiagramEditor::SelectOrDragAt(LinkPoint p, CStatewrightCntrItem** dragged) {
    m_bDrawing = 0;
    CStatewrightCntrItem* hit = HitTestItems(p);
    // SelectItem gets the hit even when it is nullptr, which clears the selection.
    SelectItem(hit);
    if (hit == nullptr) {
        window_->EnableCopyCommand(false);
        m_pCurrentItem = nullptr;
        Editor().trackedBox = nullptr;
        return;
    }
    m_pCurrentItem = hit;
    if (hit->IsLink()) {
        // A segment drag of the link starts here in the window.
        window_->EnableCopyCommand(false);
        return;
    }
    window_->EnableCopyCommand(true);
    Editor().trackedBox = hit;
    m_rectTrackStart = hit->m_rect;
    m_nTrackStartScrollH = m_nScrollPosH;
    m_nTrackStartScrollV = m_nScrollPosV;
    Editor().boxTracker.rect = hit->m_rect;
    *dragged = hit;
}

// Ends a box drag. It clamps the dragged rect, and when the result differs from the start it
// records an undo move holding the old rect and the drag's starting scroll positions, applies the
// new rect, reroutes the box's links and marks the document modified.
void DiagramEditor::FinishBoxDrag(CStatewrightCntrItem& box, const ole::Rect& dragged) {
    StopAutoScroll();
    // A drag that keeps the box's size moves it; one that changes it stretches an edge.
    const bool move = dragged.Width() == m_rectTrackStart.Width() &&
                      dragged.Height() == m_rectTrackStart.Height();
    // Example: a box dragged at its own size past the limit is shifted back whole; one stretched
    // past it has only the stretched edge cut, and its other edges stay.
    const ole::Rect newRect = KeptWithinBoxLimit(dragged, move);
    // A drag that ends where it began, or is clamped back to it, leaves no undo record and no
    // modified flag.
    if (newRect == m_rectTrackStart) {
        window_->InvalidateSelection();
        return;
    }
    UndoRecord record;
    record.item = &box;
    record.action = UndoActionMove;
    record.scrollH = m_nTrackStartScrollH;
    record.scrollV = m_nTrackStartScrollV;
    record.clsid = box.ClassId();
    record.point = Editor().mouseDownPoint;
    record.oldRect = m_rectTrackStart;
    AppendUndoRecord(record);
    // The box gets its new rect only after the undo record holds the old one.
    box.m_rect = newRect;
    SnapshotMovedBox();
    RerouteLinksOfBox(box);
    document_->SetModifiedFlag();
    // The box, its self loops and its links moved; nothing else did.
    window_->ItemChanged(box);
    for (const auto* links : {&box.m_leavingLinks, &box.m_enteringLinks}) {
        for (CStatewrightCntrItem* link : *links) {
            window_->ItemChanged(*link);
        }
    }
}

// Returns the rubber band for a box tool, normalised from the press point to p. For the link tool
// it returns nothing and starts or stops auto-scroll instead. Nothing happens unless a press is
// held and a drawing tool is active.
std::optional<LinkRect> DiagramEditor::OnMouseMove(LinkPoint p) {
    EditorState& state = Editor();
    if (state.mouseButtonPressed == 0 || m_bDrawing == 0) {
        return std::nullopt;
    }
    std::optional<LinkRect> band;
    if (state.currentTool == ToolMessageBox || state.currentTool == ToolQueryBox) {
        m_bRubberBandDrawn = 1;
        band = NormalizeRect({state.mouseDownPoint.x, state.mouseDownPoint.y, p.x, p.y});
    } else if (state.currentTool == ToolLink && m_pLinkStartBox != nullptr &&
               state.selfLoopMode == 0) {
        m_ptLinkLast = p;
        const LinkRect client = window_->ClientRect();
        // Auto-scroll runs while the link end is within 20 units of a client edge or beyond it,
        // and stops once it is back inside that margin. Example: with client right 800, x 790 is
        // past 780, so scrolling starts.
        const bool inside = p.x >= client.left + 20 && p.x <= client.right - 20 &&
                            p.y >= client.top + 20 && p.y <= client.bottom - 20;
        if (inside) {
            StopAutoScroll();
        } else if (!AutoScrollRunning()) {
            StartAutoScroll();
        }
        m_bRubberBandDrawn = 1;
    }
    // Updated on every move while drawing, whichever branch ran, including a link press in
    // self-loop mode or with no start item.
    m_ptPrevMouse = p;
    return band;
}

// Ends a press. A drawing tool creates its box or link from the stored press and release points,
// and the tool then falls back to selection, so each drawing tool makes one item per press.
void DiagramEditor::OnLButtonUp(LinkPoint p) {
    EditorState& state = Editor();
    state.mouseUpPoint = p;
    state.mouseButtonPressed = 0;
    m_bDrawing = 0;
    m_bRubberBandDrawn = 0;
    CStatewrightCntrItem* made = nullptr;
    switch (state.currentTool) {
        case ToolMessageBox:
            made = PlaceMessageBox();
            // The modified flag is set even when creation returned nullptr.
            document_->SetModifiedFlag();
            break;
        case ToolLink:
            StopAutoScroll();
            made = FinishLink(p);
            document_->SetModifiedFlag();
            break;
        case ToolQueryBox:
            made = PlaceQueryBox();
            document_->SetModifiedFlag();
            break;
        default:
            break;
    }
    state.currentTool = ToolSelection;
    window_->PressToolButton(CmdSelectionTool);
    // The item made is all that the release changed of the diagram; the rest is drawn over the
    // items (the rubber band gone, the selection).
    if (made != nullptr) {
        window_->ItemChanged(*made);
    }
    window_->InvalidateSelection();
}

// Normalises the rect, then grows each side of 50 or less by 50 minus its size at both ends. Width
// 10 gives left - 40 and right + 40, 90 wide; width 0 gives 100; width 50 stays 50.
void DiagramEditor::SetBoxRect(CStatewrightCntrItem& item, const LinkRect& dragged) {
    LinkRect r = NormalizeRect(dragged);
    const std::int32_t width = r.right - r.left;
    const std::int32_t height = r.bottom - r.top;
    if (width <= 50) {
        r.left -= 50 - width;
        r.right += 50 - width;
    }
    if (height <= 50) {
        r.top -= 50 - height;
        r.bottom += 50 - height;
    }
    item.m_rect = ToItemRect(r);
}

CStatewrightCntrItem* DiagramEditor::PlaceMessageBox() {
    return PlaceBox(document_->CreateMessageBoxItem());
}

// A new query box gets the document's password, user and data source through SetDBInfo, in that
// argument order, before it is placed. A failed creation skips the call, and PlaceBox returns
// nullptr.
CStatewrightCntrItem* DiagramEditor::PlaceQueryBox() {
    CStatewrightCntrItem* item = document_->CreateQueryBoxItem();
    if (item != nullptr) {
        std::array<ole::Variant, 3> args{ole::Variant::String(document_->m_strAppPassword),
                                         ole::Variant::String(document_->m_strAppUser),
                                         ole::Variant::String(document_->m_strAppDsn)};
        Call(*item, "SetDBInfo", args);
    }
    return PlaceBox(item);
}

// Sizes the new box from the press and release points, appends its node with the next state id
// from m_nNodeCount, sets an empty tip and records the creation for undo. A nullptr item gives
// nullptr with nothing recorded.
CStatewrightCntrItem* DiagramEditor::PlaceBox(CStatewrightCntrItem* item) {
    if (item == nullptr) {
        return nullptr;
    }
    const EditorState& state = Editor();
    SetBoxRect(*item, {state.mouseDownPoint.x, state.mouseDownPoint.y, state.mouseUpPoint.x,
                       state.mouseUpPoint.y});
    // The box's node is the one just made: no walk of the whole list for it.
    AddBoxNode(*item).label = item->m_strLabel;
    window_->SetItemTip(*item, "");
    m_pLastCreatedItem = item;
    AppendCreateRecord(*item);
    return item;
}

// A query box gets the application's anonymous mode before activation. Once the control is
// activated, its texts are read back into the node.
void DiagramEditor::ActivateForEditing(CStatewrightCntrItem& item) {
    if (item.Kind() == document::ItemKind::QueryBox) {
        std::array<ole::Variant, 1> args{
            ole::Variant::Bool(document::CurrentAppAnonymousMode != 0)};
        Call(item, "SetAnonymousMode", args);
    }
    window_->ActivateItem(item, nullptr);
    RefreshNodeTexts(item);
}

void DiagramEditor::EditCurrentItem() {
    if (Editor().editItem != nullptr) {
        ActivateForEditing(*Editor().editItem);
    }
}

// Only the selection tool edits. editItem is set to the hit even when nothing is hit, so
// EditCurrentItem then does nothing. A link opens its transition value editor; a box is activated.
void DiagramEditor::OnLButtonDblClk(LinkPoint p) {
    if (Editor().currentTool != ToolSelection) {
        return;
    }
    m_nCurrentMouseMessage = MessageLeftDoubleClick;
    CStatewrightCntrItem* hit = HitTestItems(p);
    Editor().editItem = hit;
    if (hit == nullptr) {
        return;
    }
    if (hit->IsLink()) {
        window_->EditTransitionValue(*hit);
    } else {
        ActivateForEditing(*hit);
    }
}

// A right press on a box selects and tracks it. On a link it clears the current item and redraws.
// On empty space m_pCurrentItem is already nullptr from the hit test, and nothing is redrawn.
void DiagramEditor::OnRButtonDown(LinkPoint p) {
    m_pCurrentItem = HitTestItems(p);
    EditorState& state = Editor();
    if (m_pCurrentItem != nullptr && m_pCurrentItem->IsBox()) {
        state.mouseDownPoint = p;
        SelectItem(m_pCurrentItem);
        state.boxTracker.rect = m_pCurrentItem->m_rect;
        state.trackedBox = m_pCurrentItem;
    } else if (m_pCurrentItem != nullptr) {
        m_pCurrentItem = nullptr;
        state.trackedBox = nullptr;
        window_->Invalidate();
    }
    UpdateStateButtons(p);
}

// Sets at most one context menu flag: the query box flag for a query box and the message box flag
// for other boxes, each only when p still hits that box. Anything but a box clears both.
void DiagramEditor::OnRButtonUp(LinkPoint p) {
    if (m_pCurrentItem == nullptr || !m_pCurrentItem->IsBox()) {
        m_pCurrentItem = nullptr;
        Editor().trackedBox = nullptr;
        window_->Invalidate();
        m_bQueryBoxMenu = 0;
        m_bMessageBoxMenu = 0;
    } else if (m_pCurrentItem->Kind() == document::ItemKind::QueryBox) {
        m_bMessageBoxMenu = 0;
        m_bQueryBoxMenu = HitTestBox(*m_pCurrentItem, p) ? 1 : 0;
    } else {
        m_bQueryBoxMenu = 0;
        m_bMessageBoxMenu = HitTestBox(*m_pCurrentItem, p) ? 1 : 0;
    }
    UpdateStateButtons(p);
}

// The && order calls QueryForDB only on a query box. A failed call or an empty query gives false.
bool DiagramEditor::CanTestQuery() {
    return m_pCurrentItem != nullptr && m_pCurrentItem->Kind() == document::ItemKind::QueryBox &&
           Call(*m_pCurrentItem, "QueryForDB") && !m_varResult.Text().empty();
}

// Reactivates the query box with a rerun message, then copies its texts back into the node.
void DiagramEditor::OnTestQuery() {
    if (Editor().currentTool != ToolSelection || !CanTestQuery()) {
        return;
    }
    const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
    window_->ActivateItem(*m_pCurrentItem, &rerun);
    RefreshNodeTexts(*m_pCurrentItem);
}

// Makes the current box the only initial state. With no previous initial node, the new node's id
// becomes 0. A different previous node swaps ids with it (0 and 4 become 4 and 0), and its control
// is set to FALSE. The same box is only set to TRUE again. If the box has no node, the ids stay as
// they are.
void DiagramEditor::OnSetInitialState() {
    if (m_pCurrentItem == nullptr || !m_pCurrentItem->IsBox()) {
        return;
    }
    DiagramNode* node = FindDiagramNode(m_pCurrentItem);
    DiagramNode* previous = FindInitialStateNode();
    std::array<ole::Variant, 1> on{ole::Variant::String("TRUE")};
    if (previous == nullptr) {
        if (node != nullptr) {
            node->stateId = 0;
        }
    } else if (previous != node) {
        // The former initial state takes the new one's id, so no two nodes share 0.
        if (node != nullptr) {
            previous->stateId = node->stateId;
            node->stateId = 0;
        }
        std::array<ole::Variant, 1> off{ole::Variant::String("FALSE")};
        Call(*previous->item, "SetInitialState", off);
    }
    Call(*m_pCurrentItem, "SetInitialState", on);
    // Only a control that reports changes marks the document modified.
    if (ole::Control* control = m_pCurrentItem->GetControl(); control && control->IsModified()) {
        document_->SetModifiedFlag();
    }
    window_->Invalidate();
}

}  // namespace vpx::editor
