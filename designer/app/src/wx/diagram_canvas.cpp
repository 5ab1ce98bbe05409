// The diagram window: mouse, keys, scroll bars, and the painting of the diagram through the
// picture of its items that it keeps between paints.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "statewright_view.h"
#include "vpx/app/command_ids.h"

namespace vpx::app {

namespace {

using editor::Editor;

LinkPoint PointOf(const wxMouseEvent& event) {
    return {event.GetX(), event.GetY()};
}

wxStockCursor CursorOf(std::int32_t resource) {
    switch (resource) {
        case editor::CursorDiagonalDown:
            return wxCURSOR_SIZENWSE;
        case editor::CursorDiagonalUp:
            return wxCURSOR_SIZENESW;
        case editor::CursorVertical:
            return wxCURSOR_SIZENS;
        case editor::CursorHorizontal:
            return wxCURSOR_SIZEWE;
        default:
            return wxCURSOR_SIZING;
    }
}

// Virtual-key numbers of the scroll keys.
int VirtualKey(int wxKey) {
    switch (wxKey) {
        case WXK_PAGEUP:
            return 33;
        case WXK_PAGEDOWN:
            return 34;
        case WXK_END:
            return 35;
        case WXK_HOME:
            return 36;
        case WXK_LEFT:
            return 37;
        case WXK_UP:
            return 38;
        case WXK_RIGHT:
            return 39;
        case WXK_DOWN:
            return 40;
        case ',':
            return 188;
        case '.':
            return 190;
        default:
            return 0;
    }
}

}  // namespace

DiagramCanvas::DiagramCanvas(wxWindow* parent, CStatewrightView& view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      view_(view) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollbar(wxVERTICAL, 0, editor::ScrollRange / 10, editor::ScrollRange);
    SetScrollbar(wxHORIZONTAL, 0, editor::ScrollRange / 10, editor::ScrollRange);
    Bind(wxEVT_PAINT, &DiagramCanvas::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &DiagramCanvas::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &DiagramCanvas::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &DiagramCanvas::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &DiagramCanvas::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &DiagramCanvas::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &DiagramCanvas::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &DiagramCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_DELETE) {
            view_.diagram()->DeleteSelection();
            view_.designDoc()->SetModifiedFlag();
            Refresh(false);
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DiagramCanvas::OnCaptureLost, this);
    // The kept picture of the items is of the old colours.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        Refresh(false);
        event.Skip();
    });
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});  // the wheel scrolls nothing
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                      wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                      wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, &DiagramCanvas::OnScroll, this);
    }
}

void DiagramCanvas::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    editor::DiagramEditor* diagram = view_.diagram();
    const LinkPoint p = PointOf(event);
    diagram->m_nCurrentMouseMessage = 513;
    document::CStatewrightCntrItem* box = diagram->OnLButtonDown(p);
    if (box != nullptr) {
        editor::BoxTracker& tracker = Editor().boxTracker;
        diagram->SetupTracker(*box, &tracker);
        const editor::TrackerHit hit = tracker.HitTest(p);
        dragHit_ =
            static_cast<int>(hit == editor::TrackerHit::Nothing ? editor::TrackerHit::Middle : hit);
        dragged_ = box;
        dragFrom_ = p;
        dragStartRect_ = box->m_rect;
        dragMoved_ = false;
        CaptureMouse();
    } else if (document::CStatewrightCntrItem* link = diagram->m_pCurrentItem;
               Editor().currentTool == editor::ToolSelection && link != nullptr && link->IsLink()) {
        if (auto index = diagram->SegmentHandleAt(*link, p)) {
            segmentLink_ = link;
            segmentIndex_ = *index;
            segmentFrom_ = segmentAt_ = p;
            CaptureMouse();
        }
    }
    // A press selects, begins a drag or a drawing: it changes no item (an item open in place
    // that it closes asks for its repaint itself).
    RefreshMarks();
}

void DiagramCanvas::EndSegmentDrag(bool completed) {
    document::CStatewrightCntrItem* link = segmentLink_;
    segmentLink_ = nullptr;
    if (HasCapture()) {
        ReleaseMouse();
    }
    const auto& segments = link->m_pSegmentList->Segments();
    if (completed && segmentAt_ != segmentFrom_ && segmentIndex_ < segments.size()) {
        const LinkSegment& s = *segments[segmentIndex_];
        // The handle moves the bottom of a horizontal segment, the left of a vertical one.
        const std::int32_t coordinate = s.IsHorizontal() ? s.y2 + segmentAt_.y - segmentFrom_.y
                                                         : s.x1 + segmentAt_.x - segmentFrom_.x;
        view_.diagram()->DragLinkSegment(*link, segmentIndex_, coordinate);
    }
    // The editor asked for the repaint of the link it changed, if any.
    RefreshMarks();
}

