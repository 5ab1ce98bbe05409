// Links and self loops: finishing a link drawing, making the link item, routing it again when
// a box moves, its hit test and the arrow type value.
#include <algorithm>
#include <array>
#include <vector>

#include "item_routed_link.h"
#include "vpx/document/messages.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/links/kept_crossings.h"
#include "vpx/links/link_drawing.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/rubber_band.h"
#include "vpx/links/segment_drag.h"
#include "vpx/registry.h"
#include "vpx/shared/captions.h"
#include "vpx/shared/config_registry.h"
#include "vpx/ui/message.h"

namespace vpx::editor {

// Works from the press and release points recorded in EditorState, not from the argument. It
// refuses when either end misses or lands on a link, when both ends are the same box outside self
// loop mode, or when the start box already leads to the same target.
CStatewrightCntrItem* DiagramEditor::FinishLink(LinkPoint) {
    // The release repaints the window: with the link made, or without the rubber band.
    const EditorState& state = Editor();
    m_pLinkStartBox = HitTestItems(state.mouseDownPoint);
    m_pLinkEndBox = HitTestItems(state.mouseUpPoint);
    if (m_pLinkStartBox == nullptr || m_pLinkEndBox == nullptr || m_pLinkStartBox->IsLink() ||
        m_pLinkEndBox->IsLink()) {
        return nullptr;
    }
    if (state.selfLoopMode == 0 && m_pLinkStartBox == m_pLinkEndBox) {
        return nullptr;
    }
    if (m_pLinkStartBox->m_bHasLeavingLink != 0) {
        // In self loop mode the target checked is the start box itself, so a second self loop on
        // one box is refused the same way as a repeated link.
        const CStatewrightCntrItem* twin =
            state.selfLoopMode == 0 ? m_pLinkEndBox : m_pLinkStartBox;
        if (std::ranges::find(m_pLinkStartBox->m_successorBoxes, twin) !=
            m_pLinkStartBox->m_successorBoxes.end()) {
            ui::ShowMessage(TransitionExistsMessage, StatewrightCaption);
            return nullptr;
        }
    }
    return CreateArrowLink(state.mouseUpPoint);
}

// Records the link on both sides: successor and predecessor lists on the boxes, both ends on the
// link, and the link in the end box's entering list and the start box's leaving list.
// ApplyTransitionValue checks duplicates over the leaving list, and RerouteLinksOfBox walks both
// lists.
void DiagramEditor::WireLink(CStatewrightCntrItem& link, CStatewrightCntrItem& start,
                             CStatewrightCntrItem& end) {
    start.m_bHasLeavingLink = 1;
    start.m_successorBoxes.push_back(&end);
    end.m_predecessorBoxes.push_back(&start);
    link.m_pEndBox = &end;
    link.m_pStartBox = &start;
    end.m_enteringLinks.push_back(&link);
    start.m_leavingLinks.push_back(&link);
}

// m_nNodeCount is incremented before use, so with a count of 0 the new node gets id 1. With an
// index, the lookup and the append both go through it, so it stays in step; without one, the
// linear list is used. The start node gets the link only if one is found.
void DiagramEditor::AppendLinkNode(CStatewrightCntrItem& link, DiagramNodeIndex* nodes) {
    ++m_nNodeCount;
    auto node = std::make_unique<DiagramNode>(&link);
    node->stateId = m_nNodeCount;
    node->kind = ArrowLinkKind;
    node->endBox = link.m_pEndBox;
    node->startBox = link.m_pStartBox;
    DiagramNode* startNode =
        nodes != nullptr ? nodes->Find(link.m_pStartBox) : FindDiagramNode(link.m_pStartBox);
    if (startNode != nullptr) {
        startNode->leavingLinks.push_back(&link);
    }
    if (nodes != nullptr) {
        nodes->Append(std::move(node));
    } else {
        AppendDiagramNode(std::move(node));
    }
}

// A self loop takes the start box as its end and must start on a box; its rectangle is placed
// around the box and drawn at once. Wiring, the node and the undo record are shared by both kinds,
// but only an ordinary link gets centres, a route, end sides and the box pointers passed to its
// control.
CStatewrightCntrItem* DiagramEditor::CreateArrowLink(LinkPoint p) {
    EditorState& state = Editor();
    state.mouseUpPoint = p;
    state.mouseButtonPressed = 0;
    AddSuccessorBox(m_pLinkStartBox, m_pLinkEndBox);
    const bool selfLoop = state.selfLoopMode != 0;
    if (selfLoop) {
        m_pLinkEndBox = m_pLinkStartBox;
        if (m_pLinkStartBox == nullptr || !m_pLinkStartBox->IsBox()) {
            ui::ShowMessage(SelfLoopOnBoxesOnlyMessage, StatewrightCaption);
            window_->Invalidate();
            return nullptr;
        }
    }
    CStatewrightCntrItem* link = document_->CreateLinkItem();
    if (link == nullptr) {
        return nullptr;  // reported by the document
    }
    m_pLastCreatedItem = link;
    if (selfLoop) {
        PlaceSelfLoop(*link, *m_pLinkStartBox);
        window_->DrawSelfLoopNow(ToLinkRect(link->m_rect));
        link->m_bSelfLoop = 1;
    }
    WireLink(*link, *m_pLinkStartBox, *m_pLinkEndBox);
    AppendLinkNode(*link);
    if (!selfLoop) {
        link->m_ptStartCentre = document::CentreOf(m_pLinkStartBox->m_rect);
        link->m_ptEndCentre = document::CentreOf(m_pLinkEndBox->m_rect);
        ItemRoutedLink routed(*link);
        BuildNewLinkRoute(routed);
        // Both ends are attached to the bottom side after the default route is built.
        routed.SetStartSide(kSideBottom);
        routed.SetEndSide(kSideBottom);
        // Each box pointer goes to the control as a by-reference address variant; SetThis gives
        // the control its own item.
        CallWithPointer(*link, "SetParent", m_pLinkStartBox);
        CallWithPointer(*link, "AssignHeadBox", m_pLinkEndBox);
        document_->SetModifiedFlag();
        CallWithPointer(*link, "SetThis", link);
        UpdateConnectorList(*link);
        document_->SetModifiedFlag();
    }
    AppendCreateRecord(*link);
    return link;
}

// The bounding rectangle is replaced only for a non-empty path; an empty path keeps the link's
// existing rectangle.
void DiagramEditor::BuildNewLinkRoute(links::RoutedLink& link) {
    links::BuildDefaultRoute(link);
    // For route D this is the rectangle of its two end segments; a route that goes around a box
    // needs all of its segments inside its rectangle for the crossings search.
    if (!link.Path().Empty()) {
        link.SetRect(links::GetRouteBoundingRect(link.Path()));
    }
}

void DiagramEditor::PlaceSelfLoop(CStatewrightCntrItem& link, const CStatewrightCntrItem& box) {
    link.m_rect = ToItemRect(links::SelfLoopRect(ToLinkRect(box.m_rect)));
}

// A handleSize square centred on the segment's midpoint, using integer division. For example,
// segment (10,20)-(50,20) with h 6 gives x = 30 - 3 = 27 and y = 20 - 3 = 17, so the rectangle is
// 27,17,33,23.
ole::Rect DiagramEditor::SegmentHandleRect(const LinkSegment& segment) {
    const std::int32_t h = segment.tracker.handleSize;
    const std::int32_t x = (segment.x1 + segment.x2) / 2 - h / 2;
    const std::int32_t y = (segment.y1 + segment.y2) / 2 - h / 2;
    return {x, y, x + h, y + h};
}

// Self loops have no segment handles. Trackers are reset first, so handleSize is the 6 that
// SetupTracker sets. Right and bottom edges are exclusive, and the first segment in list order
// wins.
std::optional<std::size_t> DiagramEditor::SegmentHandleAt(CStatewrightCntrItem& link, LinkPoint p) {
    if (link.m_bSelfLoop != 0) {
        return std::nullopt;
    }
    SetupTracker(link, nullptr);
    const auto& segments = link.m_pSegmentList->Segments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const ole::Rect r = SegmentHandleRect(*segments[i]);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
            return i;
        }
    }
    return std::nullopt;
}

