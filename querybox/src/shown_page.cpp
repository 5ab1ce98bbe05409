#include "vpx/querybox/shown_page.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "vpx/querybox/display_text.h"

namespace vpx::querybox {

namespace {

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

bool EndsLine(char c) {
    return c == '\n' || c == '\r';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// For each character of `utf8` (at the byte offsets `starts`, its end last), whether a place
// before it falls between characters as a reader sees them: the boundaries of extended grapheme
// clusters as ICU finds them (a letter and its marks, a syllable of jamo, an emoji sequence, a
// flag). Should ICU fail (out of memory), every code point counts alone, so that the page is
// still broken for showing.
std::vector<bool> ReaderBoundaries(std::string_view utf8, const std::vector<std::size_t>& starts) {
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    const std::unique_ptr<UText, UText* (*)(UText*)> closer(text, utext_close);
    const std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status)) {
        clusters->setText(text, status);
    }
    if (U_FAILURE(status)) {
        return std::vector<bool>(starts.size(), true);
    }
    // For a UTF-8 text ICU's positions are byte offsets, each at a character's start, in order.
    std::vector<bool> between(starts.size(), false);
    std::size_t i = 0;
    for (int32_t pos = clusters->first(); pos != icu::BreakIterator::DONE; pos = clusters->next()) {
        while (starts[i] < static_cast<std::size_t>(pos)) {
            ++i;
        }
        between[i] = true;
    }
    return between;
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
std::vector<std::size_t> LineBreaks(std::string_view utf8, const std::vector<std::size_t>& starts,
                                    const std::vector<bool>& between) {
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
            while (cut > lineStart + 1 && !between[cut]) {
                --cut;
            }
            lineStart = between[cut] ? cut : wanted;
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
                                    const std::vector<bool>& between,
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
            for (std::size_t at = i + kShownWordPiece; at < end; at += kShownWordPiece) {
                while (at < end && !between[at]) {
                    ++at;
                }
                if (at == end) {
                    break;
                }
                places.push_back(at);
            }
        }
        i = end;
    }
    return places;
}

}  // namespace

std::string ShownCharacters(std::string_view page) {
    const std::string utf8 = DisplayText(page);
    std::string shown;
    shown.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\0') {
            shown.append(kShownNul);
        } else {
            shown += c;
        }
    }
    return shown;
}

ShownPage ShowPage(std::string_view utf8) {
    const std::vector<std::size_t> starts = CharacterStarts(utf8);
    const std::vector<bool> between = ReaderBoundaries(utf8, starts);
    const std::vector<std::size_t> cuts = LineBreaks(utf8, starts, between);
    const std::vector<std::size_t> places = WordBreaks(utf8, starts, between, cuts);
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
