// The diagram view's dialogs: "Transition Condition", "Properties" and the connector hint. Their
// rules are in vpx/editor/editor_dialogs.h.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "vpx/editor/editor_dialogs.h"

namespace vpx::app {

inline constexpr int IDC_INPUT_VALUE = 1066;
inline constexpr int IDC_STATE_LABEL = 1060;
inline constexpr int IDC_STATE_KEYWORD = 1014;
inline constexpr int IDC_STATE_COMMENT = 1061;
inline constexpr int IDC_DONT_SHOW = 1090;

class CTransitionConditionDlg : public wxDialog {
  public:
    CTransitionConditionDlg(wxWindow* parent, editor::DiagramEditor& editor,
                            document::CStatewrightCntrItem& link);

  private:
    void OnOK(wxCommandEvent&);

    editor::DiagramEditor& editor_;
    editor::TransitionEdit edit_;
    wxTextCtrl* value_;
};

class CStatePropertiesDlg : public wxDialog {
  public:
    CStatePropertiesDlg(wxWindow* parent, editor::DiagramEditor& editor,
                        editor::EditorWindow& window);

  private:
    void OnOK(wxCommandEvent&);

    editor::DiagramEditor& editor_;
    editor::EditorWindow& window_;
    std::string oldKeyword_;  // the box's keyword when the dialog was made
    wxTextCtrl* label_;
    wxTextCtrl* keyword_;
    wxTextCtrl* comment_;
};

// A dialog that paints a bitmap behind its controls: stretched (mode 1), centred (2) or tiled.
class CBitmapBackDialog : public wxDialog {
  public:
    using wxDialog::wxDialog;
    void SetBitmap(const wxBitmap& bitmap, int mode);
    // Loads the background from a picture file (BMP, or any other format wx reads; a palette
    // picture comes in with its palette's colours) and draws it in `mode`. A missing or damaged
    // file is refused: false, with no bitmap left and no message shown.
    bool LoadBitmapFile(const std::string& path, int mode);
    bool HasBitmap() const { return bitmap_.IsOk(); }
    const wxBitmap& bitmap() const { return bitmap_; }

  protected:
    void OnEraseBackground(wxEraseEvent& event);

  private:
    wxBitmap bitmap_;
    int mode_ = 0;
};

class CConnectorHintDlg : public CBitmapBackDialog {
  public:
    explicit CConnectorHintDlg(wxWindow* parent);
    // Runs the hint unless "Popup" switches it off; 0 when not shown.
    int ShowUnlessSuppressed();

  private:
    void OnOK(wxCommandEvent&);

    wxCheckBox* dontShow_;
};

}  // namespace vpx::app
