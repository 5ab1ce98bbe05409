// Where the benchmarks' mouse goes in the designer's window: a box, the link leaving it, or a
// point beside it, each checked against what the window shows there. Needs an X display.
#pragma once

#include <wx/gdicmn.h>

#include <cstdio>
#include <cstdlib>

#include "open_designer.h"

namespace vpx::bench {

enum class Spot { Box, Link, Nothing };

// The point of the spot at box n of the open document: the box's middle, the middle of the link
// leaving it, or 40 pixels right of the box; ends the process when the window does not show there
// what the spot names, since a benchmark that clicked elsewhere would time something else.
inline wxPoint SpotAt(const app::testing::OpenDesigner& open, Spot spot, int n) {
    const document::CStatewrightCntrItem* box = open.Box(n);
    if (box == nullptr || box->m_leavingLinks.empty()) {
        std::fprintf(stderr, "no box %d with a link\n", n);
        std::exit(1);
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
    if (!wxRect(open.canvas().GetClientSize()).Contains(at) || !seen) {
        std::fprintf(stderr, "the window does not show spot %d of box %d at (%d, %d)\n",
                     static_cast<int>(spot), n, at.x, at.y);
        std::exit(1);
    }
    return at;
}

}  // namespace vpx::bench
