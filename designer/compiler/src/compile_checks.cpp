/*
 * Runs the compile's checks over the open diagram and, when all pass, hands the document to
 * WriteCompiledApplication. CompileChecks looks each box up in its node index to learn its kind,
 * label, query and leaving links. It reports each fault either as a line in the output pane or as
 * a dialog of its own. CompileApplication calls the checks in a fixed order and stops at the first
 * that fails. Midway it rebuilds the transition list into the view state, and the written
 * application's id lands there too.
 */
#include "vpx/compiler/compile_checks.h"

#include "vpx/compiler/compiled_rows.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"
#include "vpx/document/show.h"

namespace vpx::compiler {

// Set by CheckEmptyStates when a link with no value has no labelled box at either end, and cleared
// by CompileApplication once it has shown the undefined-transitions dialog. It is reset at each
// valueless link, so after the walk it tells of the last one met.
int UndefinedTransitionFlag = 0;

namespace {

// Opens and closes a session variable's name inside a box's query: "^|^id^|^" names the variable
// id.
constexpr const char* Marker = "^|^";

// Message Boxes need text; Query Boxes need all three of query, navigation message and result
// format; arrow links and any other kind never count as empty here.
bool IsEmptyBox(const editor::DiagramNode& node) {
    if (node.kind == editor::MessageBoxKind) {
        return node.text.empty();
    }
    if (node.kind == editor::QueryBoxKind) {
        return node.query.empty() || node.navigationMessage.empty() || node.resultFormat.empty();
    }
    return false;
}

}  // namespace

// The kind recorded in the node index for item; an empty string when the index holds no node for
// it, which matches none of the kind constants.
std::string CompileChecks::KindOf(const document::CStatewrightCntrItem* item) const {
    const editor::DiagramNode* node = nodes_.Find(item);
    return node != nullptr ? node->kind : std::string();
}

bool CompileChecks::IsKind(const document::CStatewrightCntrItem& item, const char* kind) const {
    return KindOf(&item) == kind;
}

// One value per link leaving box, in the node's order, each the link node's text. A link the index
// cannot find gives an empty value, and a box not in the index gives no values at all.
std::vector<std::string> CompileChecks::LeavingValues(
    const document::CStatewrightCntrItem& box) const {
    std::vector<std::string> values;
    if (const editor::DiagramNode* node = nodes_.Find(&box); node != nullptr) {
        for (const document::CStatewrightCntrItem* link : node->leavingLinks) {
            const editor::DiagramNode* linkNode = nodes_.Find(link);
            values.push_back(linkNode != nullptr ? linkNode->text : std::string());
        }
    }
    return values;
}

// Walks the whole diagram node list without stopping, so every empty box and every valueless link
// is reported; returns 1 only when none is found.
int CompileChecks::CheckEmptyStates() {
    int result = 1;
    for (const auto& node : editor::DiagramNodeList()) {
        if (IsEmptyBox(*node)) {
            output_.Append(node->label.empty()
                               ? "Error: Unable to compile. An unlabelled " + node->kind +
                                     " is empty.\r\n"
                               : "Error: Unable to compile. The " + node->kind + " labelled '" +
                                     node->label + "' is empty.\r\n");
            result = 0;
        } else if (node->kind == editor::ArrowLinkKind && node->text.empty()) {
            // End labels come from the hosted controls, not from the node list, and a missing end
            // gives an empty label, which selects among the messages below.
            const std::string endLabel = node->endBox ? answers_.Label(*node->endBox) : "";
            const std::string startLabel = node->startBox ? answers_.Label(*node->startBox) : "";
            const std::string endKind = KindOf(node->endBox);
            const std::string startKind = KindOf(node->startBox);
            UndefinedTransitionFlag = 0;
            if (!startLabel.empty() && !endLabel.empty()) {
                output_.Append("Error: The link from " + startKind + " labelled '" + startLabel +
                               "' to " + endKind + " labelled '" + endLabel +
                               "' has not been assigned a transition value.\r\n");
            } else if (!startLabel.empty()) {
                output_.Append("Error: Unable to compile. The link(s) emerging from " + startKind +
                               " labelled '" + startLabel +
                               "' has not been assigned a transition value.\r\n");
            } else if (!endLabel.empty()) {
                output_.Append("Error: Unable to compile. The link(s) to " + endKind +
                               " labelled '" + endLabel +
                               "' has not been assigned a transition value.\r\n");
            } else {
                // With no label at either end no line is written, and CompileApplication then
                // shows one dialog instead of the output pane.
                UndefinedTransitionFlag = 1;
            }
            result = 0;
        }
    }
    return result;
}

// A state id of 0 on any node that is not a link marks the initial state.
int CompileChecks::HasInitialState() const {
    for (const auto& node : editor::DiagramNodeList()) {
        if (node->stateId == 0 && node->kind != editor::ArrowLinkKind) {
            return 1;
        }
    }
    return 0;
}

// Returns 1, not 0, on failure: 1 when at least one Query Box reports it is untested. Each such
// box appends its own line; whether the box is named depends on the node's label, while the line
// itself prints the item's label.
int CompileChecks::CheckUntestedQueryBoxes() {
    int result = 0;
    for (const auto& item : doc_.Items()) {
        if (!IsKind(*item, editor::QueryBoxKind) || answers_.IsTested(*item)) {
            continue;
        }
        const editor::DiagramNode* node = nodes_.Find(item.get());
        output_.Append(node != nullptr && !node->label.empty()
                           ? "Error: The Query Box labelled '" + item->m_strLabel +
                                 "' has not been tested.\r\n"
                           : "Error: Unable to compile. Some unlabelled Query Boxes have not "
                             "been tested.\r\n");
        result = 1;
    }
    return result;
}

// Compares the values as text and stops each loop at the first empty value, so values after an
// empty one are never compared: for {"1", "", "1"} no duplicate is found. At the first equal pair
// it shows one dialog and returns 1.
int CompileChecks::FindDuplicateTransition(const std::vector<std::string>& values,
                                           document::CStatewrightCntrItem& box) {
    for (std::size_t i = 0; i < values.size() && !values[i].empty(); ++i) {
        for (std::size_t j = i + 1; j < values.size() && !values[j].empty(); ++j) {
            if (values[i] == values[j]) {
                const editor::DiagramNode* node = nodes_.Find(&box);
                const std::string label = node != nullptr ? node->label : std::string();
                document::Show(label.empty() ? "Some state(s) have duplicate transitions."
                                   : "The links emerging from " + KindOf(&box) + " labelled: " +
                                         label + " have duplicate transition values.");
                return 1;
            }
        }
    }
    return 0;
}

// Only Message and Query Boxes are checked; returns 0 at the first box with a duplicate, whose
// dialog FindDuplicateTransition has already shown.
int CompileChecks::CheckDuplicateTransitions() {
    for (const auto& item : doc_.Items()) {
        if (!IsKind(*item, editor::MessageBoxKind) && !IsKind(*item, editor::QueryBoxKind)) {
            continue;
        }
        // Every value is compared: a box with more than a hundred links is checked in full.
        if (FindDuplicateTransition(LeavingValues(*item), *item) == 1) {
            return 0;
        }
    }
    return 1;
}

// Compares the numbers that TransitionNumber reads, not the text, so "7" and "07" clash, as do any
// two values without leading digits, both of which read as 0. Every item but an arrow link is
// checked, and the first clash shows one dialog and returns 0.
int CompileChecks::CheckDuplicateInputValues() {
    for (const auto& item : doc_.Items()) {
        if (IsKind(*item, editor::ArrowLinkKind)) {
            continue;
        }
        const std::vector<std::string> values = LeavingValues(*item);
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (std::size_t j = i + 1; j < values.size(); ++j) {
                if (TransitionNumber(values[i]) == TransitionNumber(values[j])) {
                    document::Show(
                        "Unable to compile application. Found a state(s) with duplicate "
                        "transitions.");
                    return 0;
                }
            }
        }
    }
    return 1;
}

