// A small host window for the GUI test: it hosts one link control created from its class id (or
// loaded from the document given on the command line) between two boxes, hands it a route by
// address, paints it, asks it about a double click as the designer's view does and saves the
// document on Ctrl+S.
//
// Usage: link_host <document>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <filesystem>
#include <iostream>

#include "vpx/ole/control_factory.h"
#include "vpx/ole/wx_draw_context.h"
#include "vpx/shared/link_segment.h"

namespace {

using namespace vpx::ole;

const Rect kStartBox{40, 30, 140, 90};
const Rect kEndBox{240, 180, 340, 240};
const Rect kLinkRect{90, 90, 290, 260};
const char* const kItem = "Embedding 1";

Variant Call(Control& control, const char* name, std::vector<Variant> args = {}) {
    MemberId id = DispIdUnknown;
    control.GetDispatch()->GetIdOfName(name, &id);
    Variant result;
    control.GetDispatch()->Invoke(id, InvokeMethod,
                                  {args.data(), static_cast<unsigned>(args.size()), nullptr, 0},
                                  &result, nullptr, nullptr);
    return result;
}

class HostFrame : public wxFrame, public ControlSite {
  public:
    HostFrame(std::string document, std::unique_ptr<Control> control)
        : wxFrame(nullptr, wxID_ANY, "Link Host", wxPoint(0, 0), wxSize(400, 320)),
          document_(std::move(document)),
          control_(std::move(control)) {
        route_.startSide = vpx::kSideBottom;
        route_.endSide = vpx::kSideBottom;
        route_.AddSegment(90, 90, 90, 260, vpx::kVertical, 1);
        route_.AddSegment(90, 260, 290, 260, vpx::kHorizontal, 0);
        route_.AddSegment(290, 260, 290, 240, vpx::kVertical, 1);
        Variant inner = Variant::Address(&route_);
        Call(*control_, "UpdateConnectorList", {Variant::RefTo(&inner)});
        panel_ = new wxPanel(this);
        panel_->SetBackgroundColour(*wxWHITE);
        panel_->Bind(wxEVT_PAINT, &HostFrame::OnPaint, this);
        panel_->Bind(wxEVT_LEFT_DCLICK, &HostFrame::OnDoubleClick, this);
        Bind(wxEVT_CHAR_HOOK, &HostFrame::OnKey, this);
        control_->SetSite(this);
    }
    ~HostFrame() override { control_->SetSite(nullptr); }

    void OnControlChanged() override {
        std::cout << "changed " << Call(*control_, "TransitionValue").Text() << std::endl;
        panel_->Refresh();
    }
    void OnControlDeactivated() override {}

  private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(panel_);
        WxDrawContext context(dc);
        context.FrameRect(kStartBox, Black);
        context.FrameRect(kEndBox, Black);
        Call(*control_, "MakeNormalArrow");
        control_->Draw(context, kLinkRect);
    }

    // As the view does: a hit makes the link active; a double click on an active link asks the
    // author for its value.
    void OnDoubleClick(wxMouseEvent& event) {
        const wxPoint p = event.GetPosition();
        const std::string hit =
            Call(*control_, "HitInsideControl", {Variant::I4(p.y), Variant::I4(p.x)}).Text();
        std::cout << "hit " << hit << std::endl;
        if (hit == "TRUE") {
            control_->DoVerb(VerbPrimary, nullptr, {panel_, kLinkRect});
            Call(*control_, "TakeInputFromUser");
            std::cout << "asked" << std::endl;
        }
    }

    void OnKey(wxKeyEvent& event) {
        if (event.ControlDown() && event.GetKeyCode() == 'S') {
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
    vpx::LinkSegmentList route_;
    wxPanel* panel_;
};

std::unique_ptr<Control> OpenControl(const std::string& document) {
    HResult hr = HrOk;
    if (std::filesystem::exists(document)) {
        auto root = ReadCompoundFile(document);
        const Storage* item = root->OpenStorage(kItem);
        return item != nullptr ? LoadControl(*item, &hr) : nullptr;
    }
    return CreateControl(*Guid::Parse("{B14ADBC6-203F-11D6-91E8-0050FC330321}"), &hr);
}

}  // namespace

// Outside the unnamed namespace: wxIMPLEMENT_APP also defines wxGetApp(), which nothing here
// calls, and for a class local to the file that is an unused function.
class HostApp : public wxApp {
  public:
    bool OnInit() override {
        if (argc != 2) {
            std::cerr << "usage: link_host <document>" << std::endl;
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
            std::cerr << "no link control" << std::endl;
            return false;
        }
        (new HostFrame(document, std::move(control)))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(HostApp);
