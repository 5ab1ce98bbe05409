/*
 * Tests the editor's dialog logic without the dialogs themselves. It covers duplicate detection
 * among transition values, the transition-value edit on a link, state property edits with keyword
 * checks, and the connector hint flag kept in the registry. The EditorDialogs fixture builds one
 * start box and three links to three other boxes. Values 1 and 2 are given to the first two links
 * through the same begin-and-apply path the tests use. Refusals are checked through the scripted
 * message texts, through the node's text and through the control's own answer.
 */
#include <gtest/gtest.h>

#include <array>

#include "editor_fixture.h"
#include "vpx/editor/editor_dialogs.h"
#include "vpx/registry.h"
#include "vpx/shared/config_registry.h"

namespace vpx::editor::testing {
namespace {

// The second argument is the last index. Values match only when their text is identical, so "01"
// differs from "1" and "A" from "a". An empty list is passed index 0.
TEST(TransitionValues, DuplicatesAreFoundTextuallyAndEmptyValuesNeverCollide) {
    struct {
        std::vector<std::string> values;
        bool duplicate;
    } const cases[] = {
        {{"1", "2"}, false}, {{"1", "2", "2"}, true}, {{"1", "01"}, false}, {{"", "", "3"}, false},
        {{"A", "a"}, false}, {{"7", "", "7"}, true},  {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasDuplicateValues(c.values, c.values.empty() ? 0 : c.values.size() - 1),
                  c.duplicate)
            << ::testing::PrintToString(c.values);
    }
}

class EditorDialogs : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        start = MessageBox({100, 100, 200, 160});
        for (int left : {300, 500, 700}) {
            MessageBox({left, 250, left + 100, 310});
        }
        // The three links all start inside the start box and end in the three other boxes.
        one = DrawLink({150, 130}, {350, 280});
        two = DrawLink({150, 130}, {550, 280});
        three = DrawLink({150, 130}, {750, 280});
        ASSERT_NE(three, nullptr);
        // Values go through the same begin-and-apply path that the tests check.
        for (auto [link, value] : {std::pair{one, "1"}, {two, "2"}}) {
            TransitionEdit edit = BeginTransitionEdit(*editor, *link);
            edit.value = value;
            ASSERT_TRUE(ApplyTransitionValue(*editor, edit));
        }
    }

    CStatewrightCntrItem* start = nullptr;
    CStatewrightCntrItem* one = nullptr;
    CStatewrightCntrItem* two = nullptr;
    CStatewrightCntrItem* three = nullptr;
};

TEST_F(EditorDialogs, ATransitionValueTakenByASiblingLinkIsRefused) {
    // The value is set on the control directly, so the begin call must read it back as oldValue.
    Set(*three, "value", "9");
    TransitionEdit edit = BeginTransitionEdit(*editor, *three);
    EXPECT_EQ(edit.oldValue, "9");
    EXPECT_EQ(edit.value, "") << "the dialog's edit starts empty";
    edit.value = "2";
    // "2" is already held by the sibling link two, so the edit is refused with one message.
    EXPECT_FALSE(ApplyTransitionValue(*editor, edit));
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0], DuplicateTransitionMessage);
    EXPECT_EQ(FindDiagramNode(three)->text, "9") << "the node keeps its old value";
    EXPECT_EQ(Ask(*three, "TransitionValue"), "9") << "nothing reached the control";

    edit.value = "3";
    EXPECT_TRUE(ApplyTransitionValue(*editor, edit));
    EXPECT_EQ(FindDiagramNode(three)->text, "3");
    EXPECT_EQ(Ask(*three, "TransitionValue"), "3");
    EXPECT_TRUE(doc->IsModified());
}

