/*
 * Hosts the diagram view in the wx document/view framework. On create the view builds a hidden
 * child panel holding a scrolled canvas. The canvas paints by clearing to white and asking the
 * view to draw each item's control at its rectangle. The view reaches the design document through
 * the WxStatewrightDoc wrapper, registers with it on create, and removes itself on destruction.
 * Updates and forced repaints go to the canvas, and closing detaches the child panel from the main
 * frame and destroys it.
 */
#include "statewright_view.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include "main_frame.h"
#include "statewright_document.h"
#include "vpx/ole/wx_draw_context.h"
#include "vpx/shell/app/wx/statewright_app.h"

namespace vpx::shell::app {

wxIMPLEMENT_DYNAMIC_CLASS(CStatewrightView, wxView);

DiagramCanvas::DiagramCanvas(wxWindow* parent, CStatewrightView& view)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      view_(view) {
    // The system then does not erase the background, since OnPaint clears it to white itself
    // through the buffered DC.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &DiagramCanvas::OnPaint, this);
}

void DiagramCanvas::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    view_.OnDraw(&dc);
}

CChildFrame::CChildFrame(wxWindow* parent, CStatewrightView& view)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN) {
    canvas_ = new DiagramCanvas(this, view);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas_, 1, wxEXPAND);
    SetSizer(sizer);
}

CStatewrightView::~CStatewrightView() {
    if (CStatewrightDoc* doc = designDoc()) {
        doc->RemoveView(this);
    }
}

CStatewrightDoc* CStatewrightView::designDoc() const {
    // Null when there is no wx document or it is not a WxStatewrightDoc, which is why the
    // destructor and OnDraw check the result.
    auto* w = dynamic_cast<WxStatewrightDoc*>(GetDocument());
    return w != nullptr ? &w->doc() : nullptr;
}

bool CStatewrightView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) {
        return false;
    }
    // Without a main frame there is no parent for the child panel, so creation fails.
    CMainFrame* frame = TheApp().m_pMainFrame;
    if (frame == nullptr) {
        return false;
    }
    SetFrame(frame);
    // Hidden until the document is really open: a refused second document must leave the open
    // one's window alone.
    child_ = new CChildFrame(frame, *this);
    child_->Hide();
    designDoc()->AddView(this);
    return true;
}

void CStatewrightView::OnDraw(wxDC* dc) {
    CStatewrightDoc* doc = designDoc();
    if (doc == nullptr) {
        return;
    }
    ole::WxDrawContext context(*dc);
    for (const auto& item : doc->Items()) {
        if (ole::Control* control = item->GetControl()) {
            control->Draw(context, item->m_rect);
        }
    }
}

// Refresh only invalidates the canvas, so the repaint happens later from the event loop.
void CStatewrightView::OnUpdate(wxView*, wxObject*) {
    if (child_ != nullptr) {
        child_->canvas()->Refresh();
    }
}

bool CStatewrightView::OnClose(bool deleteWindow) {
    if (!wxView::OnClose(deleteWindow)) {
        return false;
    }
    // The panel is detached from the main frame before Destroy. Clearing child_ makes later
    // OnUpdate, RepaintNow and PostOpenClick calls do nothing.
    Activate(false);
    if (child_ != nullptr) {
        if (CMainFrame* frame = TheApp().m_pMainFrame) {
            frame->DetachChildFrame(child_);
        }
        child_->Destroy();
        child_ = nullptr;
    }
    return true;
}

void CStatewrightView::OnChangeFilename() {
    wxDocument* doc = GetDocument();
    // The title changes only when the frame, the document and its manager all exist, and
    // MakeFrameTitle supplies the text.
    if (GetFrame() != nullptr && doc != nullptr && doc->GetDocumentManager() != nullptr) {
        GetFrame()->SetLabel(doc->GetDocumentManager()->MakeFrameTitle(doc));
    }
}

// Unlike OnUpdate, this paints at once: Refresh(true) invalidates with background erase, and
// Update processes the pending paint before returning.
void CStatewrightView::RepaintNow() {
    if (child_ != nullptr) {
        child_->canvas()->Refresh(true);
        child_->canvas()->Update();
    }
}

// The hint and item are ignored, so every update from the design document repaints the whole
// canvas.
void CStatewrightView::OnUpdate(int, CStatewrightCntrItem*) {
    OnUpdate(nullptr, nullptr);
}

void CStatewrightView::PostOpenClick() {
    if (child_ == nullptr) {
        return;
    }
    // A left-button press at client point (100, 0), as the opened diagram expects.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.m_x = 100;
    press.m_y = 0;
    press.SetEventObject(child_->canvas());
    // wxPostEvent queues the press, so the canvas handles it from the event loop after this call
    // returns.
    wxPostEvent(child_->canvas(), press);
}

}  // namespace vpx::shell::app
