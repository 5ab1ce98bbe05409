/*
 * Flattens the diagram's arrows into a singly linked list of triples (from state, transition
 * number, to state). There is one triple per leaving link, in the order of DiagramNodeList and
 * then of each box's leavingLinks. TransitionNumber turns a link's text into the middle value.
 */
#include "vpx/compiler/transition_list.h"

#include <cctype>
#include <limits>

#include "vpx/editor/diagram_node.h"

namespace vpx::compiler {

// Skips leading whitespace, takes an optional sign and then digits, and ignores whatever follows;
// no digits gives 0. Examples: " -12x" gives -12, "99999999999" gives 2147483647, and
// "-99999999999" gives -2147483648.
std::int32_t TransitionNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t number = 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        // Saturate rather than overflow on absurdly long values.
        number = std::min(number * 10 + (text[i] - '0'), limit + 1);
    }
    // The magnitude is capped at limit + 1, so negating it reaches the int32 minimum without
    // overflow.
    if (negative) {
        return static_cast<std::int32_t>(-number);
    }
    return static_cast<std::int32_t>(std::min(number, limit));
}

// Same as the two-argument form with a default-constructed DiagramNodeIndex.
int BuildTransitionList(std::unique_ptr<TransitionCheckNode>& list) {
    return BuildTransitionList(list, editor::DiagramNodeIndex());
}

// Returns 1 when at least one link was seen, else 0 with the list empty. A link whose node is not
// found gets number 0, and a missing end box gets to-state 0, the same value as a real state 0.
int BuildTransitionList(std::unique_ptr<TransitionCheckNode>& list,
                        const editor::DiagramNodeIndex& nodes) {
    // Cleared first so that a previous list is released even when the diagram has no links.
    list.reset();
    TransitionCheckNode* last = nullptr;
    int met = 0;
    for (const auto& node : editor::DiagramNodeList()) {
        for (const document::CStatewrightCntrItem* link : node->leavingLinks) {
            const editor::DiagramNode* linkNode = nodes.Find(link);
            const editor::DiagramNode* endNode =
                linkNode != nullptr ? nodes.Find(linkNode->endBox) : nullptr;
            auto head = std::make_unique<TransitionCheckNode>();
            head->value = node->stateId;
            head->nextMember = std::make_unique<TransitionCheckNode>();
            head->nextMember->value = linkNode != nullptr ? TransitionNumber(linkNode->text) : 0;
            head->nextMember->nextMember = std::make_unique<TransitionCheckNode>();
            head->nextMember->nextMember->value = endNode != nullptr ? endNode->stateId : 0;
            // Taken before the move, because head is empty afterwards.
            TransitionCheckNode* added = head.get();
            (last == nullptr ? list : last->nextTriple) = std::move(head);
            last = added;
            met = 1;
        }
    }
    return met;
}

}  // namespace vpx::compiler