// Each round begins a new edit on link three. "" and "01" are accepted, while "1" is refused
// because link one holds it.
TEST_F(EditorDialogs, EmptyAndLeadingZeroValuesAreAccepted) {
    for (const char* value : {"", "01", "1"}) {
        TransitionEdit edit = BeginTransitionEdit(*editor, *three);
        edit.value = value;
        const bool accepted = ApplyTransitionValue(*editor, edit);
        EXPECT_EQ(accepted, std::string(value) != "1") << value;
    }
    TransitionEdit edit = BeginTransitionEdit(*editor, *three);
    edit.value = "123";
    // "123" is accepted, but the control keeps only "12", as the expectation shows.
    EXPECT_TRUE(ApplyTransitionValue(*editor, edit));
    EXPECT_EQ(Ask(*three, "TransitionValue"), "12") << "at most two characters";
}

TEST_F(EditorDialogs, AStateKeepsItsOwnKeywordButNotAnothersInAnyCase) {
    // The end box of link one serves as another state whose keyword must not be reused.
    CStatewrightCntrItem* other = one->m_pEndBox;
    Press(*other, "UpdateKeyword", "balance");
    Press(*start, "UpdateKeyword", "menu");
    editor->m_pCurrentItem = start;
    std::optional<StateProperties> loaded = LoadStateProperties(*editor);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->label, "Message_Box_1");
    EXPECT_EQ(loaded->keyword, "menu");
    const std::string oldKeyword = loaded->keyword;

    // The check ignores case: the state's own keyword passes in any case, and another state's
    // keyword fails in any case.
    EXPECT_TRUE(IsStateKeywordUnique(*editor, "MENU", oldKeyword));
    EXPECT_FALSE(IsStateKeywordUnique(*editor, "Balance", oldKeyword));

    // The fields are, in order, comment, label and keyword, as the later Ask checks show.
    StateProperties edited{"Shows the menu", "Main menu", "balance"};
    EXPECT_FALSE(ApplyStateProperties(*editor, window, edited, oldKeyword));
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(messages.texts().back(), DuplicateKeywordMessage);
    EXPECT_EQ(Ask(*start, "Keyword"), "menu") << "nothing is sent before both checks pass";

    edited.keyword = "mainmenu";
    // A successful apply updates the control, the item's label, the node's label and the item's
    // tip.
    ASSERT_TRUE(ApplyStateProperties(*editor, window, edited, oldKeyword));
    EXPECT_EQ(Ask(*start, "Label"), "Main menu");
    EXPECT_EQ(Ask(*start, "GetComment"), "Shows the menu");
    EXPECT_EQ(Ask(*start, "Keyword"), "mainmenu");
    EXPECT_EQ(start->m_strLabel, "Main menu");
    EXPECT_EQ(FindDiagramNode(start)->label, "Main menu");
    EXPECT_EQ(window.tips.back(), "Shows the menu");
}

// The value is read and written in the fixture's scoped registry folder.
TEST_F(EditorDialogs, TheConnectorHintStaysOffOnceSwitchedOffUntilTheValueGoes) {
    EXPECT_FALSE(ConnectorHintSuppressed());
    SuppressConnectorHint();
    EXPECT_TRUE(ConnectorHintSuppressed());
    auto value = registry::ReadValue(registry::Hive::LocalMachine, config::DesignerKey, PopupValue);
    ASSERT_TRUE(value.found());
    EXPECT_EQ(value->type, registry::REG_SZ);
    // SuppressConnectorHint writes a 200-byte REG_SZ whose first six bytes are "false" and a
    // terminating zero.
    EXPECT_EQ(value->data.size(), 200u);
    EXPECT_EQ(std::string(value->data.begin(), value->data.begin() + 6), std::string("false\0", 6));

    registry::WriteString(registry::Hive::LocalMachine, config::DesignerKey, PopupValue, "False");
    EXPECT_FALSE(ConnectorHintSuppressed()) << "only exactly \"false\" switches it off";
    registry::Key key;
    ASSERT_EQ(registry::OpenKey(registry::Hive::LocalMachine, config::DesignerKey, &key),
              registry::Status::Ok);
    // Once the value is deleted the hint is no longer suppressed.
    registry::DeleteValue(key, PopupValue);
    EXPECT_FALSE(ConnectorHintSuppressed());
}

}  // namespace
}  // namespace vpx::editor::testing
