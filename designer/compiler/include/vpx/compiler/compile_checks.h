// The compile command: the checks of the open diagram, in a fixed order, and the replacement of
// the application's compiled rows once all of them have passed. The first check that fails stops
// the compile with its own output lines or message box; nothing in the configuration database
// changes before every check has passed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vpx/compiler/compiled_writer.h"
#include "vpx/compiler/transition_list.h"
#include "vpx/editor/diagram_node.h"

namespace vpx::compiler {

// Set to 1 by CheckEmptyStates when the last link without a value (in list order) joins two
// unlabelled boxes; read and reset by CompileApplication.
extern int UndefinedTransitionFlag;

// What the compile keeps in the view between compiles, and how it repaints it.
struct CompileViewState {
    std::unique_ptr<TransitionCheckNode> transitions;
    int appId = 0;
    std::function<void()> repaint;
};

// The checks of the diagram model as it stands when they are made: they find the nodes of items
// through an index of the node list built once, so that a check costs no more than a walk of the
// diagram. The model must not change while they run.
class CompileChecks {
  public:
    CompileChecks(document::CStatewrightDoc& doc, BoxAnswers& answers, CompileOutput& output)
        : doc_(doc), answers_(answers), output_(output) {}

    const editor::DiagramNodeIndex& Nodes() const { return nodes_; }
    // Whether the item's node is of this kind ("Message Box", "Query Box", "ArrowLink").
    bool IsKind(const document::CStatewrightCntrItem& item, const char* kind) const;

    // 1 when no box is empty and every link has a value, else 0 (with output lines).
    int CheckEmptyStates();
    // 1 when some node is the initial state (state id 0).
    int HasInitialState() const;
    // 1 when some Query Box has not been tested (with output lines), else 0.
    int CheckUntestedQueryBoxes();
    // 1 when no box has two leaving links with the same value (exactly, with case).
    int CheckDuplicateTransitions();
    // 1 on the first duplicate among values (with its message box), else 0.
    int FindDuplicateTransition(const std::vector<std::string>& values,
                                document::CStatewrightCntrItem& box);
    // 1 when every session variable of the Query Box's query is stored by each Query Box that
    // leads into it and no Message Box leads into it, else 0 (with output lines).
    int CheckSessionVariables(document::CStatewrightCntrItem& queryBox);
    // 1 when no box has two leaving links whose values are equal as numbers.
    int CheckDuplicateInputValues();

  private:
    // A box's kind as its node records it; "" for an item without a node.
    std::string KindOf(const document::CStatewrightCntrItem* item) const;
    // The values of the links leaving box, in the order of its node's list.
    std::vector<std::string> LeavingValues(const document::CStatewrightCntrItem& box) const;

    document::CStatewrightDoc& doc_;
    BoxAnswers& answers_;
    CompileOutput& output_;
    const editor::DiagramNodeIndex nodes_;
};

// The whole compile command of the open document.
void CompileApplication(document::CStatewrightDoc& doc, BoxAnswers& answers, CompileOutput& output,
                        CompileViewState& view);

}  // namespace vpx::compiler
