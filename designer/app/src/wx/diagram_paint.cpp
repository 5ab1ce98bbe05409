#include "diagram_paint.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "vpx/links/link_drawing.h"
#include "wx_link_painter.h"

namespace vpx::app {

namespace {

using document::CStatewrightCntrItem;

// How far the ink of a box or self loop may reach out of its rectangle: its lines are drawn
// with pens one pixel wide, the loop's ellipse inside the rectangle.
constexpr std::int32_t kItemInk = 2;
// How far the ink of a link may reach out of the box around its segments: a hop is 4 pixels
// wide, the arrow head less than 12 long, and the transition value stands at most 44 pixels right
// of and 18 above a point of its middle segment (the link control's drawing).
constexpr std::int32_t kLinkInk = 48;

std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Rectangles in 64 bits, so that no margin added to a coordinate overflows.
struct Box {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;

    void Add(LinkPoint p) {
        left = std::min<std::int64_t>(left, p.x);
        top = std::min<std::int64_t>(top, p.y);
        right = std::max<std::int64_t>(right, p.x);
        bottom = std::max<std::int64_t>(bottom, p.y);
    }
    // The pixels within `by` of the box, the box's right and bottom edges included.
    LinkRect Grown(std::int64_t by) const {
        return {Clamped(left - by), Clamped(top - by), Clamped(right + by + 1),
                Clamped(bottom + by + 1)};
    }
};

LinkRect LinkExtent(const LinkSegmentList& path) {
    const auto& segments = path.Segments();
    if (segments.empty()) {
        return {};
    }
    const LinkPoint first = segments.front()->First();
    Box box{first.x, first.y, first.x, first.y};
    for (const auto& s : segments) {
        box.Add(s->First());
        box.Add(s->Second());
        for (const LinkPoint& p : *s->crossings) {
            box.Add(p);
        }
    }
    return box.Grown(kLinkInk);
}

wxRect WxRect(const ole::Rect& r) {
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

void DrawTracker(wxDC& dc, const editor::BoxTracker& tracker) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(WxRect(tracker.rect));
    if ((tracker.style & editor::TrackerResizeOutside) == 0) {
        return;
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    for (int i = 0; i < 8; ++i) {
        dc.DrawRectangle(WxRect(tracker.HandleRect(static_cast<editor::TrackerHit>(i))));
    }
}

bool Meets(const LinkRect& a, const LinkRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

LinkRect PaintedExtent(const CStatewrightCntrItem& item) {
    if (item.IsLink() && item.m_bSelfLoop == 0) {
        return LinkExtent(*item.m_pSegmentList);
    }
    const LinkRect r = NormalizeRect(editor::ToLinkRect(item.m_rect));
    return Box{r.left, r.top, r.right, r.bottom}.Grown(kItemInk);
}

namespace {

// r moved back by `by`: where it lay before the items moved by `by`.
LinkRect MovedBack(const LinkRect& r, LinkPoint by) {
    return {Clamped(std::int64_t{r.left} - by.x), Clamped(std::int64_t{r.top} - by.y),
            Clamped(std::int64_t{r.right} - by.x), Clamped(std::int64_t{r.bottom} - by.y)};
}

// The places of the items of doc that a paint of area draws, in document order: from the index
// when the diagram is as the index found it, or only moved since, else from every item's extent
// (which the index then keeps).
std::vector<std::uint32_t> ItemsToPaint(const document::CStatewrightDoc& doc, const LinkRect& area,
                                        const PaintOptions& options) {
    const auto& items = doc.Items();
    PaintIndex* index = options.index;
    if (options.change != DiagramChange::Any && index != nullptr &&
        index->items.size() == items.size() && index->extents.size() == items.size()) {
        if (options.change == DiagramChange::Moved) {
            index->moved = {index->moved.x + options.moved.x, index->moved.y + options.moved.y};
        }
        if (!index->filed) {
            index->grid.Assign(index->extents);
            index->filed = true;
        }
        std::vector<std::uint32_t> places = index->grid.Meeting(MovedBack(area, index->moved));
        const bool same = std::all_of(places.begin(), places.end(), [&](std::uint32_t place) {
            return index->items[place] == items[place].get();
        });
        if (same) {
            return places;
        }
    }
    std::vector<LinkRect> extents(items.size());
    std::vector<std::uint32_t> places;
    for (std::uint32_t place = 0; place < items.size(); ++place) {
        extents[place] = PaintedExtent(*items[place]);
        if (Meets(extents[place], area)) {
            places.push_back(place);
        }
    }
    if (index != nullptr) {
        index->extents = std::move(extents);
        index->filed = false;
        index->moved = {};
        index->items.resize(items.size());
        std::transform(items.begin(), items.end(), index->items.begin(),
                       [](const auto& item) { return item.get(); });
    }
    return places;
}

}  // namespace

LinkRect PaintArea(wxDC& dc, const PaintOptions& options) {
    if (options.area) {
        return *options.area;
    }
    // Without a clipping region the box is the whole of the device context.
    wxCoord x = 0;
    wxCoord y = 0;
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetClippingBox(&x, &y, &width, &height);
    return {x, y, x + width, y + height};
}

void PaintDiagramItems(wxDC& dc, document::CStatewrightDoc& doc, editor::DiagramEditor& diagram,
                       const PaintOptions& options) {
    // The kind that this paint recorded last, which the store holds since: the links of that
    // kind drawn after it leave the record as it is without asking the store again.
    std::optional<bool> recordedSelf;
    const auto record = [&](bool self) {
        if (options.record == ArrowTypeRecord::Write && recordedSelf != self) {
            self ? editor::DiagramEditor::WriteArrowTypeSelf()
                 : editor::DiagramEditor::WriteArrowTypeNormal();
            recordedSelf = self;
        }
    };
    const LinkRect area = PaintArea(dc, options);
    ole::WxDrawContext context(dc, options.layouts);
    WxLinkPainter painter(dc);
    const bool autoScrolling = diagram.AutoScrollRunning();
    // While auto-scrolling the links keep the crossings of the last paint.
    const std::unique_ptr<editor::PaintCrossings> crossings =
        autoScrolling ? nullptr
                      : diagram.FindCrossingsForPaint(options.change != DiagramChange::Any);
    const auto& items = doc.Items();
    for (const std::uint32_t place : ItemsToPaint(doc, area, options)) {
        CStatewrightCntrItem& item = *items[place];
        ole::Control* control = item.GetControl();
        if (control == nullptr) {
            continue;
        }
        if (item.IsLink() && !autoScrolling) {
            dc.SetPen(*wxBLACK_PEN);
            if (item.m_bSelfLoop != 0) {
                // The link control reads the kind of link it draws from the registry.
                record(true);
                diagram.Call(item, "MakeSelfArrow");
                links::DrawSelfLoopArrow(painter, editor::ToLinkRect(item.m_rect));
                control->Draw(context, item.m_rect);
            } else {
                record(false);
                diagram.Call(item, "MakeNormalArrow");
                crossings->Draw(item, [&] { control->Draw(context, item.m_rect); });
                links::DrawLinkArrowHead(painter, *item.m_pSegmentList);
            }
            continue;
        }
        control->Draw(context, item.m_rect);
    }
    if (crossings != nullptr) {
        crossings->Finish();
    }
}

void PaintDiagramSelection(wxDC& dc, editor::DiagramEditor& diagram,
                           const std::optional<ole::Rect>& dragging) {
    CStatewrightCntrItem* current = diagram.m_pCurrentItem;
    if (current == nullptr || editor::Editor().currentTool != editor::ToolSelection) {
        return;
    }
    if (current->IsBox() || diagram.AutoScrollRunning()) {
        CStatewrightCntrItem* tracked = editor::Editor().trackedBox;
        if (tracked == nullptr) {
            return;
        }
        editor::BoxTracker& tracker = editor::Editor().boxTracker;
        diagram.SetupTracker(*tracked, &tracker);
        if (dragging) {
            tracker.rect = *dragging;
        } else if (diagram.AutoScrollRunning() && diagram.m_rectAutoScroll.Width() > 0) {
            tracker.rect = diagram.m_rectAutoScroll;
        }
        DrawTracker(dc, tracker);
        return;
    }
    WxLinkPainter painter(dc);
    painter.SelectPen({{0, 0, 255}, 1});
    if (current->m_bSelfLoop != 0) {
        links::DrawSelfLoopArrow(painter, editor::ToLinkRect(current->m_rect));
        return;
    }
    for (const auto& segment : current->m_pSegmentList->Segments()) {
        painter.MoveTo(segment->First());
        painter.LineTo(segment->Second());
    }
    links::DrawLinkArrowHead(painter, *current->m_pSegmentList);
    diagram.SetupTracker(*current, nullptr);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    for (const auto& segment : current->m_pSegmentList->Segments()) {
        const ole::Rect r = editor::DiagramEditor::SegmentHandleRect(*segment);
        dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
    }
}

}  // namespace vpx::app
