// A small host window for the GUI test: it hosts one Query Box created from its class id (or
// loaded from the document given on the command line), hands it the application's data source,
// paints it, runs its primary verb on a double click, asks for its property pages on Ctrl+P
// and saves the document on Ctrl+S. Its window is the parent of the control's dialogs. A toolkit
// assertion is printed on standard output, as the designer reports it, for the test to see.
//
// Usage: querybox_host <document> <dsn> <user>, the password in QUERYBOX_HOST_PASSWORD (so
// that it never shows in the process list).
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "vpx/ole/control_factory.h"
#include "vpx/ole/wx_draw_context.h"

namespace {

using namespace vpx::ole;

const Rect kBox{40, 40, 360, 200};
const char* const kItem = "Embedding 1";
constexpr std::int32_t kVerbProperties = -7;  // show the control's property pages

HResult CallTexts(Control& control, const char* name, std::vector<std::string> texts) {
    MemberId id = DispIdUnknown;
    control.GetDispatch()->GetIdOfName(name, &id);
    std::vector<Variant> args;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        args.push_back(Variant::String(*it));
    }
    Variant result;
    return control.GetDispatch()->Invoke(
        id, InvokeMethod, {args.data(), static_cast<unsigned>(args.size()), nullptr, 0}, &result,
        nullptr, nullptr);
}

class HostFrame : public wxFrame, public ControlSite {
  public:
    HostFrame(std::string document, std::unique_ptr<Control> control)
        : wxFrame(nullptr, wxID_ANY, "Query Box Host", wxPoint(0, 0), wxSize(420, 260)),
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
    void OnControlDeactivated() override {}

  private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(panel_);
        WxDrawContext context(dc);
        control_->Draw(context, kBox);
    }

    void OnDoubleClick(wxMouseEvent& event) {
        const wxPoint p = event.GetPosition();
        if (p.x >= kBox.left && p.x < kBox.right && p.y >= kBox.top && p.y < kBox.bottom) {
            std::cout << "verb started" << std::endl;
            const HResult hr = control_->DoVerb(VerbPrimary, nullptr, {panel_, kBox});
            std::cout << "verb " << HResultText(hr) << (control_->IsModified() ? " modified" : "")
                      << std::endl;
        }
    }

    void OnKey(wxKeyEvent& event) {
        if (event.ControlDown() && event.GetKeyCode() == 'P') {
            const HResult hr = control_->DoVerb(kVerbProperties, nullptr, {panel_, kBox});
            std::cout << "properties " << HResultText(hr) << std::endl;
            return;
        }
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
    wxPanel* panel_;
};

std::unique_ptr<Control> OpenControl(const std::string& document) {
    HResult hr = HrOk;
    if (std::filesystem::exists(document)) {
        auto root = ReadCompoundFile(document);
        const Storage* item = root->OpenStorage(kItem);
        return item != nullptr ? LoadControl(*item, &hr) : nullptr;
    }
    auto control = CreateControl(*Guid::Parse("{7F13710B-2CC7-11D6-920A-0050FC330321}"), &hr);
    if (control) {
        CallTexts(*control, "UpdateLabel", {"Query_Box_1"});
    }
    return control;
}

std::string Password() {
    const char* password = std::getenv("QUERYBOX_HOST_PASSWORD");
    return password != nullptr ? password : "";
}

}  // namespace

// Outside the unnamed namespace: wxIMPLEMENT_APP also defines wxGetApp(), which nothing here
// calls, and for a class local to the file that is an unused function.
class HostApp : public wxApp {
  public:
    bool OnInit() override {
        // A release build turns assertions off at start; the test wants to see them.
        wxSetDefaultAssertHandler();
        if (argc != 4) {
            std::cerr << "usage: querybox_host <document> <dsn> <user>" << std::endl;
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
            std::cerr << "no Query Box control" << std::endl;
            return false;
        }
        CallTexts(*control, "SetDBInfo",
                  {argv[2].utf8_string(), argv[3].utf8_string(), Password()});
        (new HostFrame(document, std::move(control)))->Show();
        return true;
    }

    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override {
        std::cout << "assertion " << wxString(cond).utf8_string() << " failed in "
                  << wxString(func).utf8_string() << " (" << wxString(file).utf8_string() << ":"
                  << line << "): " << wxString(msg).utf8_string() << std::endl;
    }
};

wxIMPLEMENT_APP(HostApp);
