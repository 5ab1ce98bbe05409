// One page of the Tunewell property sheet: it shows its values when created and takes them back
// from its controls when the user leaves it or presses OK on it.
#pragma once

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string>
#include <string_view>

namespace vpx::servercfg {

class ConfigPage : public wxPanel {
  public:
    explicit ConfigPage(wxWindow* parent) : wxPanel(parent) {}

    virtual void ShowValues() = 0;
    // False when a value is refused: the page then shows why and the user stays on it.
    virtual bool TakeValues() = 0;

  protected:
    // Shows a value read from a file, which need not be UTF-8: a byte outside a valid UTF-8
    // sequence shows as the character of the same number.
    static void ShowBytes(wxTextCtrl* edit, const std::string& bytes);
    // The value to store: `shown` itself while the edit still shows it, else the edit's text.
    static std::string TakeBytes(const wxTextCtrl* edit, const std::string& shown);
    // Drops typed characters and pasted texts that would give the edit a text the rule refuses.
    static void FilterTyping(wxTextCtrl* edit, bool (*rule)(std::string_view));
    // The message of a refused value, shown once the page change has been refused, and the
    // edit to put right.
    void RefuseValue(const std::string& message, wxTextCtrl* edit);
};

}  // namespace vpx::servercfg
