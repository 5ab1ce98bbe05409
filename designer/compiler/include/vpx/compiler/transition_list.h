// The compiled transitions of the open diagram: one chain of triples (current state id, input
// value, next state id), rebuilt from the diagram node list at every compile and read by the
// writer of the STATE_TRANSITION rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vpx::editor {
class DiagramNodeIndex;
}

namespace vpx::compiler {

// Three nodes form one transition: the head holds the current state id, its nextMember the input
// value, and that node's nextMember the next state id. Heads are chained through nextTriple.
struct TransitionCheckNode {
    std::unique_ptr<TransitionCheckNode> nextMember;
    std::unique_ptr<TransitionCheckNode> nextTriple;
    std::int32_t value = 0;
};

// A link's transition value as a number: optional leading blanks and a sign, then the leading
// decimal digits; 0 when there are none ("07" is 7, "12ab" is 12).
std::int32_t TransitionNumber(std::string_view text);

// Rebuilds list from the process's diagram node list: one triple per link leaving each node, in
// list order. 1 when at least one link was met, else 0 (list is then empty).
int BuildTransitionList(std::unique_ptr<TransitionCheckNode>& list);
// The same, with the nodes of the links and their end boxes found through nodes, an index of
// the list as it stands.
int BuildTransitionList(std::unique_ptr<TransitionCheckNode>& list,
                        const editor::DiagramNodeIndex& nodes);

}  // namespace vpx::compiler
