#include "diagram_printing.h"

#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/settings.h>

#include <algorithm>

#include "statewright_view.h"
#include "vpx/app/command_ids.h"
#include "vpx/app/wx/designer_frame.h"
#include "vpx/links/link_drawing.h"
#include "vpx/ole/wx_draw_context.h"
#include "wx_link_painter.h"

namespace vpx::app {
namespace {

// One page holding the whole diagram: the items' extent from the origin, fitted to the page.
class DiagramPrintout : public wxPrintout {
  public:
    explicit DiagramPrintout(CStatewrightView& view) : wxPrintout("Statewright"), view_(view) {}

    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
        *minPage = *maxPage = *fromPage = *toPage = 1;
    }
    bool OnPrintPage(int page) override {
        wxDC* dc = GetDC();
        if (page != 1 || dc == nullptr) {
            return false;
        }
        FitThisSizeToPage(Extent() + wxSize(Margin, Margin));
        view_.OnDraw(dc);
        return true;
    }

  private:
    static constexpr int Margin = 20;  // so that the outermost lines are not cut at the edge

    wxSize Extent() const {
        wxSize extent(1, 1);
        if (document::CStatewrightDoc* doc = view_.designDoc()) {
            for (const auto& item : doc->Items()) {
                // A self loop stands above its box; links' rectangles hold their segments.
                extent.x = std::max(extent.x, item->m_rect.right + 1);
                extent.y = std::max(extent.y, item->m_rect.bottom + 1);
            }
        }
        return extent;
    }

    CStatewrightView& view_;
};

// The session's print settings: Print Direct uses what the last print dialog chose.
wxPrintDialogData& PrintSettings() {
    static wxPrintDialogData settings;
    return settings;
}

}  // namespace

void PrintDiagram(CStatewrightView& view, int command) {
    DesignerFrame* frame = MainFrame();
    wxWindow* parent = frame != nullptr ? &frame->Window() : nullptr;
    if (command == ID_FILE_PRINT_PREVIEW) {
        auto* preview = new wxPrintPreview(new DiagramPrintout(view), new DiagramPrintout(view),
                                           &PrintSettings());
        if (!preview->IsOk()) {
            delete preview;
            return;
        }
        auto* window = new wxPreviewFrame(preview, parent, "Print Preview");
        window->Initialize();
        window->Show();
        return;
    }
    wxPrinter printer(&PrintSettings());
    DiagramPrintout printout(view);
    if (printer.Print(parent, &printout, command == ID_FILE_PRINT)) {
        PrintSettings() = printer.GetPrintDialogData();
    }
}

void CStatewrightView::OnDraw(wxDC* dc) {
    document::CStatewrightDoc* doc = designDoc();
    if (doc == nullptr || dc == nullptr) {
        return;
    }
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(*wxBLACK_PEN);
    // The labels in the font the diagram shows them in on the screen; the page's scale makes
    // it grow or shrink with the drawing. A printer's own font differs and is sized otherwise.
    dc->SetFont(child_ != nullptr ? child_->canvas()->GetFont()
                                  : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    ole::WxDrawContext context(*dc);
    WxLinkPainter painter(*dc);
    for (const auto& item : doc->Items()) {
        ole::Control* control = item->GetControl();
        if (control == nullptr) {
            continue;
        }
        const ole::Rect& r = item->m_rect;
        if (item->IsLink() && item->m_bSelfLoop != 0) {
            editor::DiagramEditor::WriteArrowTypeSelf();
            links::DrawSelfLoopArrow(painter, editor::ToLinkRect(r));
        } else if (item->IsLink()) {
            editor::DiagramEditor::WriteArrowTypeNormal();
            links::DrawArrow(painter, {r.left, r.top}, {r.right, r.bottom});
        }
        control->Draw(context, r);
    }
}

}  // namespace vpx::app
