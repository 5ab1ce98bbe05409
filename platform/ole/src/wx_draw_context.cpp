#include "vpx/ole/wx_draw_context.h"

#include <wx/font.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "vpx/ole/label_fit.h"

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

// A font the given share of font's size.
wxFont ScaledFont(const wxFont& font, double scale) {
    wxFont scaled = font;
    if (scaled.IsOk() && scale != 1.0) {
        scaled.SetFractionalPointSize(font.GetFractionalPointSize() * scale);
    }
    return scaled;
}

// Text sizes in a device context with its font scaled.
class DcTextMeasure : public TextMeasure {
  public:
    DcTextMeasure(wxDC& dc, const wxFont& font) : dc_(dc), font_(font) {}

    int Width(std::string_view text, double scale) override {
        Use(scale);
        return dc_.GetTextExtent(wxString::FromUTF8(text.data(), text.size())).x;
    }
    int LineHeight(double scale) override {
        Use(scale);
        return dc_.GetCharHeight();
    }

  private:
    void Use(double scale) {
        if (scale != scale_) {
            dc_.SetFont(ScaledFont(font_, scale));
            scale_ = scale;
        }
    }

    wxDC& dc_;
    wxFont font_;
    double scale_ = 1.0;
};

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

void WxDrawContext::DrawLabel(const Rect& rect, std::string_view text) {
    const wxFont font = dc_.GetFont();
    DcTextMeasure measure(dc_, font);
    // The first two lines of the box belong to the label: the box's own text starts below them.
    const int height = std::min(rect.Height(), 2 * measure.LineHeight(1.0));
    const LabelLayout layout = FitLabel(text, rect.Width(), height, measure);
    if (layout.lines.empty()) {
        return;
    }
    dc_.SetFont(ScaledFont(font, layout.scale));
    const int lineHeight = dc_.GetCharHeight();
    wxDCClipper clip(dc_, wxRect(rect.left, rect.top, rect.Width(), rect.Height()));
    int y = rect.top;
    for (const std::string& line : layout.lines) {
        dc_.DrawText(wxString::FromUTF8(line.data(), line.size()), rect.left, y);
        y += lineHeight;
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
    dc_.SetTextForeground(ToWx(colour));
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if ((flags & TextShrinkToFit) != 0) {
        DrawLabel(rect, text);
        dc_.SetFont(previous);
        return;
    }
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