void DiagramCanvas::EndBoxDrag(bool completed) {
    document::CStatewrightCntrItem* box = dragged_;
    dragged_ = nullptr;
    if (HasCapture()) {
        ReleaseMouse();
    }
    editor::DiagramEditor* diagram = view_.diagram();
    // The editor asks for the repaint of the box and links that a completed move changed.
    if (completed && dragMoved_) {
        diagram->FinishBoxDrag(*box, Editor().boxTracker.rect);
    } else {
        diagram->StopAutoScroll();
    }
    RefreshMarks();
}

void DiagramCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (dragged_ != nullptr) {
        EndBoxDrag(false);
    }
    if (segmentLink_ != nullptr) {
        EndSegmentDrag(false);
    }
}

void DiagramCanvas::OnLeftUp(wxMouseEvent& event) {
    if (dragged_ != nullptr) {
        // The tracker's drag ends here; the view's own release handling does not run.
        EndBoxDrag(true);
        return;
    }
    if (segmentLink_ != nullptr) {
        EndSegmentDrag(true);
        return;
    }
    view_.diagram()->m_nCurrentMouseMessage = 514;
    // The editor asks for the repaint of what the release made.
    view_.diagram()->OnLButtonUp(PointOf(event));
    rubberBand_.reset();
    linkBand_.clear();
    RefreshMarks();
}

void DiagramCanvas::OnLeftDClick(wxMouseEvent& event) {
    view_.diagram()->OnLButtonDblClk(PointOf(event));
    Refresh(false);
}

void DiagramCanvas::OnMotion(wxMouseEvent& event) {
    editor::DiagramEditor* diagram = view_.diagram();
    const LinkPoint p = PointOf(event);
    if (segmentLink_ != nullptr) {
        segmentAt_ = p;
        RefreshMarks();
        return;
    }
    if (dragged_ != nullptr) {
        editor::BoxTracker& tracker = Editor().boxTracker;
        tracker.rect = tracker.Dragged(dragStartRect_, static_cast<editor::TrackerHit>(dragHit_),
                                       p.x - dragFrom_.x, p.y - dragFrom_.y);
        dragMoved_ = tracker.rect != dragStartRect_;
        diagram->OnTrackerChangedRect(tracker.rect);
        RefreshMarks();
        return;
    }
    if (Editor().mouseButtonPressed != 0 && diagram->m_bDrawing != 0) {
        rubberBand_ = diagram->OnMouseMove(p);
        if (Editor().currentTool == editor::ToolLink && diagram->m_pLinkStartBox != nullptr &&
            Editor().selfLoopMode == 0) {
            // The first move draws a straight line, every later one the routed band.
            linkBand_ = linkBand_.empty() ? std::vector<LinkPoint>{diagram->m_ptLinkStart, p}
                                          : diagram->NewLinkBand(p);
        }
        RefreshMarks();
        return;
    }
    const wxString tip = wxString::FromUTF8(view_.TipAt(p));
    if (GetToolTipText() != tip) {
        SetToolTip(tip);
    }
    document::CStatewrightCntrItem* current = diagram->m_pCurrentItem;
    if (Editor().currentTool == editor::ToolSelection && current != nullptr && current->IsBox()) {
        editor::BoxTracker tracker;
        diagram->SetupTracker(*current, &tracker);
        const editor::BoxTracker::Cursor cursor = tracker.CursorAt(p);
        SetCursor(cursor.resource ? wxCursor(CursorOf(*cursor.resource)) : wxNullCursor);
    } else if (Editor().currentTool == editor::ToolSelection && current != nullptr &&
               current->IsLink()) {
        // Over a segment's handle: the resize cursor of its one direction.
        const auto index = diagram->SegmentHandleAt(*current, p);
        diagram->m_bOverSegmentHandle = index ? 1 : 0;
        const bool horizontal =
            index && current->m_pSegmentList->Segments()[*index]->IsHorizontal();
        SetCursor(index ? wxCursor(horizontal ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE) : wxNullCursor);
    } else {
        SetCursor(wxNullCursor);
    }
}

void DiagramCanvas::OnRightDown(wxMouseEvent& event) {
    view_.diagram()->OnRButtonDown(PointOf(event));
    Refresh(false);
}

