/*
 * Helpers behind the transition and state property dialogs, plus a registry flag. A transition
 * edit first reads the link control's current value, then checks the new value against the other
 * links leaving the same start box through their node texts before sending it to the control.
 * State properties are read with one by-reference call and written with three member calls, after
 * field validation and a case-insensitive uniqueness scan over the boxes. Two functions read and
 * write a text value under the designer's registry key, which decides whether the connector hint
 * is shown.
 */
#include "vpx/editor/editor_dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "vpx/hosting/invoke_by_name.h"
#include "vpx/registry.h"
#include "vpx/shared/config_registry.h"
#include "vpx/document/app_fields.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/text_case.h"
#include "vpx/shared/captions.h"

namespace vpx::editor {

namespace {

constexpr std::uint32_t PopupBufferSize = 200;

}  // namespace

// Compares every pair among the first count+1 values, capped at the span's size; an empty string
// never counts as a duplicate. For example, {"a", "", "a"} with count 2 gives last 3, and the pair
// 0, 2 matches, so the result is true.
bool HasDuplicateValues(std::span<const std::string> values, std::size_t count) {
    const std::size_t last = std::min(count + 1, values.size());
    for (std::size_t i = 0; i < last; ++i) {
        for (std::size_t j = i + 1; j < last; ++j) {
            if (!values[j].empty() && values[j] == values[i]) {
                return true;
            }
        }
    }
    return false;
}

// oldValue stays empty when the control lacks TransitionValue, because Call then returns false.
TransitionEdit BeginTransitionEdit(DiagramEditor& editor, CStatewrightCntrItem& link) {
    TransitionEdit edit;
    edit.link = &link;
    if (editor.Call(link, "TransitionValue")) {
        edit.oldValue = editor.m_varResult.Text();
    }
    return edit;
}

// The new text is written into the link's node first, so the table built from node texts already
// holds it. On a duplicate the old text is put back and false returned, with no call to the
// control.
bool ApplyTransitionValue(DiagramEditor& editor, TransitionEdit& edit) {
    edit.value = edit.value.substr(0, TransitionValueMaxLength);
    DiagramNode* node = FindDiagramNode(edit.link);
    if (node != nullptr) {
        node->text = edit.value;
    }
    // The values of every link leaving the same state, the edited one's new value included.
    std::vector<std::string> table;
    // A link without a start box gives an empty table and skips the duplicate check.
    if (CStatewrightCntrItem* start = edit.link->m_pStartBox) {
        for (CStatewrightCntrItem* leaving : start->m_leavingLinks) {
            const DiagramNode* other = FindDiagramNode(leaving);
            table.push_back(other != nullptr ? other->text : std::string());
        }
    }
    // Passing size minus one makes HasDuplicateValues examine the whole table.
    if (!table.empty() && HasDuplicateValues(table, table.size() - 1)) {
        ui::ShowMessage(DuplicateTransitionMessage, StatewrightCaption);
        if (node != nullptr) {
            node->text = edit.oldValue;
        }
        return false;
    }
    ole::Variant result;
    std::array<ole::Variant, 1> args{ole::Variant::String(edit.value)};
    // The call's result is not checked; the document is marked modified only when the control
    // reports a change.
    editor.Call(*edit.link, "SetTransitionValueFromApp", args);
    if (ole::Control* control = edit.link->GetControl(); control && control->IsModified()) {
        editor.Document().SetModifiedFlag();
    }
    return true;
}

StateProperties ReadCommentLabel(DiagramEditor& editor, CStatewrightCntrItem& box) {
    // Each text starts empty, so a control without GetCommentLabel, or one that leaves a parameter
    // untouched, yields empty strings.
    std::array<ole::Variant, 3> texts;
    for (ole::Variant& text : texts) {
        text.SetString("");
    }
    // Last parameter first: the keyword, the label, the comment.
    std::array<ole::Variant, 3> args{ole::Variant::RefTo(&texts[2]), ole::Variant::RefTo(&texts[1]),
                                     ole::Variant::RefTo(&texts[0])};
    editor.Call(box, "GetCommentLabel", args);
    // Because the arguments are reversed, texts[0] holds the first parameter, and the texts go to
    // StateProperties in parameter order.
    return StateProperties{texts[0].Text(), texts[1].Text(), texts[2].Text()};
}

std::optional<StateProperties> LoadStateProperties(DiagramEditor& editor) {
    CStatewrightCntrItem* item = editor.m_pCurrentItem;
    if (item == nullptr || !item->IsBox()) {
        return std::nullopt;
    }
    return ReadCommentLabel(editor, *item);
}

// A keyword equal to the old one, ignoring case, is accepted at once, so a box never clashes with
// itself. Otherwise every box is asked for its keyword; boxes without the member are skipped, and
// empty keywords never clash.
bool IsStateKeywordUnique(DiagramEditor& editor, const std::string& keyword,
                          const std::string& oldKeyword) {
    if (EqualIgnoringCase(keyword, oldKeyword)) {
        return true;
    }
    for (const auto& item : editor.Document().Items()) {
        if (!item->IsBox()) {
            continue;
        }
        ole::Variant answer;
        if (hosting::InvokeByName(item->GetControl(), "Keyword", answer) == hosting::MemberNotFound) {
            continue;
        }
        const std::string other = answer.Text();
        if (!other.empty() && EqualIgnoringCase(other, keyword)) {
            return false;
        }
    }
    return true;
}

// Checks run in order: field validity, then uniqueness. Either failure returns false before any
// control call. The label, tip and node label are updated even when the control reports no change.
bool ApplyStateProperties(DiagramEditor& editor, EditorWindow& window,
                          const StateProperties& properties, const std::string& oldKeyword) {
    CStatewrightCntrItem* item = editor.m_pCurrentItem;
    if (item == nullptr) {
        return false;
    }
    if (!document::ValidateAppField(properties.keyword, StateKeywordLabel)) {
        return false;
    }
    if (!IsStateKeywordUnique(editor, properties.keyword, oldKeyword)) {
        ui::ShowMessage(DuplicateKeywordMessage, StatewrightCaption);
        return false;
    }
    for (auto [member, text] : {std::pair{"UpdateLabel", &properties.label},
                                {"SetComment", &properties.comment},
                                {"UpdateKeyword", &properties.keyword}}) {
        std::array<ole::Variant, 1> args{ole::Variant::String(*text)};
        editor.Call(*item, member, args);
    }
    if (ole::Control* control = item->GetControl(); control && control->IsModified()) {
        editor.Document().SetModifiedFlag();
    }
    item->m_strLabel = properties.label;
    window.SetItemTip(*item, properties.comment);
    if (DiagramNode* node = FindDiagramNode(item)) {
        node->label = item->m_strLabel;
    }
    item->InvalidateItem();
    window.Invalidate();
    return true;
}

// True only when the stored text is exactly "false"; a missing key, a missing value or a failed
// read all leave the text empty, so the hint shows. The text is cut at the first zero byte within
// the returned size.
bool ConnectorHintSuppressed() {
    registry::Key key;
    if (registry::CreateKey(registry::Hive::LocalMachine, config::DesignerKey, &key) !=
        registry::Status::Ok) {
        return false;
    }
    std::array<std::uint8_t, PopupBufferSize> buffer{};
    std::uint32_t size = PopupBufferSize;
    std::uint32_t type = 0;
    std::string text;
    if (registry::QueryValue(key, PopupValue, &type, buffer.data(), &size) ==
        registry::Status::Ok) {
        text.assign(reinterpret_cast<const char*>(buffer.data()),
                    std::find(buffer.begin(), buffer.begin() + size, 0) - buffer.begin());
    }
    registry::CloseKey(&key);
    return text == "false";
}

// Writes "false" followed by zero padding to the full 200 bytes; the reader stops at the first
// zero. A failed SetValue goes unreported.
void SuppressConnectorHint() {
    registry::Key key;
    if (registry::CreateKey(registry::Hive::LocalMachine, config::DesignerKey, &key) !=
        registry::Status::Ok) {
        return;
    }
    std::array<std::uint8_t, PopupBufferSize> data{};
    const std::string text = "false";
    std::copy(text.begin(), text.end(), data.begin());
    registry::SetValue(key, PopupValue, registry::REG_SZ, data.data(), PopupBufferSize);
    registry::CloseKey(&key);
}

}  // namespace vpx::editor
