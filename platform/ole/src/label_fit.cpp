#include "vpx/ole/label_fit.h"

#include <algorithm>
#include <optional>

namespace vpx::ole {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// The byte length of the UTF-8 character that starts at text[at] (1 for a stray byte).
std::size_t CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - at);
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return k;
        }
    }
    return length;
}

// Drops the last UTF-8 character of line.
void DropLastChar(std::string& line) {
    std::size_t at = line.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) {
        --at;
    }
    line.erase(at);
}

// The text's words, each paragraph ("\n" ends one) closed by an empty word.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
            if (c == '\n') {
                words.emplace_back();
            }
        } else if (c != '\r') {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

class Wrapper {
  public:
    Wrapper(int width, double scale, TextMeasure& measure)
        : width_(width), scale_(scale), measure_(measure) {}

    bool Fits(std::string_view text) { return measure_.Width(text, scale_) <= width_; }

    // The words wrapped at blanks; nothing when a word is wider than the width and breakWords
    // is false, else such a word is broken between characters.
    std::optional<std::vector<std::string>> Wrap(const std::vector<std::string>& words,
                                                 bool breakWords) {
        std::vector<std::string> lines;
        std::string line;
        bool open = false;  // a line has been started in this paragraph
        for (const std::string& word : words) {
            if (word.empty()) {  // end of a paragraph
                lines.push_back(std::move(line));
                line.clear();
                open = false;
                continue;
            }
            std::string candidate = open ? line + " " + word : word;
            if (Fits(candidate)) {
                line = std::move(candidate);
                open = true;
                continue;
            }
            if (open) {
                lines.push_back(std::move(line));
                line.clear();
            }
            if (Fits(word)) {
                line = word;
            } else if (!breakWords) {
                return std::nullopt;
            } else {
                line = BreakWord(word, lines);
            }
            open = true;
        }
        if (open || lines.empty()) {
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // Appends to lines the full-width pieces of a word wider than the width; returns the rest.
    std::string BreakWord(std::string_view word, std::vector<std::string>& lines) {
        std::string piece;
        for (std::size_t at = 0; at < word.size();) {
            const std::size_t length = CharLength(word, at);
            std::string longer = piece + std::string(word.substr(at, length));
            if (!piece.empty() && !Fits(longer)) {
                lines.push_back(std::move(piece));
                piece = std::string(word.substr(at, length));
            } else {
                piece = std::move(longer);
            }
            at += length;
        }
        return piece;
    }

    // line with an ellipsis in place of as many of its last characters as it takes to fit.
    std::string WithEllipsis(std::string line) {
        while (!line.empty() && !Fits(line + std::string(kEllipsis))) {
            DropLastChar(line);
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        return line + std::string(kEllipsis);
    }

  private:
    int width_;
    double scale_;
    TextMeasure& measure_;
};

std::size_t LinesInHeight(int height, int lineHeight) {
    return lineHeight > 0 ? static_cast<std::size_t>(std::max(1, height / lineHeight)) : 1;
}

}  // namespace

LabelLayout FitLabel(std::string_view text, int width, int height, TextMeasure& measure) {
    const std::vector<std::string> words = Words(text);
    if (words.empty()) {
        return {};
    }
    double scale = 1.0;
    for (;; scale *= 0.9) {
        Wrapper wrapper(width, scale, measure);
        const auto lines = wrapper.Wrap(words, false);
        if (lines && lines->size() <= LinesInHeight(height, measure.LineHeight(scale))) {
            return {scale, *lines, false};
        }
        if (scale * 0.9 < kSmallestLabelScale) {
            break;
        }
    }
    Wrapper wrapper(width, scale, measure);
    LabelLayout layout{scale, *wrapper.Wrap(words, true), false};
    const std::size_t room = LinesInHeight(height, measure.LineHeight(scale));
    if (layout.lines.size() > room) {
        layout.lines.resize(room);
        layout.lines.back() = wrapper.WithEllipsis(layout.lines.back());
        layout.cut = true;
    }
    return layout;
}

}  // namespace vpx::ole