// Faults are counted over every entering link for every variable in the query; returns 1 only when
// none was counted. Using a variable in a box that a Message Box leads into is itself a fault.
int CompileChecks::CheckSessionVariables(document::CStatewrightCntrItem& queryBox) {
    const editor::DiagramNode* node = nodes_.Find(&queryBox);
    const std::string query = node != nullptr ? node->query : std::string();
    const std::string& label = queryBox.m_strLabel;
    std::size_t s = 0;
    int defined = 0;
    int faults = 0;
    std::string name;
    // Loops while a marker follows s; s is then set to the closing marker's last character, so the
    // next search starts past it. For "a ^|^id^|^", p is 2, c is 7, the name is "id" and s becomes
    // 9, after which no further marker is found.
    while (query.find(Marker, s + 1) != std::string::npos) {
        const std::size_t p = query.find(Marker, s);
        const std::size_t c = query.find(Marker, p + 3);
        // An opening marker without a closing one ends the scan with no fault.
        if (c == std::string::npos) {
            break;
        }
        s = c + 2;
        // Only a space-free span is taken as a variable name; a span holding a space sets no new
        // name and checks no links.
        if (query.substr(p, c + 2 - p).find(' ') == std::string::npos) {
            name = query.substr(p + 3, c - p - 3);
            for (document::CStatewrightCntrItem* link : queryBox.m_enteringLinks) {
                const editor::DiagramNode* linkNode = nodes_.Find(link);
                // The start box is taken from the link's node when the link is indexed, else from
                // the link item itself; a link with no start box is passed over.
                document::CStatewrightCntrItem* start =
                    linkNode != nullptr ? linkNode->startBox : link->m_pStartBox;
                if (start == nullptr) {
                    continue;
                }
                if (IsKind(*start, editor::MessageBoxKind)) {
                    output_.Append("Error: The Query Box labelled " + label +
                                   " can not have a transition from a Message Box as it is using "
                                   "session variables.\r\n");
                    ++faults;
                } else if (answers_.IsUniqueIdDefined(*start, name)) {
                    defined = 1;
                } else {
                    output_.Append("Error: The session variable '" + name +
                                   "' used in Query Box labelled '" + label +
                                   "' is not defined in Query Box labelled '" + start->m_strLabel +
                                   "'.\r\n");
                    ++faults;
                }
            }
        }
        // Runs after each marker pair. When no start box has defined a variable yet and no fault
        // was counted, for example in a Query Box with no entering links, the variable is reported
        // and the check ends at once. defined is never reset between variables.
        if (defined == 0 && faults == 0) {
            output_.Append("Error: The session variable '" + name +
                           "' used in Query Box labelled '" + label +
                           "' is not defined in all or some of the Query Boxes transitioning "
                           "into '" +
                           label + "'.\r\n");
            return 0;
        }
    }
    return faults == 0 ? 1 : 0;
}

