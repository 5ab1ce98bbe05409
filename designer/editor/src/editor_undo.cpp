// Deleting the current item and undoing the newest recorded action, with the snapshots that an
// undo needs beside its record.
#include <algorithm>
#include <array>
#include <optional>

#include "item_routed_link.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/links/link_routing.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::editor {

namespace {

// Text shown when the current box still has a predecessor or successor box; DeleteSelection then
// leaves the box in place and records nothing for it.
inline constexpr const char* LinkedBoxMessage =
    "Cannot delete as a transition exists to/from this state.\nPlease delete transition first.";

// Removes only the first pointer equal to value, so a list holding the same box twice keeps one
// entry; an absent value changes nothing.
template <typename T>
void EraseOne(std::vector<T*>& list, const T* value) {
    auto found = std::ranges::find(list, value);
    if (found != list.end()) {
        list.erase(found);
    }
}

LinkPoint CornerOf(std::int32_t x, std::int32_t y) {
    return {x, y};
}

// Centre of the box rectangle, or a default point for a null box; a link deletion records these as
// the mouse points that UndoLinkDeletion later replays.
LinkPoint CentrePoint(const CStatewrightCntrItem* box) {
    if (box == nullptr) {
        return {};
    }
    const document::ItemPoint c = document::CentreOf(box->m_rect);
    return {c.x, c.y};
}

}  // namespace

// Reads n out-arguments of member into texts (the first parameter first).
static std::vector<std::string> OutTexts(DiagramEditor& editor, CStatewrightCntrItem& item,
                                         std::string_view member, std::size_t n) {
    // The references are pushed last slot first, so with n = 4 args[0] points at values[3] and
    // args[3] at values[0], while texts come back in values order; texts[0] therefore holds the
    // first parameter.
    std::vector<ole::Variant> values(n);
    std::vector<ole::Variant> args;
    // Counts i from n - 1 down to 0; n = 0 passes no arguments and returns no texts.
    for (std::size_t i = n; i-- > 0;) {
        // Each out slot starts as an empty string, so a parameter the member leaves untouched
        // reads back as empty text.
        values[i].SetString("");
        args.push_back(ole::Variant::RefTo(&values[i]));
    }
    editor.Call(item, member, args);
    std::vector<std::string> texts;
    for (const ole::Variant& value : values) {
        texts.push_back(value.Text());
    }
    return texts;
}

// Appends the delete record first and then one PropertySnapshot to the store; UndoBoxDeletion
// pairs them by taking properties.back() for the newest record.
void DiagramEditor::RecordBoxDeletion(CStatewrightCntrItem& box) {
    UndoRecord record;
    record.item = &box;
    record.action = UndoActionDelete;
    record.clsid = box.ClassId();
    // The two corners become the mouse-down and mouse-up points when UndoBoxDeletion places the
    // box again.
    record.firstPoint = CornerOf(box.m_rect.left, box.m_rect.top);
    record.secondPoint = CornerOf(box.m_rect.right, box.m_rect.bottom);
    record.scrollH = m_nScrollPosH;
    record.scrollV = m_nScrollPosV;
    AppendUndoRecord(record);
    PropertySnapshot snap;
    // Gives the member's result text when Call returns true, and an empty string otherwise.
    auto text = [this, &box](std::string_view member) {
        return Call(box, member) ? m_varResult.Text() : std::string();
    };
    if (box.Kind() == document::ItemKind::MessageBox) {
        // The four parameters go to slots 2, 4, 1 and 3, and UndoBoxDeletion sends t[2], t[4],
        // t[1], t[3], so each value returns to the parameter position it came from.
        const auto p = OutTexts(*this, box, "GetProperties", 4);
        snap.text[2] = p[0];
        snap.text[4] = p[1];
        snap.text[1] = p[2];
        snap.text[3] = p[3];
        snap.text[9] = text("MessageTextForDB");
    } else {
        const auto p = OutTexts(*this, box, "GetProperties", 6);
        // Parameter i is stored in slot order[i]: for example, p[3] goes to text[7].
        // UndoBoxDeletion sends the slots back in this same sequence.
        const int order[] = {2, 4, 1, 7, 6, 5};
        for (std::size_t i = 0; i < 6; ++i) {
            snap.text[static_cast<std::size_t>(order[i])] = p[i];
        }
        // Only the exact text "TRUE" gives 1; any other text, including an empty one, gives 0.
        snap.storedColumns = OutTexts(*this, box, "GetSessionVarUndo", 1)[0] == "TRUE" ? 1 : 0;
        snap.tested = OutTexts(*this, box, "GetStatusUndo", 1)[0] == "TRUE" ? 1 : 0;
        snap.text[8] = text("QueryForDB");
        snap.text[9] = text("NavMsgForDB");
        snap.text[10] = text("ResFormatForDB");
        // Column lists are taken only for a box with stored columns. A failed call or a null
        // address leaves columnLists empty, and UndoBoxDeletion then skips SetIndexInfoList.
        if (snap.storedColumns != 0) {
            ole::Variant list;
            std::array<ole::Variant, 1> out{ole::Variant::RefTo(&list)};
            if (Call(box, "GetIndexInfoList", out) && list.address() != nullptr) {
                snap.columnLists.push_back(*static_cast<const IndexInfoList*>(list.address()));
            }
        }
        window_->Invalidate();
    }
    m_pUndoStore->AddProperties(std::move(snap));
}

