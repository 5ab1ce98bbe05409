#include "vpx/querybox/shown_page.h"

#include <glib.h>

#include <algorithm>

namespace vpx::querybox {

namespace {

constexpr gunichar kZeroWidthJoiner = 0x200D;

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

bool EndsLine(char c) {
    return c == '\n' || c == '\r';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Whether `c` belongs to the character before it as a reader sees it: a combining mark, a
// variation selector, an emoji skin-tone modifier or tag, or a zero-width joiner.
bool JoinsThePrevious(gunichar c) {
    return g_unichar_ismark(c) || c == kZeroWidthJoiner || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

bool IsRegionalIndicator(gunichar c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Whether a place before character `i` would split a character as a reader sees it: before a
// character that joins the previous one, after a zero-width joiner, or between the two regional
// indicators of a flag. `from` is a place known to fall between characters (a word's start), at
// or before i - 1.
bool SplitsCharacter(std::string_view utf8, const std::vector<std::size_t>& starts,
                     std::size_t from, std::size_t i) {
    const auto at = [&](std::size_t k) { return g_utf8_get_char(utf8.data() + starts[k]); };
    const gunichar c = at(i);
    const gunichar before = at(i - 1);
    if (JoinsThePrevious(c) || before == kZeroWidthJoiner) {
        return true;
    }
    if (!IsRegionalIndicator(c) || !IsRegionalIndicator(before)) {
        return false;
    }
    std::size_t indicators = 1;  // the one before i, and those before it back to `from`
    for (std::size_t k = i - 1; k > from && IsRegionalIndicator(at(k - 1)); --k) {
        ++indicators;
    }
    return indicators % 2 == 1;
}

// Where each character starts in `utf8`, and its end last.
std::vector<std::size_t> CharacterStarts(std::string_view utf8) {
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        if (StartsCharacter(utf8[pos])) {
            starts.push_back(pos);
        }
    }
    starts.push_back(utf8.size());
    return starts;
}

// The characters before which a line break goes, in order.
std::vector<std::size_t> LineBreaks(std::string_view utf8, const std::vector<std::size_t>& starts) {
    std::vector<std::size_t> cuts;
    std::size_t lineStart = 0;
    std::size_t afterSpace = 0;  // the character after the line's last space; 0: none yet
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        const char c = utf8[starts[i]];
        if (EndsLine(c)) {
            lineStart = i + 1;
            afterSpace = 0;
            continue;
        }
        if (i - lineStart == kLongestShownLine) {
            const std::size_t wanted = afterSpace > lineStart ? afterSpace : i;
            // Back to the last place between characters as a reader sees them; a line that has
            // none is one such character of hundreds of code points, and is cut where it was.
            std::size_t cut = wanted;
            while (cut > lineStart + 1 && SplitsCharacter(utf8, starts, lineStart, cut)) {
                --cut;
            }
            lineStart = SplitsCharacter(utf8, starts, lineStart, cut) ? wanted : cut;
            cuts.push_back(lineStart);
            afterSpace = 0;
        }
        if (IsSpace(c)) {
            afterSpace = i + 1;
        }
    }
    return cuts;
}

// The characters before which a zero-width space goes, in order: inside the long words between
// spaces, line ends and the line breaks `cuts`.
std::vector<std::size_t> WordBreaks(std::string_view utf8, const std::vector<std::size_t>& starts,
                                    const std::vector<std::size_t>& cuts) {
    std::vector<std::size_t> places;
    const std::size_t characters = starts.size() - 1;
    auto nextCut = cuts.begin();
    for (std::size_t i = 0; i < characters;) {
        const char c = utf8[starts[i]];
        if (EndsLine(c) || IsSpace(c)) {
            ++i;
            continue;
        }
        while (nextCut != cuts.end() && *nextCut <= i) {
            ++nextCut;
        }
        const std::size_t limit = nextCut != cuts.end() ? *nextCut : characters;
        std::size_t end = i;
        while (end < limit && !EndsLine(utf8[starts[end]]) && !IsSpace(utf8[starts[end]])) {
            ++end;
        }
        if (end - i > kLongestShownWord) {
            // Each place moves on to the next one between characters as a reader sees them.
            std::size_t from = i;  // the word's start, then its last place
            for (std::size_t at = i + kShownWordPiece; at < end; at += kShownWordPiece) {
                while (at < end && SplitsCharacter(utf8, starts, from, at)) {
                    ++at;
                }
                if (at == end) {
                    break;
                }
                places.push_back(at);
                from = at;
            }
        }
        i = end;
    }
    return places;
}

}  // namespace

ShownPage ShowPage(std::string_view utf8) {
    const std::vector<std::size_t> starts = CharacterStarts(utf8);
    const std::vector<std::size_t> cuts = LineBreaks(utf8, starts);
    const std::vector<std::size_t> places = WordBreaks(utf8, starts, cuts);
    ShownPage shown;
    shown.text.reserve(utf8.size() + cuts.size() + places.size() * kZeroWidthSpace.size());
    std::size_t copied = 0;
    const auto add = [&](std::size_t before, std::string_view character) {
        shown.text.append(utf8.substr(copied, starts[before] - copied));
        copied = starts[before];
        shown.added.push_back(before + shown.added.size());
        shown.text.append(character);
    };
    auto cut = cuts.begin();
    auto place = places.begin();
    while (cut != cuts.end() || place != places.end()) {
        if (place == places.end() || (cut != cuts.end() && *cut < *place)) {
            add(*cut++, "\n");
        } else {
            add(*place++, kZeroWidthSpace);
        }
    }
    shown.text.append(utf8.substr(copied));
    return shown;
}

std::string PageText(const ShownPage& page, std::size_t from, std::size_t to) {
    const std::vector<std::size_t> starts = CharacterStarts(page.text);
    to = std::min(to, starts.size() - 1);
    std::string text;
    auto nextAdded = std::lower_bound(page.added.begin(), page.added.end(), from);
    for (std::size_t i = from; i < to; ++i) {
        if (nextAdded != page.added.end() && *nextAdded == i) {
            ++nextAdded;
            continue;
        }
        text.append(page.text, starts[i], starts[i + 1] - starts[i]);
    }
    return text;
}

}  // namespace vpx::querybox
