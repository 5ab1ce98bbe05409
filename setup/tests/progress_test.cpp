/*
 * Checks ProgressBar's text and position. Each StepIt adds the step and returns the new position
 * as "N%". A position past 100 carries on from 100 less, and Percent maps a value of another range
 * the same way.
 */
#include <gtest/gtest.h>

#include "vpx/setup/progress.h"

using vpx::setup::ProgressBar;

TEST(ProgressBar, ShowsThePercentageOfEachStepAndWrapsPastTheEnd) {
    // With step 7, the 14th call shows 98%, the 15th reaches 105 and shows 5%, and the 16th shows
    // 12%.
    struct Case {
        int step;
        int steps;
        std::vector<std::string> shown;  // the last texts shown
    } cases[] = {
        {50, 2, {"50%", "100%"}},         {33, 3, {"33%", "66%", "99%"}},
        {5, 21, {"95%", "100%", "5%"}},   {7, 16, {"98%", "5%", "12%"}},
        {10, 11, {"90%", "100%", "10%"}},
    };
    for (const Case& c : cases) {
        ProgressBar bar;
        bar.SetStep(c.step);
        std::vector<std::string> shown;
        for (int i = 0; i < c.steps; ++i) {
            shown.push_back(bar.StepIt());
        }
        std::vector<std::string> tail(shown.end() - c.shown.size(), shown.end());
        EXPECT_EQ(tail, c.shown) << "step " << c.step;
    }
}

TEST(ProgressBar, StepsFromOneHundredToOneHundredAndFiveShowFivePercent) {
    ProgressBar bar;
    bar.SetStep(100);
    EXPECT_EQ(bar.StepIt(), "100%");
    EXPECT_EQ(bar.position(), 100);
    bar.SetStep(5);
    EXPECT_EQ(bar.StepIt(), "5%");
    EXPECT_EQ(bar.position(), 5);
}

TEST(ProgressBar, PercentOfAnotherRange) {
    ProgressBar bar;
    bar.SetRange(10, 30);
    EXPECT_EQ(bar.Percent(20), 50);
    EXPECT_EQ(bar.Percent(30), 100);
    // 40 lies 30 into the range 10 to 30, which is 150 percent and shows as 50.
    EXPECT_EQ(bar.Percent(40), 50);
    EXPECT_STREQ(ProgressBar::InitialText(), " 0 %");
}
