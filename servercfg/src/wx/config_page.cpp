#include "config_page.h"

#include <wx/utils.h>

#include <string>

#include "vpx/servercfg/page_rules.h"
#include "vpx/servercfg/server_config.h"
#include "vpx/ui/message.h"

namespace vpx::servercfg {

void ConfigPage::FilterTyping(wxTextCtrl* edit, bool (*rule)(std::string_view)) {
    edit->Bind(wxEVT_CHAR, [edit, rule](wxKeyEvent& event) {
        const wxChar c = event.GetUnicodeKey();
        if (c == WXK_NONE || c < 32 || c == 127 || event.HasModifiers()) {
            event.Skip();  // editing and navigation keys
            return;
        }
        long from = 0;
        long to = 0;
        edit->GetSelection(&from, &to);
        const std::string text = edit->GetValue().utf8_string();
        const std::string typed = wxString(c).utf8_string();
        if (rule(TextAfterTyping(text, static_cast<std::size_t>(from), static_cast<std::size_t>(to),
                                 typed))) {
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