void DiagramCanvas::OnRightUp(wxMouseEvent& event) {
    view_.diagram()->OnRButtonUp(PointOf(event));
    ShowContextMenu(event.GetPosition());
}

void DiagramCanvas::ShowContextMenu(wxPoint at) {
    editor::DiagramEditor* diagram = view_.diagram();
    wxMenu menu;
    if (diagram->m_bQueryBoxMenu != 0) {
        menu.Append(WxId(editor::CmdTestQuery), "&Test Query");
        menu.Append(WxId(editor::CmdEnterQuery), "&Enter Query");
        menu.Append(WxId(ID_EDIT_COPY), "Copy");
        menu.Append(WxId(editor::CmdProperties), "&Properties");
        menu.Enable(WxId(editor::CmdTestQuery), diagram->CanTestQuery());
    } else if (diagram->m_bMessageBoxMenu != 0) {
        menu.Append(WxId(editor::CmdEnterMessage), "Enter Message");
        menu.Append(WxId(ID_EDIT_COPY), "Copy");
        menu.Append(WxId(editor::CmdProperties2), "Properies");
    } else {
        menu.Append(WxId(ID_PASTE_CONTEXT), "Paste");
        menu.Enable(WxId(ID_PASTE_CONTEXT), diagram->CanPaste());
    }
    PopupMenu(&menu, at);
}

void DiagramCanvas::OnKeyDown(wxKeyEvent& event) {
    const int key = VirtualKey(event.GetKeyCode());
    if (key == 0 || !view_.diagram()->OnScrollKey(key)) {
        event.Skip();
    }
}

void DiagramCanvas::OnScroll(wxScrollWinEvent& event) {
    using editor::ScrollCode;
    const wxEventType type = event.GetEventType();
    ScrollCode code = ScrollCode::EndScroll;
    if (type == wxEVT_SCROLLWIN_LINEUP) {
        code = ScrollCode::LineUp;
    } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
        code = ScrollCode::LineDown;
    } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
        code = ScrollCode::PageUp;
    } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
        code = ScrollCode::PageDown;
    } else if (type == wxEVT_SCROLLWIN_THUMBTRACK) {
        code = ScrollCode::ThumbTrack;
    }
    const auto axis = event.GetOrientation() == wxVERTICAL ? editor::ScrollAxis::Vertical
                                                           : editor::ScrollAxis::Horizontal;
    view_.diagram()->OnScrollBar(axis, code, event.GetPosition());
}

void DiagramCanvas::Refresh(bool eraseBackground, const wxRect* rect) {
    changes_.Any();
    wxWindow::Refresh(eraseBackground, rect);
}

void DiagramCanvas::RefreshItem(const document::CStatewrightCntrItem& item) {
    changes_.Changed(item);
    wxWindow::Refresh(false);
}

void DiagramCanvas::RefreshMarks() {
    // Where the last paint drew the marks and where they stand now: the rest shows the items'
    // picture unchanged. The marks are measured by drawing them where nothing shows.
    wxBitmap nowhere(1, 1);
    wxMemoryDC measure(nowhere);
    for (const LinkRect& r : {marksShown_, MarksOn(measure)}) {
        const wxRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
        wxWindow::Refresh(false, &area);
    }
}

void DiagramCanvas::RefreshMoved(std::int32_t dx, std::int32_t dy) {
    changes_.Moved(dx, dy);
    wxWindow::Refresh(true);
}

void DiagramCanvas::RefreshScrolled(std::int32_t dx, std::int32_t dy) {
    changes_.Scrolled(dx, dy);
    wxWindow::Refresh(true);
}

std::optional<std::vector<std::uint32_t>> DiagramCanvas::ItemsNear(LinkPoint p,
                                                                   std::int32_t reach) const {
    const document::CStatewrightDoc* doc = view_.designDoc();
    if (doc == nullptr) {
        return std::nullopt;
    }
    // The pixels within reach of the point's (where the items lie, as the editor's hit tests
    // take them), each edge held within its type's range.
    const LinkRect at{p.x, p.y, p.x, p.y};
    const LinkRect low = OffsetRectClamped(at, -std::int64_t{reach}, -std::int64_t{reach});
    const LinkRect high = OffsetRectClamped(at, std::int64_t{reach} + 1, std::int64_t{reach} + 1);
    return index_.Near(doc->Items(), {low.left, low.top, high.right, high.bottom},
                       changes_.Pending(), doc->ItemsVersion());
}

