/*
 * Asks the author for a link's transition value in a modal wx text dialog limited to two digits,
 * and returns nullopt unless the dialog is closed with OK.
 */
#include "wx_value_input.h"

#include <wx/textdlg.h>
#include <wx/valtext.h>

namespace vpx::controls {

std::optional<std::string> WxValueInput::Ask(wxWindow* parent, const std::string& current) {
    wxTextEntryDialog dialog(parent, ValueInputPrompt, ValueInputCaption,
                             wxString::FromUTF8(current));
    dialog.SetMaxLength(2);
    dialog.SetTextValidator(wxTextValidator(wxFILTER_DIGITS));
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return std::string(dialog.GetValue().utf8_str());
}

}  // namespace vpx::controls
