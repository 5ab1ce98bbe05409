/*
 * Carries out the link painter's drawing calls on a wx device context. MoveTo, LineTo and ArcTo
 * keep a current point in at_. Arcs arrive as a bounding box and two points, and they are drawn as
 * angles on the ellipse inscribed in that box. Calls that set a temporary pen or brush restore the
 * previous one afterwards.
 */
#include "wx_link_painter.h"

#include <cmath>
#include <vector>

namespace vpx::app {

namespace {

wxColour Wx(links::Rgb c) {
    return wxColour(c.red, c.green, c.blue);
}

// The angle in degrees (counter-clockwise, y up) of p seen from the box's centre.
double AngleOf(const LinkRect& box, LinkPoint p) {
    // Screen y grows downward, hence cy - p.y; for box (0, 0, 100, 100) and p (50, 0), atan2(50,
    // 0) gives 90.
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    return std::atan2(cy - p.y, p.x - cx) * 180.0 / M_PI;
}

// Only the angle matters, so a point off the ellipse is carried along its ray onto it; in box (0,
// 0, 100, 100), 90 degrees gives (50, 0).
LinkPoint OnEllipse(const LinkRect& box, double degrees) {
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0;
    const double ry = (box.bottom - box.top) / 2.0;
    const double a = degrees * M_PI / 180.0;
    return {static_cast<int32_t>(std::lround(cx + rx * std::cos(a))),
            static_cast<int32_t>(std::lround(cy - ry * std::sin(a)))};
}

}  // namespace

links::Pen WxLinkPainter::SelectPen(const links::Pen& pen) {
    // Returns the old pen so callers can restore it; wx gets a width of at least 1, while pen_
    // keeps the width as given.
    links::Pen previous = pen_;
    pen_ = pen;
    dc_.SetPen(wxPen(Wx(pen.colour), std::max(1, pen.width)));
    return previous;
}

void WxLinkPainter::LineTo(LinkPoint to) {
    dc_.DrawLine(at_.x, at_.y, to.x, to.y);
    at_ = to;
}

void WxLinkPainter::SetPixel(LinkPoint at, links::Rgb colour) {
    wxPen previous = dc_.GetPen();
    dc_.SetPen(wxPen(Wx(colour)));
    dc_.DrawPoint(at.x, at.y);
    dc_.SetPen(previous);
}

LinkPoint WxLinkPainter::DrawArc(const LinkRect& box, LinkPoint from, LinkPoint to) {
    const double start = AngleOf(box, from);
    double end = AngleOf(box, to);
    // wx draws counter-clockwise from start to end, so an end at or below start is lifted by a
    // turn: 350 to 10 becomes 350 to 370, and equal points give the whole ellipse.
    if (end <= start) {
        end += 360.0;
    }
    wxBrush previous = dc_.GetBrush();
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    dc_.DrawEllipticArc(box.left, box.top, box.right - box.left, box.bottom - box.top, start, end);
    dc_.SetBrush(previous);
    // An end above 360 still maps to the right point, since cos and sin repeat.
    return OnEllipse(box, end);
}

void WxLinkPainter::Arc(const LinkRect& box, LinkPoint from, LinkPoint to) {
    DrawArc(box, from, to);
}

void WxLinkPainter::ArcTo(const LinkRect& box, LinkPoint from, LinkPoint to) {
    // A line runs from the current point to the arc's start; the arc's end then becomes the
    // current point, which plain Arc leaves unchanged.
    LineTo(OnEllipse(box, AngleOf(box, from)));
    at_ = DrawArc(box, from, to);
}

void WxLinkPainter::FillPolygon(std::span<const LinkPoint> corners, links::Rgb colour) {
    std::vector<wxPoint> points;
    for (LinkPoint p : corners) {
        points.emplace_back(p.x, p.y);
    }
    wxPen previousPen = dc_.GetPen();
    wxBrush previousBrush = dc_.GetBrush();
    // No outline is drawn, and the winding rule fills overlapping or self-crossing parts as well.
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(Wx(colour)));
    dc_.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxWINDING_RULE);
    dc_.SetPen(previousPen);
    dc_.SetBrush(previousBrush);
}

}  // namespace vpx::app
