// The diagram model kept beside the items: nodes of new boxes, texts read from the controls,
// the initial state, and the rebuild of the whole model when a document is opened.
#include <array>

#include "item_routed_link.h"
#include "vpx/editor/box_locator.h"
#include "vpx/editor/diagram_editor.h"
#include "vpx/links/link_routing.h"

namespace vpx::editor {

DiagramNode& DiagramEditor::AddBoxNode(CStatewrightCntrItem& item, DiagramNodeIndex* nodes) {
    ++m_nNodeCount;
    auto node = std::make_unique<DiagramNode>(&item);
    node->stateId = m_nNodeCount;
    node->kind = item.Kind() == document::ItemKind::MessageBox ? MessageBoxKind : QueryBoxKind;
    return nodes != nullptr ? nodes->Append(std::move(node)) : AppendDiagramNode(std::move(node));
}

DiagramNodes DiagramEditor::RemoveDiagramNode() {
    return RemoveDiagramNodesOf(m_pCurrentItem);
}

void DiagramEditor::RefreshNodeTexts(CStatewrightCntrItem& item) {
    RefreshNodeTexts(item, FindDiagramNode(&item));
}

void DiagramEditor::RefreshNodeTexts(CStatewrightCntrItem& item, DiagramNode* node) {
    if (node == nullptr) {
        return;
    }
    // A member the control lacks gives an empty text, never a stale answer of another call.
    auto text = [this, &item](std::string_view member) {
        return Call(item, member) ? m_varResult.Text() : std::string();
    };
    switch (item.Kind()) {
        case document::ItemKind::Link:
            node->text = text("TransitionValue");
            break;
        case document::ItemKind::MessageBox:
            node->text = text("MessageTextForDB");
            break;
        case document::ItemKind::QueryBox:
            node->query = text("QueryForDB");
            node->navigationMessage = text("NavMsgForDB");
            node->resultFormat = text("ResFormatForDB");
            break;
        case document::ItemKind::Unknown:
            return;
    }
    if (ole::Control* control = item.GetControl(); control && control->IsModified()) {
        document_->SetModifiedFlag();
    }
}

void DiagramEditor::RefreshAllNodeTexts() {
    const DiagramNodeIndex nodes;
    for (const auto& item : document_->Items()) {
        RefreshNodeTexts(*item, nodes.Find(item.get()));
    }
}

void DiagramEditor::RefreshBoxTips() {
    const DiagramNodeIndex nodes;
    for (const auto& item : document_->Items()) {
        if (!item->IsBox()) {
            continue;
        }
        item->m_strLabel = Call(*item, "Label") ? m_varResult.Text() : std::string();
        const std::string comment = Call(*item, "GetComment") ? m_varResult.Text() : "";
        window_->SetItemTip(*item, comment);
        if (DiagramNode* node = nodes.Find(item.get())) {
            node->label = item->m_strLabel;
        }
    }
}

DiagramNode* DiagramEditor::FindInitialStateNode() {
    for (const auto& node : DiagramNodeList()) {
        if (node->item != nullptr && Call(*node->item, "GetInitialState") &&
            m_varResult.Text() == "TRUE") {
            return node.get();
        }
    }
    return nullptr;
}

CStatewrightCntrItem* DiagramEditor::FindBoxAt(LinkPoint p,
                                               const CStatewrightCntrItem* excluded) const {
    return BoxLocator(*document_).Find(p, excluded);
}

float DiagramEditor::GetLinkControlVersion(CStatewrightCntrItem& link) {
    ole::Variant inner;
    inner.SetTypeTag(ole::VtVariant);
    std::array<ole::Variant, 1> args{ole::Variant::RefTo(&inner)};
    Call(link, "GetVerInfo", args);
    return inner.r4();
}

void DiagramEditor::AddLinkNode(CStatewrightCntrItem& link) {
    DiagramNodeIndex nodes;
    AddLinkNode(link, BoxLocator(*document_), nodes);
}

void DiagramEditor::AddLinkNode(CStatewrightCntrItem& link, const BoxLocator& boxes,
                                DiagramNodeIndex& nodes) {
    const ole::Rect& r = link.m_rect;
    if (link.m_bSelfLoop != 0) {
        m_pLinkStartBox = m_pLinkEndBox = boxes.Find({r.right, r.bottom}, &link);
    } else if (m_fLinkVersion == 2.0F) {
        m_pLinkStartBox = boxes.Find({r.left, r.top}, &link);
        m_pLinkEndBox = boxes.Find({r.right, r.bottom}, &link);
    } else {
        m_pLinkStartBox = boxes.Find({link.m_ptStartCentre.x, link.m_ptStartCentre.y}, &link);
        m_pLinkEndBox = boxes.Find({link.m_ptEndCentre.x, link.m_ptEndCentre.y}, &link);
    }
    if (m_pLinkStartBox == nullptr || m_pLinkEndBox == nullptr) {
        // A link whose ends lie in no box joins nothing: it gets no node and no wiring.
        return;
    }
    WireLink(link, *m_pLinkStartBox, *m_pLinkEndBox);
    nodes.AddSuccessorBox(m_pLinkStartBox, m_pLinkEndBox);
    AppendLinkNode(link, &nodes);
}

void DiagramEditor::ReattachLinkControl(CStatewrightCntrItem& link) {
    if (link.m_bSelfLoop != 0) {
        return;
    }
    ItemRoutedLink routed(link);
    BuildNewLinkRoute(routed);
    CallWithPointer(link, "SetParent", m_pLinkStartBox);
    CallWithPointer(link, "AssignHeadBox", m_pLinkEndBox);
    document_->SetModifiedFlag();
    CallWithPointer(link, "SetThis", &link);
    UpdateConnectorList(link);
    document_->SetModifiedFlag();
}

namespace {

bool IsSide(int32_t side) {
    return side >= kSideBottom && side <= kSideLeft;
}

// A side code outside 1-4 from a stored link would route as another code with its segments
// labelled wrong (sides 0 and 12 make code 12): such a side is read from the path instead, and
// is the bottom, the side of a new link, when the path does not tell.
void NormaliseStoredSides(links::RoutedLink& link) {
    const LinkSegmentList& path = link.Path();
    if (!IsSide(link.StartSide()) && !path.Empty()) {
        links::ComputeStartSide(path.Segments().front().get(), link);
    }
    if (!IsSide(link.EndSide()) && !path.Empty()) {
        links::ComputeEndSide(path.Segments().back().get(), link);
    }
    if (!IsSide(link.StartSide())) {
        link.SetStartSide(kSideBottom);
    }
    if (!IsSide(link.EndSide())) {
        link.SetEndSide(kSideBottom);
    }
}

}  // namespace

void DiagramEditor::RebuildLink(CStatewrightCntrItem& link, const BoxLocator& boxes,
                                DiagramNodeIndex& nodes) {
    const float version = m_fLinkVersion = GetLinkControlVersion(link);
    AddLinkNode(link, boxes, nodes);
    if (link.m_pStartBox == nullptr) {
        return;  // not joined to two boxes: nothing to bind
    }
    ItemRoutedLink routed(link);
    LinkSegmentList& path = *link.m_pSegmentList;
    if (version == 2.0F) {
        ReattachLinkControl(link);
        if (link.m_bSelfLoop == 0 && !path.Empty()) {
            links::ComputeStartSide(path.Segments().front().get(), routed);
            links::ComputeEndSide(path.Segments().back().get(), routed);
            UpdateConnectorList(link);
        }
        return;
    }
    if (version != 3.1F && version != 3.0F) {
        return;  // a version this designer does not know: the stored path stays as it is
    }
    ole::Variant inner;
    inner.SetTypeTag(ole::VtByRefVariant);
    std::array<ole::Variant, 1> args{ole::Variant::RefTo(&inner)};
    Call(link, "ReturnList", args);
    if (const auto* source = static_cast<const LinkSegmentList*>(inner.address())) {
        links::CopyRouteSegments(path, *source);
    }
    if (version == 3.1F) {
        if (Call(link, "ReturnStartPoint")) {
            routed.SetStartSide(m_varResult.i2());
        }
        if (Call(link, "ReturnEndPoint")) {
            routed.SetEndSide(m_varResult.i2());
        }
        if (link.m_bSelfLoop == 0) {
            NormaliseStoredSides(routed);
        }
    } else if (!path.Empty()) {
        links::ComputeStartSide(path.Segments().front().get(), routed);
        links::ComputeEndSide(path.Segments().back().get(), routed);
    }
    if (link.m_bSelfLoop != 0) {
        // A self loop has no sides, whatever it was saved with.
        routed.SetStartSide(0);
        routed.SetEndSide(0);
    }
    CallWithPointer(link, "RefreshListElements", &path.Segments());
    Call(link, "DeleteList");
    UpdateConnectorList(link);
}

void DiagramEditor::ReleaseDiagramModel() {
    // Steps that the items did not follow were the shown items' only, which go with the model.
    m_ptShownOffset = {};
    m_ptPagedPoints = {};
    m_pCurrentItem = nullptr;
    m_nNodeCount = 0;
    ResetEditorState();
    ClearDiagramNodeList();
}

void DiagramEditor::RebuildDiagramModel() {
    ReleaseDiagramModel();
    // The boxes keep their rectangles while the links are bound to them.
    const BoxLocator boxes(*document_);
    DiagramNodeIndex nodes;
    for (const auto& item : document_->Items()) {
        if (item->IsBox()) {
            AddBoxNode(*item, &nodes);
        } else if (item->IsLink()) {
            RebuildLink(*item, boxes, nodes);
        }
    }
    RefreshAllNodeTexts();
    RefreshBoxTips();
    if (DiagramNode* initial = FindInitialStateNode()) {
        initial->stateId = 0;
    }
    window_->Invalidate();
    document_->SetModifiedFlag(false);
}

}  // namespace vpx::editor
