/*
 * Checks ScriptedMessages through the public ShowMessage. Answers come from the script and then
 * from the first button. A nested script hands control back to the outer one when it ends.
 */
#include "vpx/ui/message.h"

#include <gtest/gtest.h>

using namespace vpx::ui;

TEST(ScriptedMessages, AnswersFromScriptThenFirstButtonAndRecords) {
    ScriptedMessages script({Answer::No});
    EXPECT_EQ(ShowMessage("Save?", "VPX Statewright", Icon::Question, Buttons::YesNoCancel),
              Answer::No);
    // The script holds one answer, so this second message gets RetryCancel's first button.
    EXPECT_EQ(ShowMessage("Again?", "VPX Statewright", Icon::Question, Buttons::RetryCancel),
              Answer::Retry);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].caption, "VPX Statewright");
    EXPECT_EQ(script.shown()[0].icon, Icon::Question);
    EXPECT_EQ(script.texts()[1], "Again?");
}

TEST(ScriptedMessages, NestedScriptsRestoreTheOuterOne) {
    ScriptedMessages outer({Answer::Cancel});
    {
        ScriptedMessages inner({Answer::Yes});
        EXPECT_EQ(ShowMessage("a", "c", Icon::None, Buttons::YesNo), Answer::Yes);
    }
    EXPECT_EQ(ShowMessage("b", "c", Icon::None, Buttons::OkCancel), Answer::Cancel);
    // The outer script saw only b, because a went to the inner script while it was installed.
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"b"});
}
