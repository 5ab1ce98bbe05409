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

// A control's font: its face in the given pixel height, bold from weight 700.
wxFont MakeFont(const Font& font) {
    wxFontInfo info(wxSize(0, font.height));
    info.FaceName(font.face).Family(wxFONTFAMILY_SWISS);
    if (font.weight >= 700) {
        info.Bold();
    }
    return wxFont(info);
}

// Appends the bytes of value to key.
template <typename T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Few fonts take turns in a paint: more than this many are all described afresh.
constexpr std::size_t kMostFonts = 16;

// A graphics context makes its font afresh at each change of font or text colour, which costs
// more than the short texts of a box: a paint changes them only where they differ.
void UseFont(wxDC& dc, const wxFont& font) {
    if (!dc.GetFont().IsSameAs(font)) {
        dc.SetFont(font);
    }
}

void UseTextColour(wxDC& dc, const wxColour& colour) {
    if (dc.GetTextForeground() != colour) {
        dc.SetTextForeground(colour);
    }
}

}  // namespace

const TextLayout* TextLayoutCache::Find(const std::string& key) const {
    const auto it = kept_.find(key);
    return it == kept_.end() ? nullptr : &it->second;
}

const TextLayout& TextLayoutCache::Keep(const std::string& key, TextLayout layout) {
    if (kept_.size() >= kMostKept) {
        kept_.clear();
    }
    return kept_.insert_or_assign(key, std::move(layout)).first->second;
}

const std::string& TextLayoutCache::FontKey(const wxFont& font) {
    // A font's data is never changed in place (a changed font gets data of its own), so the
    // same data is the same font.
    for (const auto& [kept, key] : fontKeys_) {
        if (kept.GetRefData() == font.GetRefData()) {
            return key;
        }
    }
    if (fontKeys_.size() >= kMostFonts) {
        fontKeys_.clear();
    }
    fontKeys_.emplace_back(
        font, font.IsOk() ? std::string(font.GetNativeFontInfoDesc().utf8_str()) : std::string());
    return fontKeys_.back().second;
}

const wxFont& TextLayoutCache::FontOf(const Font& font) {
    std::string key = font.face;
    AppendBytes(key, font.height);
    AppendBytes(key, font.weight);
    for (const auto& [kept, made] : fonts_) {
        if (kept == key) {
            return made;
        }
    }
    if (fonts_.size() >= kMostFonts) {
        fonts_.clear();
    }
    fonts_.emplace_back(std::move(key), MakeFont(font));
    return fonts_.back().second;
}

WxDrawContext::WxDrawContext(wxDC& dc, TextLayoutCache* layouts) : dc_(dc), layouts_(layouts) {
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

TextLayout WxDrawContext::FitLabelNow(const Rect& rect, std::string_view text) {
    const wxFont font = dc_.GetFont();
    DcTextMeasure measure(dc_, font);
    // The first two lines of the box belong to the label: the box's own text starts below them.
    const int height = std::min(rect.Height(), 2 * measure.LineHeight(1.0));
    const LabelLayout layout = FitLabel(text, rect.Width(), height, measure);
    TextLayout laid;
    if (layout.lines.empty()) {
        return laid;
    }
    laid.font = ScaledFont(font, layout.scale);
    dc_.SetFont(laid.font);
    laid.lineHeight = dc_.GetCharHeight();
    for (const std::string& line : layout.lines) {
        laid.lines.push_back(wxString::FromUTF8(line.data(), line.size()));
    }
    return laid;
}

TextLayout WxDrawContext::LayOutNow(const Rect& rect, std::string_view text, unsigned flags) {
    if ((flags & TextShrinkToFit) != 0) {
        return FitLabelNow(rect, text);
    }
    const wxString all = wxString::FromUTF8(text.data(), text.size());
    TextLayout laid;
    laid.font = dc_.GetFont();
    laid.lines = (flags & TextWordBreak) != 0 ? WrapLines(dc_, all, rect.Width())
                                              : std::vector<wxString>{all.BeforeFirst('\n')};
    laid.lineHeight = dc_.GetCharHeight();
    return laid;
}

const TextLayout& WxDrawContext::LayOut(const Rect& rect, std::string_view text, unsigned flags) {
    if (layouts_ == nullptr) {
        laid_ = LayOutNow(rect, text, flags);
        return laid_;
    }
    // Everything the layout depends on: how the text is laid out, the room it has, the scale
    // and font it is measured in, and the text itself.
    std::string key(1, (flags & TextShrinkToFit) != 0 ? 'L'
                       : (flags & TextWordBreak) != 0 ? 'W'
                                                      : 'F');
    AppendBytes(key, rect.Width());
    AppendBytes(key, rect.Height());
    double x = 1;
    double y = 1;
    dc_.GetUserScale(&x, &y);
    AppendBytes(key, x);
    AppendBytes(key, y);
    dc_.GetLogicalScale(&x, &y);
    AppendBytes(key, x);
    AppendBytes(key, y);
    key += layouts_->FontKey(dc_.GetFont());
    key.push_back('\0');
    key.append(text);
    if (const TextLayout* kept = layouts_->Find(key)) {
        return *kept;
    }
    return layouts_->Keep(key, LayOutNow(rect, text, flags));
}

void WxDrawContext::DrawText(const Rect& rect, std::string_view text, const Font* font,
                             Colour colour, unsigned flags) {
    const wxFont previous = dc_.GetFont();
    if (font != nullptr && !font->face.empty()) {
        UseFont(dc_, layouts_ != nullptr ? layouts_->FontOf(*font) : MakeFont(*font));
    }
    UseTextColour(dc_, ToWx(colour));
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const bool label = (flags & TextShrinkToFit) != 0;
    const TextLayout& laid = LayOut(rect, text, flags);
    if (!laid.lines.empty()) {
        if (label) {
            UseFont(dc_, laid.font);  // the label's own size
        }
        wxDCClipper clip(dc_, wxRect(rect.left, rect.top, rect.Width(), rect.Height()));
        int y = rect.top;
        for (const wxString& line : laid.lines) {
            // A label's lines were fitted to the rect; another text stops at its bottom.
            if (!label && y >= rect.bottom) {
                break;
            }
            dc_.DrawText(line, rect.left, y);
            y += laid.lineHeight;
        }
    }
    UseFont(dc_, previous);
}

}  // namespace vpx::ole
