// A result page as the Query Result dialog shows it: a very long line broken, a very long word
// given places to wrap, a NUL shown as the symbol for null, and the page's own text back from any
// stretch of what is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "vpx/querybox/display_text.h"
#include "vpx/querybox/shown_page.h"

namespace vpx::querybox {
namespace {

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The shown text's lines, each without the zero-width spaces added to it, in characters.
std::vector<std::size_t> ShownLineLengths(const ShownPage& shown) {
    std::vector<std::size_t> lengths{0};
    for (std::size_t pos = 0; pos < shown.text.size(); ++pos) {
        if (shown.text.compare(pos, kZeroWidthSpace.size(), kZeroWidthSpace) == 0) {
            pos += kZeroWidthSpace.size() - 1;
        } else if (shown.text[pos] == '\n' || shown.text[pos] == '\r') {
            lengths.push_back(0);
        } else if ((static_cast<unsigned char>(shown.text[pos]) & 0xC0) != 0x80) {
            ++lengths.back();
        }
    }
    return lengths;
}

std::size_t ZeroWidthSpaces(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(kZeroWidthSpace); pos != std::string::npos;
         pos = text.find(kZeroWidthSpace, pos + 1)) {
        ++count;
    }
    return count;
}

TEST(ShownPage, LongLinesAndWordsAreBrokenForShowingOnlyAndTheWholePageComesBack) {
    struct Case {
        const char* what;
        std::string page;
        std::size_t lineBreaks;  // added
        std::size_t wordBreaks;  // added
    };
    const std::string word64(64, 'w');
    const Case cases[] = {
        {"a page of a few words", "You chose Tea Send 1 for menu ", 0, 0},
        {"lines of 400 characters", Repeated(Repeated("abc ", 100) + "\r\n", 5), 0, 0},
        {"a word of 64 characters", word64 + " " + word64, 0, 0},
        {"a word of 65 characters", word64 + "w", 0, 8},
        {"a long message", Repeated("tea and cake ", 100), 3, 0},
        {"one long word", std::string(1000, 'x'), 2, 122},
        {"two-byte characters", Repeated("caf\xC3\xA9 ", 200), 2, 0},
        {"a Latin-1 word shown", DisplayText(std::string(401, '\xE9')), 1, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShownPage shown = ShowPage(c.page);
        const std::size_t characters = CharacterCount(c.page);
        EXPECT_EQ(CharacterCount(shown.text), characters + shown.added.size());
        EXPECT_EQ(std::count(shown.text.begin(), shown.text.end(), '\n'),
                  std::count(c.page.begin(), c.page.end(), '\n') +
                      static_cast<std::ptrdiff_t>(c.lineBreaks));
        EXPECT_EQ(ZeroWidthSpaces(shown.text), c.wordBreaks);
        EXPECT_EQ(shown.added.size(), c.lineBreaks + c.wordBreaks);
        EXPECT_TRUE(IsValidUtf8(shown.text));
        const std::vector<std::size_t> lengths = ShownLineLengths(shown);
        EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), kLongestShownLine);
        EXPECT_EQ(PageText(shown, 0, CharacterCount(shown.text)), c.page);
    }
}

TEST(ShownPage, ALongLineBreaksAfterItsLastSpaceAndAWordAfterEveryPiece) {
    // The 401st character falls in "cakes": the break goes after the space before it.
    ShownPage shown = ShowPage(Repeated("tea ", 99) + "cakes and more");
    ASSERT_EQ(shown.added, (std::vector<std::size_t>{396}));
    EXPECT_EQ(shown.text.substr(392, 10), "tea \ncakes");

    shown = ShowPage(std::string(70, 'x') + " tea");
    EXPECT_EQ(shown.added, (std::vector<std::size_t>{8, 17, 26, 35, 44, 53, 62, 71}));
    EXPECT_EQ(PageText(shown, 0, shown.added[0]), std::string(8, 'x'));
}

TEST(ShownPage, APartOfTheShownTextGivesThePagesOwnCharacters) {
    const std::string page = std::string(500, 'x') + " caf\xC3\xA9";
    const ShownPage shown = ShowPage(page);
    ASSERT_FALSE(shown.added.empty());
    ASSERT_NE(shown.text.find('\n'), std::string::npos);
    const std::size_t end = CharacterCount(shown.text);
    EXPECT_EQ(PageText(shown, end - 4, end), "caf\xC3\xA9");
    EXPECT_EQ(PageText(shown, end - 2, end + 10), "f\xC3\xA9") << "a stretch past the end";
    EXPECT_EQ(PageText(shown, 3, 3), "");
    EXPECT_EQ(PageText(shown, shown.added[0], shown.added[0] + 1), "") << "an added character";
    EXPECT_EQ(PageText(shown, 0, end).size(), page.size());
}

