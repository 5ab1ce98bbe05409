// Where a test or benchmark puts the mouse in the designer's window: a box, the link leaving it,
// or a point beside it, each only where the window shows what it names. Needs an X display.
#pragma once

#include <wx/gdicmn.h>

#include <optional>

#include "open_designer.h"

namespace vpx::app::testing {

enum class Spot { Box, Link, Nothing };

// The point of the spot at box n of the open document: the box's middle, the middle of the
// middle segment of the link leaving it, or 40 pixels right of the box, where the window shows
// it; nullopt when the box has no leaving link, or the window does not show there, inside its
// client area, what the spot names.
inline std::optional<wxPoint> SpotAt(const OpenDesigner& open, Spot spot, int n) {
    const document::CStatewrightCntrItem* box = open.Box(n);
    if (box == nullptr || box->m_leavingLinks.empty()) {
        return std::nullopt;
    }
    const ole::Rect r = box->m_rect;
    wxPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (spot == Spot::Link) {
        const auto& path = box->m_leavingLinks.front()->m_pSegmentList->Segments();
        const LinkSegment& s = *path[path.size() / 2];
        at = wxPoint((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
    } else if (spot == Spot::Nothing) {
        at.x = r.right + 40;
    }
    const document::CStatewrightCntrItem* shown =
        open.view().diagram()->HitTestItems({at.x, at.y}, false);
    const bool seen = spot == Spot::Box    ? shown == box
                      : spot == Spot::Link ? shown != nullptr && shown->IsLink()
                                           : shown == nullptr;
    // Where the window shows it: the items follow a step of the scroll bar later.
    const LinkPoint offset = open.view().diagram()->ShownOffset();
    at += wxPoint(offset.x, offset.y);
    if (!wxRect(open.canvas().GetClientSize()).Contains(at) || !seen) {
        return std::nullopt;
    }
    return at;
}

}  // namespace vpx::app::testing
