// A small host window for the GUI test: it hosts one Message Box control created from its class
// id (or loaded from the document given on the command line), paints it, opens its editor on a
// double click, closes it on Escape and saves the document on Ctrl+S.
//
// Usage: messagebox_host <document>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <filesystem>
#include <iostream>

#include "vpx/ole/control_factory.h"
#include "vpx/ole/wx_draw_context.h"

namespace {

using namespace vpx::ole;

const Rect kBox{40, 40, 260, 200};
const char* const kItem = "Embedding 1";

class HostFrame : public wxFrame, public ControlSite {
  public:
    HostFrame(std::string document, std::unique_ptr<Control> control)
        : wxFrame(nullptr, wxID_ANY, "Message Box Host", wxPoint(0, 0), wxSize(320, 260)),
          document_(std::move(document)),
          control_(std::move(control)) {
        panel_ = new wxPanel(this);
        panel_->SetBackgroundColour(*wxWHITE);
        panel_->Bind(wxEVT_PAINT, &HostFrame::OnPaint, this);
        panel_->Bind(wxEVT_LEFT_DCLICK, &HostFrame::OnDoubleClick, this);
        Bind(wxEVT_CHAR_HOOK, &HostFrame::OnKey, this);
        control_->SetSite(this);
    }
    ~HostFrame() override { control_->SetSite(nullptr); }

    void OnControlChanged() override { panel_->Refresh(); }
    void OnControlDeactivated() override { std::cout << "deactivated" << std::endl; }

  private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(panel_);
        WxDrawContext context(dc);
        control_->Draw(context, kBox);
    }

    void OnDoubleClick(wxMouseEvent& event) {
        const wxPoint p = event.GetPosition();
        if (p.x >= kBox.left && p.x < kBox.right && p.y >= kBox.top && p.y < kBox.bottom) {
            const HResult hr = control_->DoVerb(VerbPrimary, nullptr, {panel_, kBox});
            std::cout << "verb " << HResultText(hr) << std::endl;
        }
    }

    void OnKey(wxKeyEvent& event) {
        // Escape closes the editor, as the designer's Escape does.
        if (event.GetKeyCode() == WXK_ESCAPE && control_->IsInPlaceActive()) {
            control_->DeactivateInPlace();
            return;
        }
        if (event.ControlDown() && event.GetKeyCode() == 'S') {
            control_->DeactivateInPlace();
            MemoryStorage root;
            SaveControl(*control_, root.CreateStorage(kItem), true);
            WriteCompoundFile(document_, root);
            std::cout << "saved" << std::endl;
            return;
        }
        event.Skip();
    }

    std::string document_;
    std::unique_ptr<Control> control_;
    wxPanel* panel_;
};

std::unique_ptr<Control> OpenControl(const std::string& document) {
    HResult hr = HrOk;
    if (std::filesystem::exists(document)) {
        auto root = ReadCompoundFile(document);
        const Storage* item = root->OpenStorage(kItem);
        return item != nullptr ? LoadControl(*item, &hr) : nullptr;
    }
    auto control = CreateControl(*Guid::Parse("{191080E5-9496-4877-9166-961C63B1C955}"), &hr);
    if (control) {
        MemberId id = DispIdUnknown;
        control->GetDispatch()->GetIdOfName("UpdateLabel", &id);
        Variant label = Variant::String("Message_Box_1");
        control->GetDispatch()->Invoke(id, InvokeMethod, {&label, 1, nullptr, 0}, nullptr, nullptr,
                                       nullptr);
    }
    return control;
}

}  // namespace

// Outside the unnamed namespace: wxIMPLEMENT_APP also defines wxGetApp(), which nothing here
// calls, and for a class local to the file that is an unused function.
class HostApp : public wxApp {
  public:
    bool OnInit() override {
        if (argc != 2) {
            std::cerr << "usage: messagebox_host <document>" << std::endl;
            return false;
        }
        const std::string document = argv[1].utf8_string();
        std::unique_ptr<Control> control;
        try {
            control = OpenControl(document);
        } catch (const StorageError& e) {
            std::cerr << e.what() << std::endl;
        }
        if (!control) {
            std::cerr << "no Message Box control" << std::endl;
            return false;
        }
        (new HostFrame(document, std::move(control)))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(HostApp);
