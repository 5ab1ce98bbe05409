// A designer's main frame with one document opened from its file as the designer opens a file,
// in this process, for the tests and the benchmark that drive the real diagram window: its view
// with the canvas, the scroll bars and the paints that follow each event. Needs wx started and
// the controls registered in the current registry folder.
#pragma once

#include <dlfcn.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include <chrono>
#include <string>

#include "main_frame.h"
#include "statewright_document.h"
#include "statewright_view.h"
#include "vpx/app/wx/statewright_app.h"

namespace vpx::app::testing {

// GTK's switch between the overlay scroll bars and the classic ones, per scrolled window. wx
// makes a window with wxHSCROLL | wxVSCROLL inside a GtkScrolledWindow, whose bars are overlay
// ones unless GTK is told otherwise (GTK_OVERLAY_SCROLLING=0, or this switch). False when GTK
// has no such switch or did not take it.
inline bool SetOverlayScrolling(wxWindow* window, bool overlay) {
    using Setter = void (*)(void*, int);
    using Getter = int (*)(void*);
    static auto set = reinterpret_cast<Setter>(
        ::dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    static auto get = reinterpret_cast<Getter>(
        ::dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_overlay_scrolling"));
    if (set == nullptr || get == nullptr) {
        return false;
    }
    set(window->GetHandle(), overlay ? 1 : 0);
    return (get(window->GetHandle()) != 0) == overlay;
}

class OpenDesigner {
  public:
    // The frame, shown at (0, 0) with `size`, and the document of `path` open in its window;
    // opened() tells whether the view could be made. A file that cannot be read throws as
    // CStatewrightDoc::ReadFile does.
    OpenDesigner(const std::string& path, wxSize size) {
        frame_ = new CMainFrame(&manager_, false);
        TheApp().m_pMainFrame = frame_;
        frame_->SetSize(0, 0, size.x, size.y);
        frame_->Show();
        doc_ = new WxStatewrightDoc;
        manager_.AddDocument(doc_);
        view_ = new CStatewrightView;
        view_->SetDocument(doc_);
        if (!view_->OnCreate(doc_, 0)) {
            return;
        }
        doc_->doc().ReadFile(path);
        view_->RebuildDiagramModel();
        frame_->AttachChildFrame(view_->childFrame());
        manager_.ActivateView(view_, true);
        canvas_ = view_->childFrame()->canvas();
    }
    ~OpenDesigner() {
        TheApp().m_pMainFrame = frame_;  // the frame that the view's closing leaves
        doc_->Modify(false);
        if (manager_.GetDocuments().Member(doc_)) {
            manager_.CloseDocument(doc_, true);
        }
        frame_->Destroy();
        TheApp().m_pMainFrame = nullptr;
        Pump(std::chrono::milliseconds(50));
    }
    OpenDesigner(const OpenDesigner&) = delete;
    OpenDesigner& operator=(const OpenDesigner&) = delete;

    bool opened() const { return canvas_ != nullptr; }
    CMainFrame& frame() const { return *frame_; }
    CStatewrightView& view() const { return *view_; }
    DiagramCanvas& canvas() const { return *canvas_; }
    document::CStatewrightDoc& doc() const { return doc_->doc(); }

    // Box n of the document, counted in document order; null when there are fewer.
    document::CStatewrightCntrItem* Box(int n) const {
        int seen = 0;
        for (const auto& item : doc().Items()) {
            if (item->IsBox() && seen++ == n) {
                return item.get();
            }
        }
        return nullptr;
    }

    // Runs the event loop for `span`.
    static void Pump(std::chrono::steady_clock::duration span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
    }

  private:
    wxDocManager manager_{0, false};
    CMainFrame* frame_ = nullptr;
    WxStatewrightDoc* doc_ = nullptr;
    CStatewrightView* view_ = nullptr;
    DiagramCanvas* canvas_ = nullptr;
};

}  // namespace vpx::app::testing
