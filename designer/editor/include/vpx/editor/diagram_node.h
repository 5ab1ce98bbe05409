// The flat model of the state diagram beside the document's items: one DiagramNode per box and
// per link, in one process-wide list in the order of creation. The compiler reads the diagram
// through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vpx::document {
class CStatewrightCntrItem;
}

namespace vpx::editor {

using document::CStatewrightCntrItem;

inline constexpr const char* MessageBoxKind = "Message Box";
inline constexpr const char* QueryBoxKind = "Query Box";
inline constexpr const char* ArrowLinkKind = "ArrowLink";

// One box or link. The lists and pointers refer to items of the document; the node owns none
// of them.
class DiagramNode {
  public:
    DiagramNode() = default;
    explicit DiagramNode(CStatewrightCntrItem* anItem) : item(anItem) {}

    // The query of a Query Box node (the context menu greys "&Test Query" when it is empty).
    std::string GetQuery() const { return query; }

    std::vector<CStatewrightCntrItem*> leavingLinks;  // box: links leaving it, in order made
    CStatewrightCntrItem* item = nullptr;
    CStatewrightCntrItem* endBox = nullptr;    // link: the box at the arrow head
    CStatewrightCntrItem* startBox = nullptr;  // link: the box it leaves
    // box: the end box of every link made from it, one entry per link.
    std::vector<CStatewrightCntrItem*> successorBoxes;
    std::int32_t stateId = 0;  // 0 marks the initial state
    std::string kind;
    std::string text;  // link: transition value; Message Box: message text
    std::string query;
    std::string navigationMessage;
    std::string resultFormat;
    std::string label;
};

using DiagramNodes = std::vector<std::unique_ptr<DiagramNode>>;

// The process's node list; it owns its nodes.
DiagramNodes& DiagramNodeList();

// Appends node and returns it.
DiagramNode& AppendDiagramNode(std::unique_ptr<DiagramNode> node);

// Deletes every node (DiagramEditor::ReleaseDiagramModel does this for the open document).
void ClearDiagramNodeList();

// The first node whose item is item, or null.
DiagramNode* FindDiagramNode(const CStatewrightCntrItem* item);

// Takes every node of item out of the list and hands them to the caller, who decides when they
// die (the item's deletion may still read them). Nothing for a null item.
DiagramNodes RemoveDiagramNodesOf(const CStatewrightCntrItem* item);

// Appends endBox to the successor boxes of every node whose item is startBox.
void AddSuccessorBox(const CStatewrightCntrItem* startBox, CStatewrightCntrItem* endBox);

// The node list looked up by item without a walk of the list, for work that looks up many items
// at a time (a compile, the model's rebuild): built once from the list as it stands, it answers
// as the list's own lookups do for as long as the list changes only by the nodes appended
// through Append.
class DiagramNodeIndex {
  public:
    DiagramNodeIndex();

    // FindDiagramNode's answer: the first node whose item is item, or null.
    DiagramNode* Find(const CStatewrightCntrItem* item) const;
    // AddSuccessorBox's work.
    void AddSuccessorBox(const CStatewrightCntrItem* startBox, CStatewrightCntrItem* endBox) const;
    // AppendDiagramNode's work, with the node indexed.
    DiagramNode& Append(std::unique_ptr<DiagramNode> node);

  private:
    void Index(DiagramNode& node);

    struct Nodes {
        std::size_t first;  // places in nodes_ of the item's first and last node
        std::size_t last;
    };
    std::unordered_map<const CStatewrightCntrItem*, Nodes> items_;
    std::vector<DiagramNode*> nodes_;  // in list order
    std::vector<std::size_t> next_;    // the place of the item's next node; npos after its last
};

}  // namespace vpx::editor