void DiagramEditor::DragLinkSegment(CStatewrightCntrItem& link, std::size_t index,
                                    std::int32_t coordinate) {
    // The dragged segment stays within the boxes' limit, so whatever the repair adds beside it
    // stays within the links' own.
    const auto& segments = link.m_pSegmentList->Segments();
    // A horizontal segment moves up or down, so its coordinate is a y and is clamped to the
    // vertical span; an index past the end counts as not horizontal.
    const bool level = index < segments.size() && segments[index]->IsHorizontal();
    const auto [low, high] =
        StoredSpan(level ? ScrollAxis::Vertical : ScrollAxis::Horizontal, kBoxCoordinateLimit);
    coordinate = std::clamp(coordinate, low, high);
    // The snapshot is taken before the drag but stored in the undo store only after a real change.
    RouteSnapshot before = LinkRouteSnapshot(link);
    ItemRoutedLink routed(link);
    const links::SegmentDragResult result = links::DragLinkSegmentPath(routed, index, coordinate);
    if (result.refused || result.unchanged) {
        // Nothing changed: an entry would only push a real one out of the history.
        window_->InvalidateSelection();
        return;
    }
    m_pUndoStore->AddDraggedRoute(std::move(before));
    UndoRecord record;
    record.item = &link;
    record.action = UndoActionMove;
    record.clsid = link.ClassId();
    record.scrollH = m_nScrollPosH;
    record.scrollV = m_nScrollPosV;
    AppendUndoRecord(record);
    // The result is reported only after the undo entry exists, and then trackers, the control's
    // connector list and the window are brought up to date.
    links::ReportDragResult(result);
    SetupTracker(link, nullptr);
    UpdateConnectorList(link);
    document_->SetModifiedFlag();
    window_->ItemChanged(link);
}

