/*
 * Tests CompileOutput against a pane host that records each text it is asked to show, counts pane
 * destructions, and can be set to refuse creation. Show hands the joined lines to a new pane and
 * clears them. Close clears the lines. When creation fails, Show keeps the lines. DropPane removes
 * the pane and keeps the lines.
 */
#include "vpx/app/compile_output.h"

#include <gtest/gtest.h>

using namespace vpx::app;

namespace {

// When failCreate is set, CreatePane returns false without setting pane or recording text, so a
// refused Show leaves no trace in shownTexts.
struct RecordingPaneHost : CompileOutputPaneHost {
    bool pane = false;
    bool failCreate = false;
    std::vector<std::string> shownTexts;
    int destroyed = 0;

    bool CreatePane(std::string_view text) override {
        if (failCreate) {
            return false;
        }
        pane = true;
        shownTexts.emplace_back(text);
        return true;
    }
    void DestroyPane() override {
        pane = false;
        ++destroyed;
    }
    bool HasPane() const override { return pane; }
};

TEST(CompileOutput, ShowJoinsLinesAsTheyStandAndStartsAfresh) {
    RecordingPaneHost host;
    CompileOutput out(host);
    out.Show();
    ASSERT_EQ(host.shownTexts.size(), 1u);
    EXPECT_EQ(host.shownTexts[0], "") << "no lines: an empty pane";

    out.Append("Compiling Demo\r\n");
    out.Append("Message_Box_1: empty box\r\n");
    out.Show();
    ASSERT_EQ(host.shownTexts.size(), 2u);
    EXPECT_EQ(host.shownTexts[1], "Compiling Demo\r\nMessage_Box_1: empty box\r\n");
    // The count is 1, not 2, because the first Show found no pane to destroy and only the second
    // replaced one.
    EXPECT_EQ(host.destroyed, 1) << "the previous pane is replaced";
    EXPECT_TRUE(out.lines().empty());

    out.Append("second\r\n");
    out.Show();
    EXPECT_EQ(host.shownTexts[2], "second\r\n") << "only lines appended since the last show";
}

TEST(CompileOutput, CloseEmptiesTheLinesWithOrWithoutAPane) {
    RecordingPaneHost host;
    CompileOutput out(host);
    out.Append("a\r\n");
    out.Close();
    EXPECT_TRUE(out.lines().empty());
    // With no pane up, Close has nothing to destroy, so the count stays at 0.
    EXPECT_EQ(host.destroyed, 0);

    out.Show();
    out.Append("b\r\n");
    out.Close();
    EXPECT_FALSE(host.pane);
    EXPECT_EQ(host.destroyed, 1);
    EXPECT_TRUE(out.lines().empty());
}

TEST(CompileOutput, FailedPaneKeepsTheLinesForTheNextShow) {
    RecordingPaneHost host;
    CompileOutput out(host);
    out.Append("kept\r\n");
    host.failCreate = true;
    out.Show();
    // The refused pane left the lines in place, so the next Show after failCreate is cleared still
    // has them to display.
    EXPECT_EQ(out.lines(), std::vector<std::string>{"kept\r\n"});
    host.failCreate = false;
    out.Show();
    EXPECT_EQ(host.shownTexts.back(), "kept\r\n");
}

TEST(CompileOutput, ClosingTheDocumentDropsThePaneOnly) {
    RecordingPaneHost host;
    CompileOutput out(host);
    out.Show();
    out.Append("pending\r\n");
    // DropPane destroys the showing pane, but the line appended after the last Show stays queued.
    out.DropPane();
    EXPECT_FALSE(host.pane);
    EXPECT_EQ(out.lines().size(), 1u);
}

}  // namespace