// A word of characters as a reader sees them (extended grapheme clusters), each written out by
// hand as its code points: a page of `clusters` over and over, in one word (or one line) too long
// to show unbroken.
struct ClusterCase {
    const char* what;
    std::vector<std::string> clusters;
    std::size_t times;
};

// Code points [from, to) of `utf8`.
std::string CodePoints(const std::string& utf8, std::size_t from, std::size_t to) {
    std::string out;
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        const bool starts = (static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80;
        index += starts && pos > 0 ? 1 : 0;
        if (index >= from && index < to) {
            out += utf8[pos];
        }
    }
    return out;
}

// The positions in the page's own text (in code points) of the characters added to it.
std::vector<std::size_t> PagePositions(const ShownPage& shown) {
    std::vector<std::size_t> positions;
    for (std::size_t j = 0; j < shown.added.size(); ++j) {
        positions.push_back(shown.added[j] - j);
    }
    return positions;
}

// Where the places go in a page of one word whose characters as a reader sees them start at
// `starts` (in code points, the page's end last): a line break at the last start at most
// kLongestShownLine after the line's start, and in each stretch of a word between line breaks
// longer than kLongestShownWord a zero-width space at the first start at least kShownWordPiece
// after the stretch's start or its last place.
std::vector<std::size_t> ExpectedPlaces(const std::vector<std::size_t>& starts) {
    const std::size_t end = starts.back();
    std::vector<std::size_t> places;
    for (std::size_t from = 0; from < end;) {
        std::size_t cut = end;
        if (end - from > kLongestShownLine) {
            cut = *std::prev(
                std::upper_bound(starts.begin(), starts.end(), from + kLongestShownLine));
        }
        if (cut - from > kLongestShownWord) {
            for (std::size_t last = from;;) {
                const auto next =
                    std::lower_bound(starts.begin(), starts.end(), last + kShownWordPiece);
                if (next == starts.end() || *next >= cut) {
                    break;
                }
                last = *next;
                places.push_back(last);
            }
        }
        if (cut != end) {
            places.push_back(cut);
        }
        from = cut;
    }
    return places;
}

TEST(ShownPage, AddedPlacesFallOnlyBetweenCharactersAsAReaderSeesThem) {
    const ClusterCase cases[] = {
        {"letters with a combining accent", {"e\xCC\x81"}, 100},
        {"letters with two combining accents", {"e\xCC\x81\xCC\xA3"}, 40},
        {"emoji joined by U+200D",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
          "\xE2\x80\x8D\xF0\x9F\x91\xA6"},
         14},
        {"emoji with a skin tone joined by U+200D",
         {"\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB"},
         30},
        {"a variation selector", {"\xE2\x9D\xA4\xEF\xB8\x8F"}, 50},
        {"an ideographic variation selector", {"\xE8\x91\x9B\xF3\xA0\x84\x80"}, 50},
        {"a skin-tone modifier", {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}, 50},
        {"flags of two regional indicators", {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"}, 50},
        {"a flag of tags",
         {"\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3"
          "\xF3\xA0\x81\xB4\xF3\xA0\x81\xBF"},
         14},
        {"a line of accented letters broken", {"e\xCC\x81"}, 300},
        // U+0E17 U+0E33, U+0E19 U+0E49 U+0E33, U+0E14 U+0E33: SARA AM joins the letter before.
        {"Thai letters with SARA AM",
         {"\xE0\xB8\x97\xE0\xB8\xB3", "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3",
          "\xE0\xB8\x94\xE0\xB8\xB3"},
         15},
        // Persian words with U+200C ZERO WIDTH NON-JOINER, which joins the letter before it.
        {"Persian words with a zero-width non-joiner",
         {"\xDA\xA9", "\xD8\xAA", "\xD8\xA7", "\xD8\xA8\xE2\x80\x8C", "\xD9\x87", "\xD8\xA7",
          "\xD9\x85", "\xDB\x8C\xE2\x80\x8C", "\xD8\xAE", "\xD9\x88", "\xD8\xA7", "\xD9\x87",
          "\xD9\x85"},
         6},
        // Halfwidth katakana with U+FF9F and U+FF9E, the semi-voiced and voiced sound marks.
        {"halfwidth katakana with voiced sound marks",
         {"\xEF\xBE\x8A\xEF\xBE\x9F", "\xEF\xBD\xBF", "\xEF\xBD\xBA", "\xEF\xBE\x9D",
          "\xEF\xBE\x83\xEF\xBE\x9E", "\xEF\xBD\xB0", "\xEF\xBE\x80"},
         10},
        // U+0600 ARABIC NUMBER SIGN and U+06DD ARABIC END OF AYAH join the digit after them.
        {"Arabic signs before digits", {"\xD8\x80\xD9\xA1", "\xD9\xA2", "\xDB\x9D\xD9\xA3"}, 20},
        // Syllables of leading consonant, vowel and trailing consonant jamo, and a precomposed
        // syllable (U+AC00) with a trailing consonant jamo.
        {"Hangul syllables written as jamo",
         {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "\xE1\x84\x80\xE1\x85\xAE\xE1\x86\xA8",
          "\xE1\x84\x8B\xE1\x85\xA5", "\xEA\xB0\x80\xE1\x86\xA8"},
         10},
    };
    for (const ClusterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Places fall every kShownWordPiece code points: each shift of the word against them.
        for (std::size_t shift = 0; shift < kShownWordPiece; ++shift) {
            SCOPED_TRACE("after " + std::to_string(shift) + " letters");
            std::string page(shift, 'x');
            std::vector<std::size_t> starts;
            std::size_t longest = 1;
            for (std::size_t i = 0; i < shift; ++i) {
                starts.push_back(i);
            }
            for (std::size_t t = 0; t < c.times; ++t) {
                for (const std::string& cluster : c.clusters) {
                    starts.push_back(CharacterCount(page));
                    page += cluster;
                    longest = std::max(longest, CharacterCount(cluster));
                }
            }
            starts.push_back(CharacterCount(page));
            const ShownPage shown = ShowPage(page);
            const std::vector<std::size_t> positions = PagePositions(shown);
            ASSERT_FALSE(positions.empty());
            EXPECT_EQ(positions, ExpectedPlaces(starts));
            EXPECT_EQ(PageText(shown, 0, CharacterCount(shown.text)), page);
            EXPECT_EQ(PageText(shown, shown.added[0] - 1, shown.added[0] + 1 + longest),
                      CodePoints(page, positions[0] - 1, positions[0] + longest))
                << "a stretch across a place";
            const std::vector<std::size_t> lengths = ShownLineLengths(shown);
            EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), kLongestShownLine);
        }
    }
}