void DiagramCanvas::OnPaint(wxPaintEvent&) {
    // The window's own paint is buffered by the toolkit; the items' picture is kept apart.
    wxPaintDC dc(this);
    PaintDiagram(dc);
    marksShown_ = MarksOn(dc);
}

LinkRect DiagramCanvas::MarksOn(wxDC& dc) {
    dc.ResetBoundingBox();
    PaintMarks(dc);
    // Whatever the pens' width, the marks' pixels lie within a few of their points.
    constexpr wxCoord kInk = 3;
    return {dc.MinX() - kInk, dc.MinY() - kInk, dc.MaxX() + kInk + 1, dc.MaxY() + kInk + 1};
}

void DiagramCanvas::PaintMarks(wxDC& dc) {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (editor::DiagramEditor* diagram = view_.diagram()) {
        // A dragged box's tracker stands where the mouse has taken it; the selection where the
        // window shows its item.
        const LinkPoint shown = diagram->ShownOffset();
        dc.SetDeviceOrigin(shown.x, shown.y);
        PaintDiagramSelection(
            dc, *diagram,
            dragged_ != nullptr ? std::optional(Editor().boxTracker.rect) : std::nullopt);
        dc.SetDeviceOrigin(0, 0);
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    if (rubberBand_) {
        const LinkRect& r = *rubberBand_;
        dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    for (std::size_t i = 1; i < linkBand_.size(); ++i) {
        dc.DrawLine(linkBand_[i - 1].x, linkBand_[i - 1].y, linkBand_[i].x, linkBand_[i].y);
    }
    if (segmentLink_ != nullptr && segmentIndex_ < segmentLink_->m_pSegmentList->Size()) {
        // Where the dragged segment will lie.
        const LinkSegment& s = *segmentLink_->m_pSegmentList->Segments()[segmentIndex_];
        const int dx = s.IsHorizontal() ? 0 : segmentAt_.x - segmentFrom_.x;
        const int dy = s.IsHorizontal() ? segmentAt_.y - segmentFrom_.y : 0;
        dc.DrawLine(s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy);
    }
}

void DiagramCanvas::PaintDiagram(wxDC& dc) {
    document::CStatewrightDoc* doc = view_.designDoc();
    editor::DiagramEditor* diagram = view_.diagram();
    if (doc == nullptr || diagram == nullptr) {
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
        return;
    }
    if (doc->Items().empty()) {
        view_.ShowInitialStateButton(false);
    }
    PaintOptions options;
    options.layouts = &layouts_;
    options.index = &index_;
    // One look at the store's record of the links' kind for the whole paint, not one a part.
    std::optional<bool> recorded;
    options.recorded = &recorded;
    // A repaint asked for while this one draws is a paint of its own.
    const PaintChange change = changes_.Take();
    ItemsLayer::Change picture;
    // While the view auto-scrolls its links are drawn otherwise.
    picture.all =
        change.change == DiagramChange::Any || diagram->AutoScrollRunning() != pictureAutoScrolled_;
    pictureAutoScrolled_ = diagram->AutoScrollRunning();
    picture.moved = change.shown;
    // The items lie `offset` away from where the window shows them; what the window keeps of
    // them is where they lie.
    const LinkPoint offset = diagram->ShownOffset();
    const auto inWindow = [&](const LinkRect& r) {
        return OffsetRectClamped(r, offset.x, offset.y);
    };
    // Where the items changed were: the picture shows them there, moved with the rest.
    for (const auto* item : change.items) {
        if (const auto shown = index_.Shown(item, change.moved)) {
            picture.dirty.push_back(inWindow(*shown));
        }
    }
    // The change goes into what the window keeps, once, before any part is painted.
    options.change = change.change;
    options.moved = change.moved;
    options.changed = change.items;
    options.area = LinkRect{};
    PaintDiagramItems(dc, *doc, *diagram, options);
    // Followed, the change named only items of the document: where they are now.
    picture.all = picture.all || !index_.Followed();
    if (!picture.all) {
        for (const auto* item : change.items) {
            picture.dirty.push_back(inWindow(PaintedExtent(*item)));
        }
    }
    options.change = DiagramChange::None;
    options.moved = {};
    options.changed = {};
    layer_.Show(dc, GetClientSize(), picture, GetFont(), [&](wxDC& on, const LinkRect& area) {
        options.area = OffsetRectClamped(area, -std::int64_t{offset.x}, -std::int64_t{offset.y});
        on.SetDeviceOrigin(offset.x, offset.y);
        PaintDiagramItems(on, *doc, *diagram, options);
        on.SetDeviceOrigin(0, 0);
    });
}

}  // namespace vpx::app
