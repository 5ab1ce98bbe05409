#include "vpx/editor/diagram_node.h"

#include <algorithm>

namespace vpx::editor {

DiagramNodes& DiagramNodeList() {
    static DiagramNodes list;
    return list;
}

DiagramNode& AppendDiagramNode(std::unique_ptr<DiagramNode> node) {
    DiagramNodeList().push_back(std::move(node));
    return *DiagramNodeList().back();
}

void ClearDiagramNodeList() {
    DiagramNodeList().clear();
}

DiagramNode* FindDiagramNode(const CStatewrightCntrItem* item) {
    for (const auto& node : DiagramNodeList()) {
        if (node->item == item) {
            return node.get();
        }
    }
    return nullptr;
}

DiagramNodes RemoveDiagramNodesOf(const CStatewrightCntrItem* item) {
    DiagramNodes removed;
    if (item == nullptr) {
        return removed;
    }
    DiagramNodes& list = DiagramNodeList();
    for (auto& node : list) {
        if (node->item == item) {
            removed.push_back(std::move(node));
        }
    }
    std::erase(list, nullptr);
    return removed;
}

void AddSuccessorBox(const CStatewrightCntrItem* startBox, CStatewrightCntrItem* endBox) {
    for (const auto& node : DiagramNodeList()) {
        if (node->item == startBox) {
            node->successorBoxes.push_back(endBox);
        }
    }
}

}  // namespace vpx::editor
