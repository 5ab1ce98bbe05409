// The picture of a window's items, kept from one paint to the next where the window's own
// pictures are kept (on the display's side, like the window's), so that a repaint of items that
// did not change is a copy of it, a scroll step a copy from where the step took the window in
// it (the picture wraps around) with the strips it uncovers painted, and a change of a few items
// a paint of where they were and are.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <functional>
#include <vector>

#include "vpx/shared/link_rect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vpx::app {

class ItemsLayer {
  public:
    // Draws the items that reach into `area` on dc, which shows only `area`, cleared.
    using Painter = std::function<void(wxDC& dc, const LinkRect& area)>;

    // How the items changed since the picture was last brought up to date.
    struct Change {
        bool all = true;              // anything may have changed: everything is painted afresh
        LinkPoint moved{};            // every item moved alike by this much
        std::vector<LinkRect> dirty;  // then the items changed here
    };

    ItemsLayer() = default;
    ~ItemsLayer();
    ItemsLayer(const ItemsLayer&) = delete;
    ItemsLayer& operator=(const ItemsLayer&) = delete;

    // Brings the picture of a window of `size` up to date with the change, painting through
    // `paint` what it changed (and everything when the picture is new or of another size),
    // in the window's font and colours; then copies it onto dc, the window's paint.
    void Show(wxDC& dc, wxSize size, const Change& change, const wxFont& font,
              const Painter& paint);
    // The next Show paints everything.
    void Forget();
    // The kept picture's size in device pixels (none before the first Show).
    wxSize PictureSize() const;

  private:
    // A part of the window and how far from it the picture keeps its pixels.
    struct Piece {
        LinkRect area;
        LinkPoint at;
    };

    // Moves the picture by `by`; false when nothing of it stays in view.
    bool Shift(LinkPoint by);
    // The parts of a part of the window that lie apart in the picture, which wraps around.
    std::vector<Piece> PiecesOf(const LinkRect& area) const;
    void PaintAreas(const std::vector<LinkRect>& areas, const wxFont& font, const Painter& paint);
    void PaintPiece(const Piece& piece, const wxFont& font, const Painter& paint);

    cairo_surface_t* picture_ = nullptr;
    // Where the window's top-left pixel lies in the picture: a move of the picture moves only
    // this, the picture going on at its start past its end.
    LinkPoint origin_{};
    wxSize size_;
};

// The parts of a window of `size` that a move by `by` of what it shows uncovers: none, one or
// two strips along its edges, or the whole window when nothing stays in view.
std::vector<LinkRect> UncoveredBy(LinkPoint by, wxSize size);

}  // namespace vpx::app
