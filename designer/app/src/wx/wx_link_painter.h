// The link geometry's drawing calls over a wx device context.
#pragma once

#include <wx/dc.h>

#include "vpx/links/link_painter.h"

namespace vpx::app {

class WxLinkPainter : public links::LinkPainter {
  public:
    explicit WxLinkPainter(wxDC& dc) : dc_(dc) {}

    links::Pen SelectPen(const links::Pen& pen) override;
    void MoveTo(LinkPoint to) override { at_ = to; }
    void LineTo(LinkPoint to) override;
    void SetPixel(LinkPoint at, links::Rgb colour) override;
    void Arc(const LinkRect& box, LinkPoint from, LinkPoint to) override;
    void ArcTo(const LinkRect& box, LinkPoint from, LinkPoint to) override;
    void FillPolygon(std::span<const LinkPoint> corners, links::Rgb colour) override;

  private:
    // Draws the arc and returns its end point on the ellipse.
    LinkPoint DrawArc(const LinkRect& box, LinkPoint from, LinkPoint to);

    wxDC& dc_;
    LinkPoint at_;
    links::Pen pen_{links::kBlack, 1};
};

}  // namespace vpx::app