// The record keeps both end boxes and their centres for CanRestoreLink and UndoLinkDeletion. A
// route snapshot is added only for a link that is not a self-loop, matching the only case in which
// UndoLinkDeletion takes one back.
void DiagramEditor::RecordLinkDeletion(CStatewrightCntrItem& link) {
    UndoRecord record;
    record.item = &link;
    record.selfLoop = link.m_bSelfLoop;
    record.action = UndoActionDelete;
    record.clsid = link.ClassId();
    record.firstPoint = CentrePoint(link.m_pStartBox);
    record.secondPoint = CentrePoint(link.m_pEndBox);
    record.startBox = link.m_pStartBox;
    record.endBox = link.m_pEndBox;
    record.scrollH = m_nScrollPosH;
    record.scrollV = m_nScrollPosV;
    record.transitionValue = OutTexts(*this, link, "GetTranstionValue", 1)[0];
    AppendUndoRecord(record);
    if (link.m_bSelfLoop == 0) {
        RouteSnapshot snap;
        snap.startSide = link.m_pSegmentList->startSide;
        snap.endSide = link.m_pSegmentList->endSide;
        // The segments are moved into the snapshot and the link's list is then cleared, so the
        // link is left with an empty path just before DeleteSelection unwires and removes it.
        snap.segments = std::move(link.m_pSegmentList->Segments());
        link.m_pSegmentList->Clear();
        snap.rect = link.m_rect;
        m_pUndoStore->AddDeletedRoute(std::move(snap));
    }
}

// Detaches the link from its diagram node and from both end boxes. The box lists lose one
// occurrence of the other box through EraseOne, while each link list loses every occurrence of
// this link. A null start or end box is skipped.
void DiagramEditor::UnwireLink(CStatewrightCntrItem& link) {
    CStatewrightCntrItem* start = link.m_pStartBox;
    CStatewrightCntrItem* end = link.m_pEndBox;
    DiagramNode* startNode = FindDiagramNode(start);
    if (startNode != nullptr) {
        std::erase(startNode->successorBoxes, end);
        std::erase(startNode->leavingLinks, &link);
    }
    if (start != nullptr) {
        EraseOne(start->m_successorBoxes, end);
        std::erase(start->m_leavingLinks, &link);
    }
    if (end != nullptr) {
        EraseOne(end->m_predecessorBoxes, start);
        std::erase(end->m_enteringLinks, &link);
    }
}

void DiagramEditor::RemoveCurrentItem() {
    // The item is read before the calls below, and m_pCurrentItem is cleared only after the
    // document has removed the item.
    CStatewrightCntrItem* item = m_pCurrentItem;
    DiagramNodes nodes = RemoveDiagramNode();
    DeactivateCurrentItem();
    Editor().trackedBox = nullptr;
    // Nothing may keep pointing at the item once it is gone.
    for (CStatewrightCntrItem** p : {&m_pSelectedItem, &m_pLastCreatedItem, &m_pLinkStartBox,
                                     &m_pLinkEndBox, &Editor().editItem}) {
        if (*p == item) {
            *p = nullptr;
        }
    }
    document_->RemoveItem(item);
    m_pCurrentItem = nullptr;
    window_->Invalidate();
}