TEST(ShownPage, ACharacterLongerThanALineIsCutWhereTheLineEnds) {
    // One character as a reader sees it: a letter and U+0301 COMBINING ACUTE ACCENT many times.
    const auto accented = [](std::size_t accents) { return "e" + Repeated("\xCC\x81", accents); };
    struct Case {
        const char* what;
        std::string page;
        std::vector<std::size_t> places;  // in the page's own code points
    };
    const Case cases[] = {
        {"a character of 400 code points, then letters", accented(399) + "xxxxx", {400}},
        {"a character of 401 code points, cut inside", accented(400) + "xxxxx", {400}},
        {"a letter, then a character of 450 code points", "x" + accented(449), {1, 401}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShownPage shown = ShowPage(c.page);
        EXPECT_EQ(PagePositions(shown), c.places);
        EXPECT_EQ(ZeroWidthSpaces(shown.text), 0U);
        EXPECT_EQ(PageText(shown, 0, CharacterCount(shown.text)), c.page);
    }
}

// The text box refuses a text holding a NUL, and shows nothing of the page: a NUL of a value shows
// as the symbol for null, one character for one, and the rest of the page as it is.
TEST(ShownPage, ANulShowsAsTheSymbolForNullAndTheRestOfThePageAsItIs) {
    const std::string nul(1, '\0');
    const std::string mark(kShownNul);
    struct Case {
        const char* what;
        std::string page;
        std::string shown;
    };
    const Case cases[] = {
        {"a value with a NUL", "Value: abc" + nul + "def Send 1 ", "Value: abc" + mark + "def Send 1 "},
        {"NULs first, together and last", nul + "a" + nul + nul + "b" + nul,
         mark + "a" + mark + mark + "b" + mark},
        {"a NUL in a page shown as Latin-1", "Caf\xE9" + nul + " Send 1 ",
         "Caf\xC3\xA9" + mark + " Send 1 "},
        {"a NUL in a word long enough to be broken", Repeated("ab" + nul, 30) + " Send 1 ",
         Repeated("ab" + mark, 30) + " Send 1 "},
        {"bytes that are not UTF-8 and no NUL", "Value: \xFF\xED\xA0\x80\xC0\x80 ",
         "Value: \xC3\xBF\xC3\xAD\xC2\xA0\xC2\x80\xC3\x80\xC2\x80 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string own = ShownCharacters(c.page);
        EXPECT_EQ(own, c.shown);
        EXPECT_EQ(CharacterCount(own), CharacterCount(c.page));
        const ShownPage shown = ShowPage(own);
        EXPECT_EQ(shown.text.find('\0'), std::string::npos);
        EXPECT_TRUE(IsValidUtf8(shown.text));
        EXPECT_EQ(PageText(shown, 0, CharacterCount(shown.text)), own);
    }
}

}  // namespace
}  // namespace vpx::querybox
