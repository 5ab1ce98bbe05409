/*
 * Checks the page rules, which work on plain values and need no files or windows. TextAfterTyping
 * gives the text an edit would hold once typing replaces its selection. ParseUnsignedText turns
 * text into an unsigned 32-bit number, or into nothing. StoreSmsPushNumbers checks the three
 * push-page texts in order and stores them into the settings only when all pass; otherwise it
 * returns the message and field of the first that fails.
 */
#include "vpx/servercfg/page_rules.h"

#include <gtest/gtest.h>

using namespace vpx::servercfg;

TEST(TextAfterTyping, ReplacesTheSelectionAndClampsItToTheText) {
    EXPECT_EQ(TextAfterTyping("4479", 0, 0, "+"), "+4479");
    // The selection runs from 1 to 3, so "47" gives way to "5": "4" + "5" + "9" gives "459".
    EXPECT_EQ(TextAfterTyping("4479", 1, 3, "5"), "459");
    // Both ends lie past the two-character text, so they clamp to 2 and the typed text is
    // appended.
    EXPECT_EQ(TextAfterTyping("12", 5, 9, "3"), "123");
    // An end before the start replaces nothing, so "3" goes in at 2 and nothing is lost.
    EXPECT_EQ(TextAfterTyping("12", 2, 0, "3"), "123");
}

TEST(ParseUnsignedText, AcceptsUnsigned32BitDecimals) {
    // Blanks around the digits are allowed. A sign, a blank between digits, trailing letters,
    // empty text and 4294967296 (one past the 32-bit maximum) all give nothing.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"0", 0u},          {" 42\t", 42u}, {"4294967295", 4294967295u},
        {"4294967296", {}}, {"", {}},       {"  ", {}},
        {"-1", {}},         {"+1", {}},     {"1 2", {}},
        {"12abc", {}}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseUnsignedText(text), value) << '"' << text << '"';
    }
}

// A case with no message must be accepted. With a message, the case gives the exact text and the
// field that the refusal must name.
struct PushTextsCase {
    const char* name;
    SmsPushTexts texts;
    std::optional<std::string> message;
    SmsPushField field;
};

// Prints only the case name, so failure output names the case instead of dumping its bytes.
void PrintTo(const PushTextsCase& c, std::ostream* os) {
    *os << c.name;
}

class SmsPushPageCheck : public testing::TestWithParam<PushTextsCase> {};

TEST_P(SmsPushPageCheck, RefusesTheFirstBadNumberAndKeepsTheOldValues) {
    const PushTextsCase& c = GetParam();
    // The fields are push on, store pushed messages, poll interval, expiry time and pull factor.
    // The values are chosen to differ from every case's texts, so any partial store would show.
    const SmsPushSettings before{true, false, 2, 8, 5};
    SmsPushSettings page = before;
    const auto refusal = StoreSmsPushNumbers(c.texts, page);
    if (!c.message) {
        ASSERT_FALSE(refusal) << refusal->message;
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, *c.message);
    EXPECT_EQ(refusal->field, c.field);
    // In the expiry-time cases the poll interval "2" passes, yet it is not stored either: a
    // refusal leaves the whole page as it was.
    EXPECT_EQ(page, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmsPushPageCheck,
    testing::Values(PushTextsCase{"all_in_range", {"90000", "0", "90001"}, std::nullopt, {}},
                    PushTextsCase{"poll_interval_above_range",
                                  {"90001", "8", "5"},
                                  "Please enter an integer between 0 and 90000.",
                                  SmsPushField::PollInterval},
                    PushTextsCase{"expiry_time_above_range",
                                  {"2", "100000", "5"},
                                  "Please enter an integer between 0 and 90000.",
                                  SmsPushField::ExpiryTime},
                    PushTextsCase{"empty_expiry_time",
                                  {"2", "", "5"},
                                  "Please enter a positive integer.",
                                  SmsPushField::ExpiryTime},
                    PushTextsCase{"pull_factor_beyond_32_bits",
                                  {"2", "8", "4294967296"},
                                  "Please enter a positive integer.",
                                  SmsPushField::PullFactor}),
    [](const auto& info) { return std::string(info.param.name); });

// The top of the range, zero and 90001 in the pull factor all pass, and the two switches are kept
// as they were.
TEST(SmsPushPageCheck, StoresAllThreeNumbersWhenTheyPass) {
    SmsPushSettings page{true, true, 2, 8, 5};
    ASSERT_FALSE(StoreSmsPushNumbers({"90000", "0", "90001"}, page));
    EXPECT_EQ(page, (SmsPushSettings{true, true, 90000, 0, 90001}));
}
