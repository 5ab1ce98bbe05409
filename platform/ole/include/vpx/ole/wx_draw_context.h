// A DrawContext over a wx device context, for hosts that paint controls in a wx window
// (target platform_ole_wx).
#pragma once

#include <wx/dc.h>
#include <wx/font.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vpx/ole/draw.h"

namespace vpx::ole {

// A text as it is drawn: its lines, the font they are drawn in and the height of a line.
struct TextLayout {
    wxFont font;
    int lineHeight = 0;
    std::vector<wxString> lines;
};

// The texts of one window's paints as they were laid out, kept from one paint to the next: a
// box's label is fitted again (FitLabel) and a wrapped text wrapped again only when its text,
// its rectangle's size, its font, its flags or the device context's scale changes. A window
// hands the same one to the WxDrawContext of each of its paints; a print lays out afresh.
class TextLayoutCache {
  public:
    // The layout kept under key; null when none is.
    const TextLayout* Find(const std::string& key) const;
    const TextLayout& Keep(const std::string& key, TextLayout layout);
    std::size_t Size() const { return kept_.size(); }

    // What tells font apart from other fonts in a key.
    const std::string& FontKey(const wxFont& font);
    // The font of a control's Font, made once.
    const wxFont& FontOf(const Font& font);

    // More layouts than any diagram shows at once: past it, all are laid out afresh.
    static constexpr std::size_t kMostKept = 1 << 14;

  private:
    std::unordered_map<std::string, TextLayout> kept_;
    // Each font kept with its description: holding the font keeps its data, by whose address
    // it is found, from going to another font.
    std::vector<std::pair<wxFont, std::string>> fontKeys_;
    std::vector<std::pair<std::string, wxFont>> fonts_;
};

class WxDrawContext : public DrawContext {
  public:
    // The current pen starts as the device context's own pen, so that lines follow what the
    // host selected (black when it has none). With layouts, texts are laid out through it.
    explicit WxDrawContext(wxDC& dc, TextLayoutCache* layouts = nullptr);

    void FillRect(const Rect& rect, Colour colour) override;
    void FrameRect(const Rect& rect, Colour colour) override;
    void DrawBumpEdge(const Rect& rect) override;
    void DrawText(const Rect& rect, std::string_view text, const Font* font, Colour colour,
                  unsigned flags) override;

    Pen SelectPen(const Pen& pen) override;
    void MoveTo(Point to) override { position_ = to; }
    void LineTo(Point to) override;
    void SetPixel(Point at, Colour colour) override;
    void Arc(const Rect& box, Point from, Point to) override;
    void ArcTo(const Rect& box, Point from, Point to) override;
    void FillPolygon(std::span<const Point> corners, Colour colour) override;

  private:
    // The lines of text in rect with the context's current font: a box's label
    // (TextShrinkToFit) laid out by FitLabel over the rect's first two lines, a TextWordBreak
    // text wrapped at words and '\n', any other text its first line.
    const TextLayout& LayOut(const Rect& rect, std::string_view text, unsigned flags);
    TextLayout LayOutNow(const Rect& rect, std::string_view text, unsigned flags);
    TextLayout FitLabelNow(const Rect& rect, std::string_view text);

    wxDC& dc_;
    TextLayoutCache* layouts_;
    TextLayout laid_;  // the last layout made without layouts_
    Pen pen_{Black, 1};
    Point position_;
};

}  // namespace vpx::ole
