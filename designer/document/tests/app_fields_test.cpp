/*
 * Table-driven tests of ValidateAppField and IsReservedKeyword. Each case pairs a value with a
 * field label and states whether it passes. A refused case must show exactly one message, with the
 * expected text, caption and icon; a passing case must show none. A ScriptedMessages made inside
 * the loop records only what that one case shows.
 */
#include "vpx/document/app_fields.h"

#include <gtest/gtest.h>

#include "vpx/ui/message.h"

namespace vpx::document {
namespace {

struct FieldCase {
    const char* value;
    const char* label;
    bool passes;
    const char* message;  // shown when refused
    // None means the message carries no icon.
    ui::Icon icon;
};

// An empty value passes for every label. Non-ASCII letters, hyphens and underscores are refused as
// special characters, and a synopsis refuses only the apostrophe.
const FieldCase kFieldCases[] = {
    {"My App 2.0", LabelApplicationName, true, "", ui::Icon::None},
    {"", LabelApplicationName, true, "", ui::Icon::None},
    {"my-app", LabelApplicationName, false,
     "Special characters are not allowed in Application Name.\nPlease enter valid Application "
     "Name.",
     ui::Icon::Information},
    {"caf\xC3\xA9", LabelApplicationName, false,
     "Special characters are not allowed in Application Name.\nPlease enter valid Application "
     "Name.",
     ui::Icon::Information},
    {"two words", LabelApplicationKeyword, false,
     "Please specify a single word as Application Keyword.", ui::Icon::None},
    {"two words", LabelStateKeyword, false, "Please specify a single word as State Keyword.",
     ui::Icon::None},
    {"12.5", LabelApplicationKeyword, false, "Invalid keyword. Keyword cannot be a number.",
     ui::Icon::None},
    {"WEATHER", LabelStateKeyword, false, "Invalid keyword. Keyword cannot be a number.",
     ui::Icon::None},
    {"a1", LabelApplicationKeyword, true, "", ui::Icon::None},
    {"", LabelApplicationKeyword, true, "", ui::Icon::None},
    {"news_", LabelApplicationKeyword, false,
     "Special characters are not allowed in Application Keyword.\nPlease enter valid Application "
     "Keyword.",
     ui::Icon::Information},
    {"Any text; even -- this!", LabelApplicationSynopsis, true, "", ui::Icon::None},
    {"", LabelApplicationSynopsis, true, "", ui::Icon::None},
    {"it's", LabelApplicationSynopsis, false, "' is not allowed in application synopsis.",
     ui::Icon::Information},
    // The label is compared exactly: another spelling gets the character rule only.
    {"two words", "application keyword", true, "", ui::Icon::None},
};

TEST(ValidateAppField, AppliesTheRulesOfEachLabel) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(std::string(c.label) + ": \"" + c.value + "\"");
        ui::ScriptedMessages messages;
        EXPECT_EQ(ValidateAppField(c.value, c.label), c.passes);
        if (c.passes) {
            EXPECT_TRUE(messages.shown().empty());
            continue;
        }
        // The assertion stops the case before shown()[0] would be read from an empty list.
        ASSERT_EQ(messages.shown().size(), 1U);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
        EXPECT_EQ(messages.shown()[0].icon, c.icon);
    }
}

TEST(IsReservedKeyword, KnowsTheThreeCommandsInAnyCase) {
    // Matching ignores letter case but covers the whole word, so a prefix, a longer word, the
    // empty string and a trailing space are not reserved.
    for (const char* word : {"open", "Go", "MORE", "gO"}) {
        EXPECT_TRUE(IsReservedKeyword(word)) << word;
    }
    for (const char* word : {"opens", "g", "", "more "}) {
        EXPECT_FALSE(IsReservedKeyword(word)) << word;
    }
}

}  // namespace
}  // namespace vpx::document