// Empty with no start box; otherwise a polyline from m_ptLinkStart through bends chosen around the
// start box's rectangle to the mouse.
std::vector<LinkPoint> DiagramEditor::NewLinkBand(LinkPoint mouse) {
    if (m_pLinkStartBox == nullptr) {
        return {};
    }
    const links::RubberBandBends bends =
        links::RubberBandRoute(m_ptLinkStart, ToLinkRect(m_pLinkStartBox->m_rect), mouse);
    return links::RubberBandPolyline(m_ptLinkStart, bends, mouse);
}

namespace {

// Calls fn with every link of the document, in document order, as the crossings see it.
template <typename Fn>
void WithRoutedLinks(const CStatewrightDoc& document, Fn&& fn) {
    // The ItemRoutedLink wrappers live only in this call, so the span and its pointers must not be
    // kept after fn returns.
    const auto& items = document.Items();
    std::vector<ItemRoutedLink> routed;
    routed.reserve(items.size());
    for (const auto& item : items) {
        if (item->IsLink()) {
            routed.emplace_back(*item);
        }
    }
    std::vector<links::RoutedLink*> all;
    all.reserve(routed.size());
    for (ItemRoutedLink& link : routed) {
        all.push_back(&link);
    }
    fn(std::span<links::RoutedLink* const>(all));
}

}  // namespace

// trusted_ means the kept crossings can be reused without a sweep: either nothing changed and some
// are kept, or the changed links were updated in place. Otherwise BeginPaint runs over all links,
// and swept_ keeps its answer for Finish.
PaintCrossings::PaintCrossings(links::KeptCrossings& kept, const CStatewrightDoc& document,
                               bool unchanged, const ChangedLinks* changed)
    : kept_(&kept), document_(&document), trusted_(unchanged && kept.HasKept()) {
    if (!trusted_ && changed != nullptr) {
        trusted_ = UpdateChanged(*changed);
    }
    if (!trusted_) {
        WithRoutedLinks(document, [&](auto links) { swept_ = kept_->BeginPaint(links); });
    }
}

// Only the changed links are told. The update runs over all links, or over the near ones in
// document order, skipping places past the end and items that are not links. The result is true
// only when Update returns a value, which is stored in foundAgain_ (0 otherwise).
bool PaintCrossings::UpdateChanged(const ChangedLinks& changed) {
    std::vector<ItemRoutedLink> routed;
    routed.reserve(changed.links.size());
    for (CStatewrightCntrItem* link : changed.links) {
        routed.emplace_back(*link);
    }
    std::vector<links::RoutedLink*> told;
    for (ItemRoutedLink& link : routed) {
        told.push_back(&link);
    }
    std::optional<std::size_t> found;
    const auto update = [&](auto links) { found = kept_->Update(links, told, changed.regions); };
    if (!changed.near) {
        WithRoutedLinks(*document_, update);
    } else {
        // The links near, in document order, as the crossings see them.
        std::vector<ItemRoutedLink> near;
        for (const std::uint32_t place : *changed.near) {
            if (place < document_->Items().size() && document_->Items()[place]->IsLink()) {
                near.emplace_back(*document_->Items()[place]);
            }
        }
        std::vector<links::RoutedLink*> all;
        for (ItemRoutedLink& link : near) {
            all.push_back(&link);
        }
        update(std::span<links::RoutedLink* const>(all));
    }
    foundAgain_ = found.value_or(0);
    return found.has_value();
}

// When trusted, drawing goes through the kept crossings with the link's segment list; otherwise
// the link is drawn directly.
void PaintCrossings::Draw(CStatewrightCntrItem& link, const std::function<void()>& draw) {
    if (trusted_) {
        kept_->DrawWithOwnPass(*link.m_pSegmentList, draw);
    } else {
        draw();
    }
}

// Nothing is finished when trusted. When a sweep ran, all links are wrapped again, since the
// constructor's wrappers are gone.
void PaintCrossings::Finish() {
    if (trusted_) {
        return;
    }
    if (!swept_) {
        kept_->FinishPaint({});  // the links are those that the last paint kept
        return;
    }
    WithRoutedLinks(*document_, [&](auto links) { kept_->FinishPaint(links); });
}

// The returned object points at the editor's crossings_ and document, so it must not outlive the
// editor.
std::unique_ptr<PaintCrossings> DiagramEditor::FindCrossingsForPaint(bool unchanged,
                                                                     const ChangedLinks* changed) {
    return std::make_unique<PaintCrossings>(*crossings_, *document_, unchanged, changed);
}

