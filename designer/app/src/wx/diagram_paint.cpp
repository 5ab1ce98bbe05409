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

// The crossings of this paint. A change of a link may have changed the crossings of the links
// it meets, where it lay before or lies now: only there are they found again.
// Where the links lay before, the window's index tells.
LinkRect Bounds(std::span<const LinkRect> rects) {
    LinkRect bounds = rects.front();
    for (const LinkRect& r : rects) {
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                  std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    return bounds;
}

// The items among which are the links with a vertical in the regions, and the links that cross
// those verticals: a crossing lies in the extents of both links, so the links whose extent meets
// the box around the regions and the extents of the links there.
std::optional<std::vector<std::uint32_t>> LinksNear(PaintIndex::Items items, std::uint64_t version,
                                                    std::span<const LinkRect> regions,
                                                    const PaintOptions& options) {
    const PaintChange change{
        options.change, options.moved, {options.changed.begin(), options.changed.end()}};
    const LinkRect around = Bounds(regions);
    const auto first = options.index->Near(items, around, change, version);
    if (!first) {
        return std::nullopt;
    }
    std::vector<LinkRect> reached{around};
    for (const std::uint32_t place : *first) {
        if (items[place]->IsLink()) {
            reached.push_back(PaintedExtent(*items[place]));
        }
    }
    return options.index->Near(items, Bounds(reached), change, version);
}

std::unique_ptr<editor::PaintCrossings> FindCrossings(editor::DiagramEditor& diagram,
                                                      PaintIndex::Items items,
                                                      std::uint64_t version,
                                                      const PaintOptions& options) {
    if (options.change == DiagramChange::Any) {
        return diagram.FindCrossingsForPaint();
    }
    editor::ChangedLinks links;
    for (const CStatewrightCntrItem* item : options.changed) {
        if (!item->IsLink()) {
            continue;
        }
        links.links.push_back(const_cast<CStatewrightCntrItem*>(item));
        if (options.index == nullptr) {
            return diagram.FindCrossingsForPaint();
        }
        if (const auto before = options.index->Shown(item, options.moved)) {
            links.regions.push_back(*before);
        }
        links.regions.push_back(PaintedExtent(*item));
    }
    if (links.links.empty()) {
        return diagram.FindCrossingsForPaint(true);
    }
    links.near = LinksNear(items, version, links.regions, options);
    return diagram.FindCrossingsForPaint(false, &links);
}

}  // namespace

LinkRect OffsetRectClamped(const LinkRect& r, std::int64_t dx, std::int64_t dy) {
    return {Clamped(r.left + dx), Clamped(r.top + dy), Clamped(r.right + dx),
            Clamped(r.bottom + dy)};
}

LinkRect PaintedExtent(const CStatewrightCntrItem& item) {
    if (item.IsLink() && item.m_bSelfLoop == 0) {
        return LinkExtent(*item.m_pSegmentList);
    }
    const LinkRect r = NormalizeRect(editor::ToLinkRect(item.m_rect));
    return Box{r.left, r.top, r.right, r.bottom}.Grown(kItemInk);
}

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
    std::optional<bool> recordedHere;
    std::optional<bool>& recordedSelf =
        options.recorded != nullptr ? *options.recorded : recordedHere;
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
    const auto& items = doc.Items();
    PaintIndex afresh;
    PaintIndex& index = options.index != nullptr ? *options.index : afresh;
    const PaintChange change{options.index != nullptr ? options.change : DiagramChange::Any,
                             options.moved,
                             {options.changed.begin(), options.changed.end()}};
    // While auto-scrolling the links keep the crossings of the last paint.
    const std::unique_ptr<editor::PaintCrossings> crossings =
        autoScrolling ? nullptr : FindCrossings(diagram, items, doc.ItemsVersion(), options);
    for (const std::uint32_t place : index.Meeting(items, area, change, doc.ItemsVersion())) {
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