// A link is recorded, unwired and removed. A box is recorded and removed only when it has no
// predecessor and no successor boxes; otherwise it stays and a message is shown. The modified flag
// and the selection tool are set even when nothing is removed.
void DiagramEditor::DeleteSelection() {
    window_->PressToolButton(CmdDeleteSelection);
    Editor().selfLoopMode = 0;
    if (CStatewrightCntrItem* item = m_pCurrentItem) {
        // Only the box lists are checked; the entering and leaving link lists are not consulted.
        const bool unlinked = item->m_predecessorBoxes.empty() && item->m_successorBoxes.empty();
        // UndoLastAction sets m_bUndoRunning while it deletes a created item, so undoing a
        // creation does not push a new delete record that the next undo would replay.
        if (item->IsBox() && unlinked && m_bUndoRunning == 0) {
            RecordBoxDeletion(*item);
        }
        if (item->IsLink()) {
            if (m_bUndoRunning == 0) {
                RecordLinkDeletion(*item);
            }
            UnwireLink(*item);
            RemoveCurrentItem();
        } else if (unlinked) {
            RemoveCurrentItem();
        } else {
            ui::ShowMessage(LinkedBoxMessage, StatewrightCaption);
        }
    }
    document_->SetModifiedFlag();
    Editor().currentTool = ToolSelection;
    window_->PressToolButton(CmdSelectionTool);
    window_->EnableCopyCommand(false);
}

// Runs only while a button press is marked on a current box. It stores copies of the paths and
// rectangles of the box's non-self-loop links, entering links first, for UndoBoxMove to pop. It
// clears the press mark so that later calls do nothing until the mark is set again.
void DiagramEditor::SnapshotMovedBox() {
    CStatewrightCntrItem* box = m_pCurrentItem;
    if (box == nullptr || m_bButtonDown == 0 || !box->IsBox()) {
        return;
    }
    if (!box->m_enteringLinks.empty() || !box->m_leavingLinks.empty()) {
        MoveSnapshot move;
        move.scrollH = m_nScrollPosH;
        move.scrollV = m_nScrollPosV;
        for (const auto* list : {&box->m_enteringLinks, &box->m_leavingLinks}) {
            for (CStatewrightCntrItem* link : *list) {
                if (link->m_bSelfLoop == 0) {
                    move.links.push_back(
                        {link, CopySegments(link->m_pSegmentList->Segments()), link->m_rect});
                }
            }
        }
        // count equals the number of links captured; UndoBoxMove restores at most this many.
        move.count = move.links.size();
        m_pUndoStore->AddMove(std::move(move));
    }
    m_bButtonDown = 0;
}

// Copies the path rather than moving it, so the link keeps its segments; RecordLinkDeletion moves
// them out instead.
RouteSnapshot DiagramEditor::LinkRouteSnapshot(const CStatewrightCntrItem& link) {
    RouteSnapshot snap;
    snap.rect = link.m_rect;
    snap.segments = CopySegments(link.m_pSegmentList->Segments());
    snap.startSide = link.m_pSegmentList->startSide;
    snap.endSide = link.m_pSegmentList->endSide;
    return snap;
}

// Applies the newest dragged-route snapshot to the given link and then drops it; an empty store
// leaves the link unchanged.
void DiagramEditor::RestoreLinkRoute(CStatewrightCntrItem& link) {
    std::deque<RouteSnapshot>& list = m_pUndoStore->draggedRoutes;
    if (list.empty()) {
        return;
    }
    RouteSnapshot& snap = list.back();
    // The chained assignments keep the link's side fields equal to those of its segment list, as
    // ItemRoutedLink's side setters also do.
    link.m_pSegmentList->endSide = link.m_nEndSide = snap.endSide;
    link.m_pSegmentList->startSide = link.m_nStartSide = snap.startSide;
    link.m_rect = snap.rect;
    link.m_pSegmentList->Segments() = std::move(snap.segments);
    list.pop_back();
}

