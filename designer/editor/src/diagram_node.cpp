/*
 * Keeps one process-wide list of diagram nodes, each tied to a container item, with linear lookups
 * over it. DiagramNodeIndex takes a snapshot of the list as a map from item to a chain of
 * positions, so repeated lookups and successor updates avoid rescanning. Nodes appended through
 * the index go into both the list and the index, but nodes added or removed through the free
 * functions after the index is built are not seen by it. Several nodes may share one item, and
 * lookups return the first.
 */
#include "vpx/editor/diagram_node.h"

#include <algorithm>

namespace vpx::editor {

// A function-local static list, owned here and shared by every function in this file.
DiagramNodes& DiagramNodeList() {
    static DiagramNodes list;
    return list;
}

// The list holds unique_ptrs, so the returned reference stays valid when the vector reallocates,
// until the node is removed or the list cleared.
DiagramNode& AppendDiagramNode(std::unique_ptr<DiagramNode> node) {
    DiagramNodeList().push_back(std::move(node));
    return *DiagramNodeList().back();
}

void ClearDiagramNodeList() {
    DiagramNodeList().clear();
}

// A linear scan that returns the first node whose item matches, or null.
DiagramNode* FindDiagramNode(const CStatewrightCntrItem* item) {
    for (const auto& node : DiagramNodeList()) {
        if (node->item == item) {
            return node.get();
        }
    }
    return nullptr;
}

// Matching nodes are moved out, which leaves nulls in their places, and one erase then drops the
// nulls while keeping the others in order. A null item returns an empty result without touching
// the list.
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

// Appends endBox to every node of startBox, not only to the first.
void AddSuccessorBox(const CStatewrightCntrItem* startBox, CStatewrightCntrItem* endBox) {
    for (const auto& node : DiagramNodeList()) {
        if (node->item == startBox) {
            node->successorBoxes.push_back(endBox);
        }
    }
}

DiagramNodeIndex::DiagramNodeIndex() {
    items_.reserve(DiagramNodeList().size());
    nodes_.reserve(DiagramNodeList().size());
    next_.reserve(DiagramNodeList().size());
    for (const auto& node : DiagramNodeList()) {
        Index(*node);
    }
}

// The first node of an item creates an entry {place, place}; each later one is linked from the
// previous last through next_, and npos ends the chain. For example, nodes at 2 and 5 give the
// entry {2, 5}, next_[2] = 5 and next_[5] = npos.
void DiagramNodeIndex::Index(DiagramNode& node) {
    const std::size_t place = nodes_.size();
    nodes_.push_back(&node);
    next_.push_back(std::string::npos);
    auto [entry, added] = items_.try_emplace(node.item, Nodes{place, place});
    if (!added) {
        next_[entry->second.last] = place;
        entry->second.last = place;
    }
}

// Returns the first node of the chain, matching what FindDiagramNode would return for a list that
// has not changed since indexing.
DiagramNode* DiagramNodeIndex::Find(const CStatewrightCntrItem* item) const {
    const auto entry = items_.find(item);
    return entry != items_.end() ? nodes_[entry->second.first] : nullptr;
}

void DiagramNodeIndex::AddSuccessorBox(const CStatewrightCntrItem* startBox,
                                       CStatewrightCntrItem* endBox) const {
    const auto entry = items_.find(startBox);
    if (entry == items_.end()) {
        return;
    }
    // Walks the item's chain from its first position, so every node of startBox gets endBox, in
    // list order.
    for (std::size_t place = entry->second.first; place != std::string::npos;
         place = next_[place]) {
        nodes_[place]->successorBoxes.push_back(endBox);
    }
}

// Adds to the shared list first and then indexes the node, so the index stays in step with the
// list.
DiagramNode& DiagramNodeIndex::Append(std::unique_ptr<DiagramNode> node) {
    DiagramNode& added = AppendDiagramNode(std::move(node));
    Index(added);
    return added;
}

}  // namespace vpx::editor
