// The wx editor of a Message Box's text: a text control laid over the host window at the box.
// Enter, leaving the field and closing it keep the text (Shift+Enter starts a new line); Escape is
// the host's key, which closes the editor the same way.
#pragma once

#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "vpx/controls/messagebox.h"

namespace vpx::controls {

class WxTextEditor : public TextEditor {
  public:
    ~WxTextEditor() override;
    bool Open(wxWindow* parent, const ole::Rect& rect, const std::string& text, Done done) override;
    bool IsOpen() const override { return ctrl_ != nullptr; }
    void Close() override { Finish(); }

  private:
    void OnKey(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void Finish();

    wxWeakRef<wxTextCtrl> ctrl_;
    Done done_;
};

}  // namespace vpx::controls