// Each failing check below ends the compile. Checks that wrote lines to the output pane end by
// showing it; the others have already shown a dialog of their own.
void CompileApplication(document::CStatewrightDoc& doc, BoxAnswers& answers, CompileOutput& output,
                        CompileViewState& view) {
    output.Close();
    output.Append("Compiling ... \r\n");
    if (doc.Items().empty()) {
        output.Append("Error: Cannot compile an empty application.\r\n");
        output.Show();
        return;
    }
    doc.m_bStored = 0;
    CompileChecks checks(doc, answers, output);
    if (checks.CheckEmptyStates() == 0) {
        if (UndefinedTransitionFlag == 1) {
            document::Show("Unable to compile. Found undefined transitions.");
            UndefinedTransitionFlag = 0;
        } else {
            output.Show();
        }
        return;
    }
    if (checks.HasInitialState() == 0) {
        document::Show("Unable to compile. No initial state found.");
        return;
    }
    if (checks.CheckUntestedQueryBoxes() == 1) {
        output.Show();
        return;
    }
    // Rebuilt from the current node list through the checks' own index; 0 means no link was met at
    // all.
    if (BuildTransitionList(view.transitions, checks.Nodes()) == 0) {
        document::Show("Unable to compile. Found state(s) without to/from transitions.");
        return;
    }
    if (checks.CheckDuplicateTransitions() == 0) {
        return;
    }
    // A modified document stops the compile only after the structural checks, and the view is
    // repainted first when the caller supplied a repaint callback.
    if (doc.IsModified()) {
        if (view.repaint) {
            view.repaint();
        }
        document::Show("Please save application before trying to compile it.");
        return;
    }
    int passed = 1;
    // Every Query Box is checked even after one fails, so the pane collects all the
    // session-variable errors of this compile at once.
    for (const auto& item : doc.Items()) {
        if (checks.IsKind(*item, editor::QueryBoxKind) &&
            checks.CheckSessionVariables(*item) == 0) {
            passed = 0;
        }
    }
    if (passed == 0) {
        output.Show();
        return;
    }
    if (checks.CheckDuplicateInputValues() == 0) {
        return;
    }
    const WriteResult written =
        WriteCompiledApplication(doc, answers, view.transitions.get(), view.appId);
    if (written == AppNotRegistered) {
        return;  // its message says it all: there is no previous compile to keep
    }
    // WriteCompiledApplication has already shown the failure's cause; this line adds to the pane
    // that the earlier compile's rows were kept.
    if (written == WriteFailed) {
        output.Append("Error: Application '" + document::CurrentAppName +
                      "' was not compiled; its previous compile stays in place.\r\n");
        output.Show();
        return;
    }
    output.Append("Application '" + document::CurrentAppName + "' compiled successfully.\r\n");
    output.Show();
}

}  // namespace vpx::compiler
