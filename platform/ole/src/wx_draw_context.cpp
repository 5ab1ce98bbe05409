#include "vpx/ole/wx_draw_context.h"

#include <wx/font.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vpx::ole {

namespace {

wxColour ToWx(Colour c) {
    return wxColour(c.red, c.green, c.blue);
}

// Splits text into the lines drawn in `width` pixels: at '\n', and at blanks where a line would
// grow wider than the rectangle (a word wider than it stays whole).
std::vector<wxString> WrapLines(wxDC& dc, const wxString& text, int width) {
    std::vector<wxString> lines;
    wxString line;
    wxString word;
    const auto flushWord = [&]() {
        if (word.empty()) {
            return;
        }
        wxString candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && dc.GetTextExtent(candidate).GetWidth() > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (wxUniChar c : text) {
        if (c == '\n') {
            flushWord();
            lines.push_back(line);
            line.clear();
        } else if (c == ' ' || c == '\t') {
            flushWord();
        } else if (c != '\r') {
            word += c;
        }
    }
    flushWord();
    lines.push_back(line);
    return lines;
}

// The angle in degrees, counter-clockwise from three o'clock, of the direction from the centre
// of box towards p (screen y grows downwards).
double AngleOf(const Rect& box, Point p) {
    const double cx = (static_cast<double>(box.left) + box.right) / 2.0;
    const double cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
    return std::atan2(cy - p.y, p.x - cx) * 180.0 / std::numbers::pi;
}

}  // namespace

WxDrawContext::WxDrawContext(wxDC& dc) : dc_(dc) {
    const wxPen& pen = dc_.GetPen();
    if (pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT) {
        const wxColour c = pen.GetColour();
        pen_ = {{c.Red(), c.Green(), c.Blue()}, std::max(1, pen.GetWidth())};
    }
}

Pen WxDrawContext::SelectPen(const Pen& pen) {
    const Pen previous = pen_;
    pen_ = pen;
    return previous;
}

void WxDrawContext::LineTo(Point to) {
    dc_.SetPen(wxPen(ToWx(pen_.colour), pen_.width));
    dc_.DrawLine(position_.x, position_.y, to.x, to.y);
    position_ = to;
}

void WxDrawContext::SetPixel(Point at, Colour colour) {
    dc_.SetPen(wxPen(ToWx(colour)));
    dc_.DrawPoint(at.x, at.y);
}

void WxDrawContext::Arc(const Rect& box, Point from, Point to) {
    dc_.SetPen(wxPen(ToWx(pen_.colour), pen_.width));
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    double start = AngleOf(box, from);
    double end = AngleOf(box, to);
    if (end <= start) {
        end += 360.0;  // counter-clockwise from start round to end
    }
    dc_.DrawEllipticArc(box.left, box.top, box.Width(), box.Height(), start, end);
}

void WxDrawContext::ArcTo(const Rect& box, Point from, Point to) {
    LineTo(EllipsePoint(box, from));
    Arc(box, from, to);
    position_ = EllipsePoint(box, to);
}

void WxDrawContext::FillPolygon(std::span<const Point> corners, Colour colour) {
    std::vector<wxPoint> points;
    points.reserve(corners.size());
    for (const Point& p : corners) {
        points.emplace_back(p.x, p.y);
    }
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ToWx(colour)));
    dc_.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxWINDING_RULE);
}

void WxDrawContext::FillRect(const Rect& rect, Colour colour) {
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ToWx(colour)));
    dc_.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void WxDrawContext::FrameRect(const Rect& rect, Colour colour) {
    dc_.SetPen(wxPen(ToWx(colour)));
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    dc_.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void WxDrawContext::DrawBumpEdge(const Rect& rect) {
    const wxColour light(255, 255, 255);
    const wxColour shadow(128, 128, 128);
    const auto edge = [this](const Rect& r, const wxColour& topLeft, const wxColour& bottomRight) {
        dc_.SetPen(wxPen(topLeft));
        dc_.DrawLine(r.left, r.bottom - 1, r.left, r.top);
        dc_.DrawLine(r.left, r.top, r.right - 1, r.top);
        dc_.SetPen(wxPen(bottomRight));
        dc_.DrawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
        dc_.DrawLine(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
    };
    edge(rect, light, shadow);           // raised outer
    edge(rect.Inset(1), shadow, light);  // sunken inner
}

void WxDrawContext::ShrinkToWidth(const wxString& line, int width) {
    wxFont font = dc_.GetFont();
    if (!font.IsOk()) {
        return;
    }
    const double floor = font.GetFractionalPointSize() / 2;
    while (dc_.GetTextExtent(line).x > width && font.GetFractionalPointSize() * 0.9 >= floor) {
        font.SetFractionalPointSize(font.GetFractionalPointSize() * 0.9);
        dc_.SetFont(font);
    }
}

void WxDrawContext::DrawText(const Rect& rect, std::string_view text, const Font* font,
                             Colour colour, unsigned flags) {
    const wxFont previous = dc_.GetFont();
    if (font != nullptr && !font->face.empty()) {
        wxFontInfo info(wxSize(0, font->height));
        info.FaceName(font->face).Family(wxFONTFAMILY_SWISS);
        if (font->weight >= 700) {
            info.Bold();
        }
        dc_.SetFont(wxFont(info));
    }
    if ((flags & TextShrinkToFit) != 0) {
        ShrinkToWidth(wxString::FromUTF8(text.data(), text.size()).BeforeFirst('\n'), rect.Width());
    }
    dc_.SetTextForeground(ToWx(colour));
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxDCClipper clip(dc_, wxRect(rect.left, rect.top, rect.Width(), rect.Height()));
    const wxString all = wxString::FromUTF8(text.data(), text.size());
    const std::vector<wxString> lines = (flags & TextWordBreak) != 0
                                            ? WrapLines(dc_, all, rect.Width())
                                            : std::vector<wxString>{all.BeforeFirst('\n')};
    int y = rect.top;
    const int lineHeight = dc_.GetCharHeight();
    for (const wxString& line : lines) {
        if (y >= rect.bottom) {
            break;
        }
        dc_.DrawText(line, rect.left, y);
        y += lineHeight;
    }
    dc_.SetFont(previous);
}

}  // namespace vpx::ole
