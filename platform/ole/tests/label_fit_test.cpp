// The layout of a box's label in a box narrower than the label, measured with a font whose
// characters are all 7 x 16 pixels at full size.
#include "vpx/ole/label_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vpx::ole {
namespace {

// Every character (UTF-8 code point) 7 pixels wide, lines 16 high, both scaled and truncated.
class FixedMeasure : public TextMeasure {
  public:
    int Width(std::string_view text, double scale) override {
        int chars = 0;
        for (char c : text) {
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        return static_cast<int>(chars * 7 * scale);
    }
    int LineHeight(double scale) override { return static_cast<int>(16 * scale); }
};

bool ValidUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if ((lead & 0xC0) == 0x80 || at + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

struct FitCase {
    const char* label;
    std::string text;
    int width;
    int height;
    double scale;
    std::vector<std::string> lines;
    bool cut;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.label;
}

class LabelFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LabelFit, LaysOutTheWholeLabelOrMarksWhatIsLeftOut) {
    const FitCase& c = GetParam();
    FixedMeasure measure;
    const LabelLayout layout = FitLabel(c.text, c.width, c.height, measure);
    EXPECT_NEAR(layout.scale, c.scale, 1e-9);
    EXPECT_EQ(layout.lines, c.lines);
    EXPECT_EQ(layout.cut, c.cut);
    for (const std::string& line : layout.lines) {
        EXPECT_LE(measure.Width(line, layout.scale), c.width) << line;
        EXPECT_TRUE(ValidUtf8(line)) << line;
    }
    EXPECT_LE(static_cast<int>(layout.lines.size()) * measure.LineHeight(layout.scale),
              std::max(c.height, measure.LineHeight(layout.scale)));
}

const std::string kLong(60, 'x');

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) {
        out += text;
    }
    return out;
}

const FitCase kCases[] = {
    {"FitsOnOneLine", "Message_Box_1:", 100, 32, 1.0, {"Message_Box_1:"}, false},
    {"TakesASecondLineAtFullSize", "Lookup Names:", 60, 32, 1.0, {"Lookup", "Names:"}, false},
    // At full size it takes three lines of 16 where the height holds two; at 0.9^4 "Lookup
    // Application" (18 characters of 4.59 pixels) fits the 90 pixels.
    {"TakesSmallerTypeWhereTwoLinesDoNotHoldIt",
     "Lookup Application Names Here:",
     90,
     32,
     0.6561,
     {"Lookup Application", "Names Here:"},
     false},
    // "three" fits 30 pixels from 0.81 on, three lines the height from 0.6561 on.
    {"SmallerTypeFitsMoreLinesInTheHeight",
     "one two three",
     30,
     32,
     0.6561,
     {"one", "two", "three"},
     false},
    {"AWordWiderThanTheBoxIsMadeSmaller",
     "Message_Box_12:",
     80,
     32,
     0.729,
     {"Message_Box_12:"},
     false},
    // At the smallest scale (0.9^6, 3.72 pixels a character) a line holds 24 characters and
    // the height four lines.
    {"AWordTooLongEvenThenIsBrokenBetweenCharacters",
     kLong,
     90,
     32,
     0.531441,
     {kLong.substr(0, 24), kLong.substr(24, 24), kLong.substr(48)},
     false},
    {"WhatTheHeightCannotHoldEndsInAnEllipsis",
     std::string(200, 'y'),
     90,
     32,
     0.531441,
     {std::string(24, 'y'), std::string(24, 'y'), std::string(24, 'y'),
      std::string(23, 'y') + "\xE2\x80\xA6"},
     true},
    // Characters of two bytes each; one line of 24 characters in the height.
    {"TheEllipsisNeverSplitsACharacter",
     "\xC3\x9C" + Repeat("\xC3\xA4", 60),
     90,
     8,
     0.531441,
     {"\xC3\x9C" + Repeat("\xC3\xA4", 22) + "\xE2\x80\xA6"},
     true},
    {"ANewlineStartsANewLine", "Ask\nName:", 100, 32, 1.0, {"Ask", "Name:"}, false},
    {"BlanksRunTogether", "  Ask   Name:  ", 100, 32, 1.0, {"Ask Name:"}, false},
    {"NothingForAnEmptyLabel", "", 100, 32, 1.0, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Labels, LabelFit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace vpx::ole
