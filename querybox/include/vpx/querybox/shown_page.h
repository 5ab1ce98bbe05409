// A result page as the Query Result dialog shows it. The dialog's text box lays a whole paragraph
// out again for each line it wraps, and splits a word too long for a line by trying one place
// after another; so a page with one very long line or word (a long value) would take time
// growing with the square of its length. The shown text has such a line broken, and such a word
// given places to wrap. What is added is only for showing: what is copied from the box, and the
// page's length, are the page's own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vpx::querybox {

// A line of more characters is shown broken.
inline constexpr std::size_t kLongestShownLine = 400;
// A word (characters up to a space, a tab or a line's end) of more characters is shown with a
// place to wrap after every kShownWordPiece of its characters, each moved on to the next place
// between characters as a reader sees them.
inline constexpr std::size_t kLongestShownWord = 64;
inline constexpr std::size_t kShownWordPiece = 8;

// U+200B ZERO WIDTH SPACE: a place to wrap that shows nothing.
inline constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

// U+2400 SYMBOL FOR NULL: how a NUL of the page (a text value may hold one) shows. The text box
// refuses a text holding a NUL, and with it the whole page.
inline constexpr std::string_view kShownNul = "\xE2\x90\x80";

struct ShownPage {
    std::string text;                // UTF-8, with the characters added
    std::vector<std::size_t> added;  // the added characters' positions in `text`, in order
};

// The page's own characters as the dialog shows them: the page as DisplayText gives it, with
// every NUL as kShownNul, one character for one. Copy gives these, and Message Length counts them.
std::string ShownCharacters(std::string_view page);

// `utf8` (valid UTF-8 without NULs, as ShownCharacters gives it) as shown: every line of more than
// kLongestShownLine characters broken by a "\n" after the last space or tab of its first
// kLongestShownLine characters, else after exactly that many; then every word of more than
// kLongestShownWord characters given a zero-width space kShownWordPiece characters after its
// start or its last one. Characters here are code points; an added break or space never splits
// a character as a reader sees it (an extended grapheme cluster, as ICU finds them: a letter and
// its marks, a syllable of jamo, an emoji sequence, a flag): a line break moves back to the last
// place between such characters, a zero-width space on to the next; where a line's first
// kLongestShownLine characters hold no such place (one character as a reader sees it, of
// hundreds of code points), the line is broken after exactly that many. "\n" and "\r" end a
// line of the page; a break added ends a word.
ShownPage ShowPage(std::string_view utf8);

// The page's own characters among characters [from, to) of `page.text` (UTF-8): the text
// without the added characters.
std::string PageText(const ShownPage& page, std::size_t from, std::size_t to);

}  // namespace vpx::querybox
