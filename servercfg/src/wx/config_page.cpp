#include "config_page.h"

#include <wx/clipbrd.h>
#include <wx/utils.h>

#include <string>

#include "vpx/servercfg/page_rules.h"
#include "vpx/servercfg/server_config.h"
#include "vpx/ui/message.h"

namespace vpx::servercfg {
namespace {

wxString ClipboardText() {
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) {
            text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    return text;
}

// Whether `typed`, replacing the edit's selection, leaves a text the rule accepts.
bool Accepts(wxTextCtrl* edit, bool (*rule)(std::string_view), const wxString& typed) {
    long from = 0;
    long to = 0;
    edit->GetSelection(&from, &to);
    return rule(TextAfterTyping(edit->GetValue().utf8_string(), static_cast<std::size_t>(from),
                                static_cast<std::size_t>(to), typed.utf8_string()));
}

}  // namespace

void ConfigPage::FilterTyping(wxTextCtrl* edit, bool (*rule)(std::string_view)) {
    edit->Bind(wxEVT_CHAR, [edit, rule](wxKeyEvent& event) {
        const wxChar c = event.GetUnicodeKey();
        if (c == WXK_NONE || c < 32 || c == 127 || event.HasModifiers()) {
            event.Skip();  // editing and navigation keys
            return;
        }
        if (Accepts(edit, rule, wxString(c))) {
            event.Skip();
        } else {
            wxBell();
        }
    });
    edit->Bind(wxEVT_TEXT_PASTE, [edit, rule](wxClipboardTextEvent& event) {
        if (Accepts(edit, rule, ClipboardText())) {
            event.Skip();
        } else {
            wxBell();
        }
    });
}

void ConfigPage::RefuseValue(const std::string& message, wxTextCtrl* edit) {
    CallAfter([message, edit] {
        ui::ShowMessage(message, kProgramTitle, ui::Icon::Warning);
        edit->SetFocus();
        edit->SelectAll();
    });
}

}  // namespace vpx::servercfg