// The recorded corners are written into the editor's mouse points before placing. A QueryBox class
// id places a query box, and any other class id places a message box.
void DiagramEditor::UndoBoxDeletion(const UndoRecord& record) {
    EditorState& state = Editor();
    state.mouseDownPoint = record.firstPoint;
    state.mouseUpPoint = record.secondPoint;
    const bool query = document::KindOfClassId(record.clsid) == document::ItemKind::QueryBox;
    m_bUndoRunning = 1;
    CStatewrightCntrItem* box = query ? PlaceQueryBox() : PlaceMessageBox();
    m_bUndoRunning = 0;
    // A failed placement or a missing snapshot returns early; UndoLastAction still pops the record
    // afterwards.
    if (box == nullptr || m_pUndoStore->properties.empty()) {
        return;
    }
    // The snapshot is copied because properties.pop_back below would otherwise destroy it while it
    // is still in use.
    const PropertySnapshot snap = m_pUndoStore->properties.back();
    const auto& t = snap.text;
    // Pushes the texts in reverse order, as OutTexts does with its references: {a, b, c, d}
    // becomes args d, c, b, a.
    auto send = [this, box](std::string_view member, std::vector<std::string> texts) {
        std::vector<ole::Variant> args;
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
            args.push_back(ole::Variant::String(*it));
        }
        Call(*box, member, args);
    };
    // The node may be absent; its fields are updated only when it is found.
    DiagramNode* node = FindDiagramNode(box);
    if (!query) {
        send("SetProperties", {t[2], t[4], t[1], t[3]});
        window_->SetItemTip(*box, t[1]);
        send("SetMsgTextForDB", {t[9]});
        if (node != nullptr) {
            node->label = t[2];
            node->text = t[9];
        }
    } else {
        if (node != nullptr) {
            node->label = t[2];
            node->navigationMessage = t[9];
            node->query = t[8];
            node->resultFormat = t[10];
        }
        send("SetProperties", {t[2], t[4], t[1], t[7], t[6], t[5]});
        window_->SetItemTip(*box, t[1]);
        send("SetQueryForDBUndo", {t[8]});
        send("SetNavMsgForDBUndo", {t[9]});
        send("SetResFormForDBUndo", {t[10]});
        std::array<ole::Variant, 1> tested{ole::Variant::Bool(snap.tested != 0)};
        Call(*box, "SetStatusUndo", tested);
        // Session variables are turned on only when they were on at deletion, and only the first
        // stored column list is passed back, through a local copy addressed by the pointer list.
        if (snap.storedColumns != 0) {
            std::array<ole::Variant, 1> on{ole::Variant::Bool(true)};
            Call(*box, "SetSessionVar", on);
            if (!snap.columnLists.empty()) {
                IndexInfoList columns = snap.columnLists.front();
                PointerList pointers{&columns};
                CallWithPointer(*box, "SetIndexInfoList", &pointers);
            }
        }
    }
    box->m_strLabel = t[2];
    m_pUndoStore->properties.pop_back();
    m_pUndoStore->Redirect(record.item, box);
}

// Both boxes must still be boxes in the document, and the self-loop flag must agree with the ends:
// for example, selfLoop 0 with startBox equal to endBox makes both sides of the == true, so the
// link is refused.
bool DiagramEditor::CanRestoreLink(const UndoRecord& record) const {
    const auto isBox = [this](const CStatewrightCntrItem* box) {
        return box != nullptr && box->IsBox() &&
               std::ranges::any_of(document_->Items(),
                                   [box](const auto& item) { return item.get() == box; });
    };
    if (!isBox(record.startBox) || !isBox(record.endBox) ||
        (record.selfLoop == 0) == (record.startBox == record.endBox)) {
        return false;
    }
    // A transition drawn between the same boxes since then is not doubled.
    return std::ranges::find(record.startBox->m_successorBoxes, record.endBox) ==
           record.startBox->m_successorBoxes.end();
}

// Creates the link again between the recorded boxes when CanRestoreLink allows it, then restores
// the transition value and the stored path. A link that cannot be restored shows a message, and
// the caller still pops the record.
void DiagramEditor::UndoLinkDeletion(const UndoRecord& record) {
    EditorState& state = Editor();
    state.mouseDownPoint = record.firstPoint;
    state.mouseUpPoint = record.secondPoint;
    state.selfLoopMode = record.selfLoop;
    // Cleared before creating the link, and cleared again by UndoLastAction after the deletion has
    // been undone.
    m_pLastCreatedItem = nullptr;
    CStatewrightCntrItem* link = nullptr;
    if (CanRestoreLink(record)) {
        // Between the recorded boxes: whatever lies over their centres now is not asked.
        m_pLinkStartBox = record.startBox;
        m_pLinkEndBox = record.endBox;
        m_bUndoRunning = 1;
        link = CreateArrowLink(record.secondPoint);
        m_bUndoRunning = 0;
    }
    // The stored path belongs to this record alone, restored or not.
    std::optional<RouteSnapshot> route;
    std::deque<RouteSnapshot>& routes = m_pUndoStore->deletedRoutes;
    if (record.selfLoop == 0 && !routes.empty()) {
        route = std::move(routes.back());
        routes.pop_back();
    }
    if (link == nullptr) {
        ui::ShowMessage(LinkNotRestoredMessage, StatewrightCaption);
        return;
    }
    if (DiagramNode* node = FindDiagramNode(link)) {
        node->text = record.transitionValue;
    }
    std::array<ole::Variant, 1> value{ole::Variant::String(record.transitionValue)};
    Call(*link, "SetTransitionValueFromApp", value);
    if (route) {
        // Only the segments and the rectangle come from the route; the link keeps the sides that
        // it received when it was created.
        link->m_pSegmentList->Segments() = std::move(route->segments);
        link->m_rect = route->rect;
    }
    UpdateConnectorList(*link);
    m_pUndoStore->Redirect(record.item, link);
}

