#include "items_layer.h"

#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vpx::app {

namespace {

bool Empty(const LinkRect& r) {
    return IsRectEmpty(r);
}

// v within [0, size).
std::int32_t Wrapped(std::int64_t v, std::int32_t size) {
    const std::int64_t r = v % size;
    return static_cast<std::int32_t>(r < 0 ? r + size : r);
}

// A surface like `like` of `size` in the window's pixels. It takes the device scale of `like`
// and has as many device pixels to each of the window's: cairo scales the size it is asked for.
cairo_surface_t* SurfaceLike(cairo_surface_t* like, wxSize size) {
    return cairo_surface_create_similar(like, cairo_surface_get_content(like), size.x, size.y);
}

// A graphics context made over a cairo context of its own does not know the size of what it
// draws on, which a device context over it takes for the bounds of every clipping: each text
// clipped to its box would leave nothing to draw on after it. The size is a protected field of
// the toolkit's class, reached through a pointer to the member.
struct GraphicsSize : wxGraphicsContext {
    static void Set(wxGraphicsContext& gc, wxSize size) {
        constexpr wxDouble wxGraphicsContext::*width = &GraphicsSize::m_width;
        constexpr wxDouble wxGraphicsContext::*height = &GraphicsSize::m_height;
        gc.*width = size.x;
        gc.*height = size.y;
    }
};

}  // namespace

std::vector<LinkRect> UncoveredBy(LinkPoint by, wxSize size) {
    const LinkRect window{0, 0, size.x, size.y};
    if (std::abs(std::int64_t{by.x}) >= size.x || std::abs(std::int64_t{by.y}) >= size.y) {
        return {window};
    }
    std::vector<LinkRect> strips;
    if (by.x > 0) {
        strips.push_back({0, 0, by.x, size.y});
    } else if (by.x < 0) {
        strips.push_back({size.x + by.x, 0, size.x, size.y});
    }
    if (by.y > 0) {
        strips.push_back({0, 0, size.x, by.y});
    } else if (by.y < 0) {
        strips.push_back({0, size.y + by.y, size.x, size.y});
    }
    return strips;
}

ItemsLayer::~ItemsLayer() {
    Forget();
}

void ItemsLayer::Forget() {
    if (picture_ != nullptr) {
        cairo_surface_destroy(picture_);
        picture_ = nullptr;
    }
    origin_ = {};
}

wxSize ItemsLayer::PictureSize() const {
    if (picture_ == nullptr) {
        return {};
    }
    // A drawing on it reaches its whole extent, in the window's pixels; each holds the surface's
    // device scale of device pixels.
    cairo_t* cr = cairo_create(picture_);
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    cairo_destroy(cr);
    double sx = 1;
    double sy = 1;
    cairo_surface_get_device_scale(picture_, &sx, &sy);
    return {static_cast<int>(std::lround((right - left) * sx)),
            static_cast<int>(std::lround((bottom - top) * sy))};
}

bool ItemsLayer::Shift(LinkPoint by) {
    if (std::abs(std::int64_t{by.x}) >= size_.x || std::abs(std::int64_t{by.y}) >= size_.y) {
        return false;
    }
    // The picture wraps around: what moved keeps its pixels, and only where the window's
    // top-left lies in it changes.
    origin_ = {Wrapped(origin_.x - by.x, size_.x), Wrapped(origin_.y - by.y, size_.y)};
    return true;
}

std::vector<ItemsLayer::Piece> ItemsLayer::PiecesOf(const LinkRect& area) const {
    // Along each axis the window's span [from, to) lies in the picture at [from + o, to + o),
    // which past the picture's end goes on at its start.
    const auto split = [](std::int32_t from, std::int32_t to, std::int32_t o, std::int32_t size) {
        std::vector<std::pair<LinkPoint, std::int32_t>> spans;  // {from, to}, and where it lies
        const std::int32_t edge = size - o;                     // the window's place of the wrap
        if (from < edge) {
            spans.push_back({{from, std::min(to, edge)}, o});
        }
        if (to > edge) {
            spans.push_back({{std::max(from, edge), to}, o - size});
        }
        return spans;
    };
    std::vector<Piece> pieces;
    for (const auto& [x, dx] : split(area.left, area.right, origin_.x, size_.x)) {
        for (const auto& [y, dy] : split(area.top, area.bottom, origin_.y, size_.y)) {
            pieces.push_back({{x.x, y.x, x.y, y.y}, {dx, dy}});
        }
    }
    return pieces;
}

namespace {

// The device context as a paint of the window starts: cleared to the window's colour, its text
// in the window's font and text colour on no background, shapes unfilled.
void Prepare(wxDC& dc, const wxFont& font) {
    dc.SetFont(font);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

}  // namespace

void ItemsLayer::PaintAreas(const std::vector<LinkRect>& areas, const wxFont& font,
                            const Painter& paint) {
    for (const LinkRect& whole : areas) {
        for (const Piece& piece : PiecesOf(whole)) {
            PaintPiece(piece, font, paint);
        }
    }
}

void ItemsLayer::PaintPiece(const Piece& piece, const wxFont& font, const Painter& paint) {
    const LinkRect& area = piece.area;
    // Each area on a device context of its own, as each paint of the window had one, with the
    // window's pixels where the picture keeps them.
    cairo_t* cr = cairo_create(picture_);
    cairo_translate(cr, piece.at.x, piece.at.y);
    // Clipped as the toolkit clips a window's paint, beneath what the items clip.
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    wxGraphicsContext* gc =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
    cairo_destroy(cr);  // the context holds it
    GraphicsSize::Set(*gc, size_);
    gc->EnableOffset(true);  // one-pixel lines on the pixels, as on the window's own paint
    wxGCDC dc(gc);
    Prepare(dc, font);
    paint(dc, area);
}

void ItemsLayer::Show(wxDC& dc, wxSize size, const Change& change, const wxFont& font,
                      const Painter& paint) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* window = gc != nullptr ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    const LinkRect whole{0, 0, size.x, size.y};
    if (window == nullptr || size.x <= 0 || size.y <= 0) {
        Prepare(dc, font);
        paint(dc, whole);  // no picture to keep: the items straight onto the paint
        return;
    }
    std::vector<LinkRect> areas;
    if (picture_ == nullptr || size != size_) {
        Forget();
        picture_ = SurfaceLike(cairo_get_target(window), size);
        size_ = size;
        areas.push_back(whole);
    } else if (change.all || !Shift(change.moved)) {
        areas.push_back(whole);
    } else {
        areas = UncoveredBy(change.moved, size);
        areas.insert(areas.end(), change.dirty.begin(), change.dirty.end());
        for (LinkRect& area : areas) {
            area = IntersectRect(area, whole);
        }
        std::erase_if(areas, Empty);
    }
    PaintAreas(areas, font, paint);
    cairo_save(window);
    cairo_set_source_surface(window, picture_, -origin_.x, -origin_.y);
    cairo_pattern_set_extend(cairo_get_source(window), CAIRO_EXTEND_REPEAT);
    cairo_paint(window);
    cairo_restore(window);
}

}  // namespace vpx::app
