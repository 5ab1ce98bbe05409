// A DrawContext over a wx device context, for hosts that paint controls in a wx window
// (target platform_ole_wx).
#pragma once

#include <wx/dc.h>

#include "vpx/ole/draw.h"

namespace vpx::ole {

class WxDrawContext : public DrawContext {
  public:
    // The current pen starts as the device context's own pen, so that lines follow what the
    // host selected (black when it has none).
    explicit WxDrawContext(wxDC& dc);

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
    // A box's label in rect with the context's font, laid out by FitLabel over the rect's first
    // two lines.
    void DrawLabel(const Rect& rect, std::string_view text);

    wxDC& dc_;
    Pen pen_{Black, 1};
    Point position_;
};

}  // namespace vpx::ole