// Puts the box back at oldRect and reroutes its links. If the box has links, it then pops the
// newest move snapshot and restores each captured link from it. The scroll position from the
// record is applied last, so it wins over the snapshot's position.
void DiagramEditor::UndoBoxMove(const UndoRecord& record) {
    CStatewrightCntrItem& box = *record.item;
    box.m_rect = record.oldRect;
    RerouteLinksOfBox(box);
    if (!box.m_enteringLinks.empty() || !box.m_leavingLinks.empty()) {
        std::deque<MoveSnapshot>& moves = m_pUndoStore->moves;
        if (moves.empty()) {
            return;
        }
        MoveSnapshot move = std::move(moves.back());
        moves.pop_back();
        m_bUndoRunning = 1;
        RestoreScrollPosition(move.scrollH, move.scrollV);
        m_bUndoRunning = 0;
        // Works from the back of links; the loop stops at count or when links runs out, whichever
        // comes first.
        for (std::size_t i = 0; i < move.count && !move.links.empty(); ++i) {
            LinkSnapshot& snap = move.links.back();
            CStatewrightCntrItem& link = *snap.link;
            link.m_rect = snap.rect;
            link.m_pSegmentList->Segments() = std::move(snap.segments);
            // Built after the segments are replaced, so the side computations see the restored
            // path; ItemRoutedLink copies the box rectangles only when they are first asked for.
            ItemRoutedLink routed(link);
            LinkSegmentList& path = *link.m_pSegmentList;
            // An empty path keeps its previous sides, because there is no first or last segment to
            // read them from.
            if (!path.Empty()) {
                links::ComputeStartSide(path.Segments().front().get(), routed);
                links::ComputeEndSide(path.Segments().back().get(), routed);
            }
            UpdateConnectorList(link);
            move.links.pop_back();
        }
        document_->SetModifiedFlag();
        window_->Invalidate();
    }
    m_bUndoRunning = 1;
    RestoreScrollPosition(record.scrollH, record.scrollV);
    m_bUndoRunning = 0;
    document_->SetModifiedFlag();
    window_->Invalidate();
}

// Replays the newest record: a created item that still exists is deleted, a deletion is undone by
// kind, a moved link gets its dragged route back, and a moved box is returned to its place. A
// record whose item no longer exists is dropped without effect, unless it is a deletion.
void DiagramEditor::UndoLastAction() {
    std::deque<UndoRecord>& records = m_pUndoStore->records;
    if (records.empty()) {
        window_->EnableUndoCommand(false);
        window_->Invalidate();
        return;
    }
    // Copied, because the record is popped only after the steps below have run.
    const UndoRecord record = records.back();
    const bool exists = std::ranges::any_of(
        document_->Items(), [&](const auto& item) { return item.get() == record.item; });
    // The scroll position is restored only when the item still exists or the record is a deletion;
    // a deleted item is expected to be absent.
    if (exists || record.action == UndoActionDelete) {
        RestoreScrollPosition(record.scrollH, record.scrollV);
    }
    if (record.action == UndoActionCreate && exists) {
        m_pCurrentItem = record.item;
        m_bUndoRunning = 1;
        DeleteSelection();
        m_bUndoRunning = 0;
    } else if (record.action == UndoActionDelete) {
        if (document::KindOfClassId(record.clsid) == document::ItemKind::Link) {
            UndoLinkDeletion(record);
        } else {
            UndoBoxDeletion(record);
        }
        document_->SetModifiedFlag();
        m_pLastCreatedItem = nullptr;
        window_->Invalidate();
    } else if (record.action == UndoActionMove && exists && record.item->IsLink()) {
        RestoreLinkRoute(*record.item);
        UpdateConnectorList(*record.item);
        document_->SetModifiedFlag();
        window_->Invalidate();
    } else if (record.action == UndoActionMove && exists) {
        UndoBoxMove(record);
    }
    // The undone action's record goes; the steps above record nothing while they run.
    if (!records.empty()) {
        records.pop_back();
    }
    // The undo command is disabled as soon as the last record is consumed, not only when an undo
    // is tried on an empty store.
    if (records.empty()) {
        window_->EnableUndoCommand(false);
    }
    window_->Invalidate();
}

}  // namespace vpx::editor
