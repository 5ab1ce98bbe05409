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
    for (cairo_surface_t** surface : {&picture_, &spare_}) {
        if (*surface != nullptr) {
            cairo_surface_destroy(*surface);
            *surface = nullptr;
        }
    }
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
    if (by == LinkPoint{}) {
        return true;
    }
    if (std::abs(std::int64_t{by.x}) >= size_.x || std::abs(std::int64_t{by.y}) >= size_.y) {
        return false;
    }
    // Into the spare picture, made once: a new one at each step would cost the display a
    // picture's worth of memory cleared, as much again as the copy. Only where the old picture
    // lands: the display copies that as it is, where a paint of the whole would take it through
    // its slow path to clear what the move uncovers, which is painted anew all the same.
    if (spare_ == nullptr) {
        spare_ = SurfaceLike(picture_, size_);
    }
    cairo_t* cr = cairo_create(spare_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, picture_, by.x, by.y);
    cairo_rectangle(cr, std::max(0, by.x), std::max(0, by.y), size_.x - std::abs(by.x),
                    size_.y - std::abs(by.y));
    cairo_fill(cr);
    cairo_destroy(cr);
    std::swap(picture_, spare_);
    return true;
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
    for (const LinkRect& area : areas) {
        // Each area on a device context of its own, as each paint of the window had one.
        cairo_t* cr = cairo_create(picture_);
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
    cairo_set_source_surface(window, picture_, 0, 0);
    cairo_paint(window);
    cairo_restore(window);
}

}  // namespace vpx::app
