// The rules of the diagram view's three small dialogs, without their windows: a link's
// transition value, a box's label, keyword and comment, and whether the connector hint shows.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "vpx/editor/diagram_editor.h"

namespace vpx::editor {

inline constexpr const char* DuplicateTransitionMessage =
    "Cannot duplicate transitions from this state. Please specify some other transition value.";
inline constexpr const char* DuplicateKeywordMessage =
    "The keyword you have entered has already been assigned to a state. Please enter a unique "
    "keyword.";
inline constexpr const char* StateKeywordLabel = "State Keyword";
inline constexpr const char* PopupValue = "Popup";
inline constexpr std::size_t TransitionTableSize = 100;
inline constexpr std::size_t TransitionValueMaxLength = 2;

// True when a non-empty entry of values[0..count] appears again later in it (case-sensitive);
// empty values never collide. count is clamped to the table.
bool HasDuplicateValues(std::span<const std::string> values, std::size_t count);

// What the Transition Condition dialog works on.
struct TransitionEdit {
    CStatewrightCntrItem* link = nullptr;
    std::string oldValue;  // the link's value when the dialog opened
    std::string value;     // starts empty
};

// The dialog's start: the link's current value becomes the old value.
TransitionEdit BeginTransitionEdit(DiagramEditor& editor, CStatewrightCntrItem& link);

// The dialog's OK. False (message shown, node back to the old value) when another link leaving
// the same state already has the value; the dialog then stays open. True once the control has
// the value.
bool ApplyTransitionValue(DiagramEditor& editor, TransitionEdit& edit);

// The Properties dialog's fields.
struct StateProperties {
    std::string comment;
    std::string label;
    std::string keyword;
};

// A box's comment, label and keyword ("GetCommentLabel").
StateProperties ReadCommentLabel(DiagramEditor& editor, CStatewrightCntrItem& box);

// The current box's comment, label and keyword; nullopt without a box.
std::optional<StateProperties> LoadStateProperties(DiagramEditor& editor);

// True when no other box of the document has keyword (ignoring letter case); a box keeping its
// own keyword (oldKeyword) and an empty keyword always pass.
bool IsStateKeywordUnique(DiagramEditor& editor, const std::string& keyword,
                          const std::string& oldKeyword);

// The Properties dialog's OK: the keyword's character rules and uniqueness (each shows its own
// message and keeps the dialog open: false), then label, comment and keyword go to the control,
// the item and its node. The window gets the comment as the box's tooltip.
bool ApplyStateProperties(DiagramEditor& editor, EditorWindow& window,
                          const StateProperties& properties, const std::string& oldKeyword);

// Whether "Popup" switches the connector hint off (exactly "false").
bool ConnectorHintSuppressed();
// The hint's "Do not show this message again.": "Popup" := "false" (200 bytes, zero-padded).
void SuppressConnectorHint();

}  // namespace vpx::editor
