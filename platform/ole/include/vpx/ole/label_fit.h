// How a box's label is laid out in a box narrower than the label: whole, on more lines or in
// smaller type, and cut with an ellipsis only where even that cannot hold it. Plain logic over a
// measuring interface, so that it runs the same for the screen, the printer and the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vpx::ole {

// Sizes of text in a font at a scale of its size (1: the font itself), in pixels.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual int Width(std::string_view text, double scale) = 0;
    virtual int LineHeight(double scale) = 0;
};

struct LabelLayout {
    double scale = 1.0;
    std::vector<std::string> lines;
    // Text was left out; the last line ends with an ellipsis in its place.
    bool cut = false;
};

// The smallest scale a label is drawn at: half the font's size.
inline constexpr double kSmallestLabelScale = 0.5;

// Lays out text (UTF-8; "\n" starts a new line) in width x height pixels: at the largest of the
// scales 1, 0.9, 0.81, ... not below kSmallestLabelScale at which its words, wrapped at blanks,
// fit the width and its lines the height (one line always counts as fitting the height). Where
// none does, at the smallest of those scales with words wider than the width broken between
// characters, and with as many lines as the height holds, the last ending in "…" where text was
// left out. No line is wider than width unless a single character is.
LabelLayout FitLabel(std::string_view text, int width, int height, TextMeasure& measure);

}  // namespace vpx::ole
