/*
 * Shared edit handling for the settings pages. File values that need not be UTF-8 are shown and,
 * while unedited, taken back byte for byte. Typing and pasting pass through a text rule, and a
 * refused value is reported after the event that refused it. ShowBytes and TakeBytes both decode
 * through TextOfBytes, so an untouched edit compares equal to its decoded bytes.
 */
#include "config_page.h"

#include <wx/clipbrd.h>
#include <wx/utils.h>

#include <string>

#include "vpx/servercfg/page_rules.h"
#include "vpx/servercfg/server_config.h"
#include "vpx/ui/message.h"

namespace vpx::servercfg {
namespace {

// Empty when the clipboard cannot be opened or holds no text; a clipboard that was opened is
// closed again in both cases.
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
    // With no selection both positions are the insertion point, so the typed text is inserted
    // there.
    long from = 0;
    long to = 0;
    edit->GetSelection(&from, &to);
    return rule(TextAfterTyping(edit->GetValue().utf8_string(), static_cast<std::size_t>(from),
                                static_cast<std::size_t>(to), typed.utf8_string()));
}

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    // The lead byte fixes the length; continuation bytes, 0xC0, 0xC1 and 0xF5 and above give 0.
    std::size_t n = b < 0x80                 ? 1
                    : b >= 0xC2 && b <= 0xDF ? 2
                    : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4
                                             : 0;
    if (n == 0 || n > s.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // No overlong forms, surrogates or code points past U+10FFFF.
    const unsigned char second = n > 1 ? byte(1) : 0x80;
    if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) ||
        (b == 0xF0 && second < 0x90) || (b == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return n;
}

// Example: "caf" followed by the single byte 0xE9 shows as "café", because 0xE9 starts a
// three-byte sequence the string is too short for; the bytes 0xC3 0xA9 decode to that same single
// character.
wxString TextOfBytes(std::string_view bytes) {
    wxString text;
    while (!bytes.empty()) {
        const std::size_t n = Utf8SequenceLength(bytes);
        if (n == 0) {
            text += wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(bytes.front())));
            bytes.remove_prefix(1);
        } else {
            text += wxString::FromUTF8(bytes.data(), n);
            bytes.remove_prefix(n);
        }
    }
    return text;
}

}  // namespace

void ConfigPage::ShowBytes(wxTextCtrl* edit, const std::string& bytes) {
    edit->ChangeValue(TextOfBytes(bytes));
}

std::string ConfigPage::TakeBytes(const wxTextCtrl* edit, const std::string& shown) {
    const wxString now = edit->GetValue();
    // Unedited text returns the original bytes, so non-UTF-8 values survive; any edit stores the
    // whole text as UTF-8.
    return now == TextOfBytes(shown) ? shown : now.utf8_string();
}

void ConfigPage::FilterTyping(wxTextCtrl* edit, bool (*rule)(std::string_view)) {
    edit->Bind(wxEVT_CHAR, [edit, rule](wxKeyEvent& event) {
        const wxChar c = event.GetUnicodeKey();
        // Keys with no character, control characters, DEL and Ctrl or Alt combinations pass
        // unchecked; pasted text is judged as a whole by the paste handler below.
        if (c == WXK_NONE || c < 32 || c == 127 || event.HasModifiers()) {
            event.Skip();  // editing and navigation keys
            return;
        }
        // Skipping lets the control insert the character; not skipping drops it.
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
    // The message and the edit are captured now and used only after the current event handler has
    // returned.
    CallAfter([message, edit] {
        ui::ShowMessage(message, kProgramTitle, ui::Icon::Warning);
        edit->SetFocus();
        edit->SelectAll();
    });
}

}  // namespace vpx::servercfg
