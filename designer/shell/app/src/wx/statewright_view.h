// The diagram view of this stage: it shows the document's hosted controls at their rectangles
// inside the child frame; editing comes with the diagram editor.
#pragma once

#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "vpx/ole/variant.h"
#include "vpx/shell/document.h"

namespace vpx::shell::app {

class CStatewrightView;

// The window that paints the diagram.
class DiagramCanvas : public wxScrolledWindow {
  public:
    DiagramCanvas(wxWindow* parent, CStatewrightView& view);

  private:
    void OnPaint(wxPaintEvent&);
    CStatewrightView& view_;
};

// The document window inside the main frame: one per open document.
class CChildFrame : public wxPanel {
  public:
    CChildFrame(wxWindow* parent, CStatewrightView& view);
    DiagramCanvas* canvas() const { return canvas_; }

  private:
    DiagramCanvas* canvas_;
};

class CStatewrightView : public wxView, public DesignView {
  public:
    CStatewrightView() = default;
    ~CStatewrightView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    // The main frame's caption: "VPX Statewright - <application>".
    void OnChangeFilename() override;

    // DesignView
    void RepaintNow() override;
    void OnUpdate(int hint, CStatewrightCntrItem* item) override;
    void PostOpenClick() override;
    ole::Variant& ResultVariant() override { return result_; }

    CStatewrightDoc* designDoc() const;
    CChildFrame* childFrame() const { return child_; }

  private:
    CChildFrame* child_ = nullptr;
    ole::Variant result_;

    wxDECLARE_DYNAMIC_CLASS(CStatewrightView);
};

}  // namespace vpx::shell::app