// Passes the raw segment list pointer; the link keeps ownership.
void DiagramEditor::UpdateConnectorList(CStatewrightCntrItem& link) {
    CallWithPointer(link, "UpdateConnectorList", link.m_pSegmentList.get());
}

// Self loops are only placed again around the box's current rectangle. Other links are wrapped and
// split into leaving and entering, and owned keeps the wrappers alive for the reroute. The
// listener refreshes the trackers and connector lists of the links it changes.
void DiagramEditor::RerouteLinksOfBox(CStatewrightCntrItem& box) {
    std::vector<std::unique_ptr<ItemRoutedLink>> owned;
    std::vector<links::RoutedLink*> leaving;
    std::vector<links::RoutedLink*> entering;
    auto collect = [&](const std::vector<CStatewrightCntrItem*>& items,
                       std::vector<links::RoutedLink*>& out) {
        for (CStatewrightCntrItem* link : items) {
            if (link->m_bSelfLoop != 0) {
                PlaceSelfLoop(*link, box);
                continue;
            }
            owned.push_back(std::make_unique<ItemRoutedLink>(*link));
            out.push_back(owned.back().get());
        }
    };
    collect(box.m_leavingLinks, leaving);
    collect(box.m_enteringLinks, entering);
    EditorRouteListener listener(*this);
    links::RerouteLinksOfBox(ToLinkRect(box.m_rect), leaving, entering, listener);
}

// Coordinates go in as y then x, so the control receives x first. With select false the control is
// only asked. With select true and the control in-place active, a double-click passes input to the
// control and clears the message, so it is handled once; otherwise the link becomes current.
CStatewrightCntrItem* DiagramEditor::HitTestLink(LinkPoint p, CStatewrightCntrItem& link,
                                                 bool select) {
    // Element 0 holds the last parameter.
    std::array<ole::Variant, 2> args{ole::Variant::I4(p.y), ole::Variant::I4(p.x)};
    // A control without the member answers nothing: an earlier call's "TRUE" must not count.
    if (!Call(link, "HitInsideControl", args) || m_varResult.Text() != "TRUE") {
        return nullptr;
    }
    if (!select) {
        return &link;
    }
    ole::Control* control = link.GetControl();
    if (control != nullptr && control->IsInPlaceActive()) {
        if (m_nCurrentMouseMessage == MessageLeftDoubleClick) {
            Call(link, "TakeInputFromUser");
            m_nCurrentMouseMessage = 0;
        }
        return &link;
    }
    m_pCurrentItem = &link;
    CallWithPointer(link, "SetThis", &link);
    return &link;
}

namespace {

// The value is written only when it differs from what the store holds: every paint records the
// kind of each link it draws, and a synced write per link would make painting crawl. Whoever
// reads the value sees the same either way.
void WriteArrowType(const std::uint8_t* data, std::uint32_t size) {
    // A stored REG_EXPAND_SZ value with the same bytes ends the call early. A read failure other
    // than NotFound is reported and nothing is written. The key is closed even when SetValue
    // fails.
    registry::Value stored;
    const registry::Status read = registry::ReadValue(registry::Hive::LocalMachine,
                                                      config::DesignerKey, ArrowTypeValue, &stored);
    if (read == registry::Status::Ok && stored.type == registry::REG_EXPAND_SZ &&
        std::equal(stored.data.begin(), stored.data.end(), data, data + size)) {
        return;
    }
    if (read != registry::Status::Ok && read != registry::Status::NotFound) {
        ui::ShowMessage(ArrowTypeNotSetMessage, StatewrightCaption);  // nor can it be written
        return;
    }
    registry::Key key;
    if (registry::CreateKey(registry::Hive::LocalMachine, config::DesignerKey, &key) !=
        registry::Status::Ok) {
        ui::ShowMessage(ArrowTypeNotSetMessage, StatewrightCaption);
        return;
    }
    if (registry::SetValue(key, ArrowTypeValue, registry::REG_EXPAND_SZ, data, size) !=
        registry::Status::Ok) {
        ui::ShowMessage(ArrowTypeNotSetMessage, StatewrightCaption);
    }
    registry::CloseKey(&key);
}

}  // namespace

// Four bytes with no terminating zero.
void DiagramEditor::WriteArrowTypeSelf() {
    static constexpr std::array<std::uint8_t, 4> Self{'S', 'e', 'l', 'f'};
    WriteArrowType(Self.data(), Self.size());
}

// A single zero byte, stored as an empty string.
void DiagramEditor::WriteArrowTypeNormal() {
    static constexpr std::uint8_t Empty = 0;
    WriteArrowType(&Empty, 1);
}

}  // namespace vpx::editor
