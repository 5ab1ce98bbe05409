/*
 * Builds the diagram view's dialogs on top of the editor's rules, which decide what is accepted.
 * The transition and properties dialogs start from the editor's state: an edit begun when the
 * dialog is made, or the loaded properties. Their OK handlers pass what was typed to the editor
 * and close only when it accepts. CBitmapBackDialog keeps a bitmap and a drawing mode and paints
 * them when the background is erased. The connector hint derives from it, shapes itself as a
 * balloon and paints a gradient stretched behind its controls.
 */
#include "editor_dialogs_wx.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/region.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include <algorithm>

#include "tool_bitmaps.h"

namespace vpx::app {

namespace {

wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}

// The buttons are children of `parent`; only the row is returned, for the caller to add to its own
// sizer. OK is the default button, so Enter presses it.
wxSizer* OkCancel(wxWindow* parent) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(parent, wxID_CANCEL, "Cancel"));
    return buttons;
}

// The balloon of the connector hint, its pointer at the top; its body is size wide and high.
constexpr int BalloonWidth = 250;
constexpr int BalloonBodyTop = 40;
// The pointer's tip is at x 125, half of BalloonWidth, and the pointer meets the body at y 40,
// between x 115 and 135. Each body corner is cut 15 across and 10 down: at 250 by 175, right is
// 249 and bottom 174, so the lower right corner runs from (234, 174) to (249, 164).
wxRegion BalloonRegion(wxSize size) {
    const int right = size.x - 1;
    const int bottom = size.y - 1;
    const wxPoint points[] = {{125, 0},           {115, 40},          {15, 40},
                              {0, 50},            {0, bottom - 10},   {15, bottom},
                              {right - 15, bottom}, {right, bottom - 10}, {right, 50},
                              {right - 15, 40},   {135, 40},          {125, 0}};
    return wxRegion(std::size(points), points, wxWINDING_RULE);
}

// The hint's background: a soft vertical gradient.
wxBitmap HintBackground(wxSize size) {
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(size), wxColour(255, 255, 225), wxColour(240, 225, 160), wxSOUTH);
    // Deselecting the bitmap from the memory context before returning leaves it free to be drawn
    // elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

CTransitionConditionDlg::CTransitionConditionDlg(wxWindow* parent, editor::DiagramEditor& editor,
                                                 document::CStatewrightCntrItem& link)
    : wxDialog(parent, wxID_ANY, "Transition Condition"),
      editor_(editor),
      edit_(editor::BeginTransitionEdit(editor, link)) {
    SetIcon(ProgramIcon());
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Please specify a value that will cause this transition\nto occur:"),
             0, wxALL, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Input Value:"), 0, wxALIGN_CENTER_VERTICAL);
    // The validator lets only digits be typed, and the length is capped at the editor's limit for
    // a transition value.
    value_ = new wxTextCtrl(this, IDC_INPUT_VALUE, wxEmptyString, wxDefaultPosition, wxSize(60, -1),
                            0, wxTextValidator(wxFILTER_DIGITS));
    value_->SetMaxLength(editor::TransitionValueMaxLength);
    row->Add(value_, 0, wxLEFT, 8);
    top->Add(row, 0, wxLEFT | wxRIGHT, 10);
    top->Add(OkCancel(this), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    // The handler on wxID_OK is called instead of the default close, so the dialog stays open
    // unless ApplyTransitionValue accepts the value.
    Bind(wxEVT_BUTTON, &CTransitionConditionDlg::OnOK, this, wxID_OK);
    value_->SetFocus();
}

void CTransitionConditionDlg::OnOK(wxCommandEvent&) {
    edit_.value = value_->GetValue().utf8_string();
    if (editor::ApplyTransitionValue(editor_, edit_)) {
        EndModal(wxID_OK);
    }
}

CStatePropertiesDlg::CStatePropertiesDlg(wxWindow* parent, editor::DiagramEditor& editor,
                                         editor::EditorWindow& window)
    : wxDialog(parent, wxID_ANY, "Properties"), editor_(editor), window_(window) {
    SetIcon(ProgramIcon());
    // A box whose properties cannot be loaded starts with empty fields.
    const editor::StateProperties loaded =
        editor::LoadStateProperties(editor).value_or(editor::StateProperties{});
    // The keyword as loaded goes to ApplyStateProperties with the new fields.
    oldKeyword_ = loaded.keyword;
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    auto field = [&](const char* label, int id, const std::string& text) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_TOP);
        auto* edit =
            new wxTextCtrl(this, id, Wx(text), wxDefaultPosition, wxSize(260, 50), wxTE_MULTILINE);
        grid->Add(edit, 1, wxEXPAND);
        return edit;
    };
    label_ = field("Label:", IDC_STATE_LABEL, loaded.label);
    keyword_ = field("State Keyword:", IDC_STATE_KEYWORD, loaded.keyword);
    comment_ = field("Comment:", IDC_STATE_COMMENT, loaded.comment);
    // The keyword is typed in lower case.
    keyword_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const wxString lower = keyword_->GetValue().Lower();
        if (lower != keyword_->GetValue()) {
            // ChangeValue sends no text event, so this handler is not entered again. The caret is
            // saved because replacing the text moves it.
            const long at = keyword_->GetInsertionPoint();
            keyword_->ChangeValue(lower);
            keyword_->SetInsertionPoint(at);
        }
    });
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(OkCancel(this), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CStatePropertiesDlg::OnOK, this, wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Cancel also invalidates the editor window before the dialog closes.
            window_.Invalidate();
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
}

void CStatePropertiesDlg::OnOK(wxCommandEvent&) {
    const editor::StateProperties fields{comment_->GetValue().utf8_string(),
                                         label_->GetValue().utf8_string(),
                                         keyword_->GetValue().utf8_string()};
    if (editor::ApplyStateProperties(editor_, window_, fields, oldKeyword_)) {
        EndModal(wxID_OK);
    }
}

void CBitmapBackDialog::SetBitmap(const wxBitmap& bitmap, int mode) {
    bitmap_ = bitmap;
    mode_ = mode;
    // The erase style makes erase events reach OnEraseBackground, which draws the bitmap in place
    // of the plain background.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    Bind(wxEVT_ERASE_BACKGROUND, &CBitmapBackDialog::OnEraseBackground, this);
}

bool CBitmapBackDialog::LoadBitmapFile(const std::string& path, int mode) {
    // The image handlers are registered once, on the first call.
    static const bool handlers = (wxInitAllImageHandlers(), true);  // every format wx reads
    (void)handlers;
    // The old bitmap is dropped and the window refreshed before the checks, so a refused file
    // leaves no bitmap.
    bitmap_ = wxNullBitmap;
    Refresh();
    if (!wxFileName::FileExists(wxString::FromUTF8(path))) {
        return false;
    }
    wxImage image;
    {
        wxLogNull quiet;  // a damaged file is refused without the library's own message
        if (!image.LoadFile(wxString::FromUTF8(path)) || !image.IsOk()) {
            return false;
        }
    }
    SetBitmap(wxBitmap(image), mode);
    return true;
}

void CBitmapBackDialog::OnEraseBackground(wxEraseEvent& event) {
    // With no bitmap or no context, Skip leaves the erase to the default handling.
    if (!bitmap_.IsOk() || event.GetDC() == nullptr) {
        event.Skip();
        return;
    }
    wxDC& dc = *event.GetDC();
    const wxSize client = GetClientSize();
    const int w = bitmap_.GetWidth();
    const int h = bitmap_.GetHeight();
    if (mode_ == 1) {
        wxMemoryDC source(bitmap_);
        dc.StretchBlit(0, 0, client.x, client.y, &source, 0, 0, w, h);
    } else if (mode_ == 2) {
        dc.Clear();
        // Centring can give negative offsets: a 200 wide bitmap in a 300 wide client is drawn at x
        // 50, and a 400 wide one at x -50, cut equally on both sides.
        dc.DrawBitmap(bitmap_, (client.x - w) / 2, (client.y - h) / 2);
    } else {
        // Any other mode tiles from the top left corner; the last row and column are cut at the
        // client's edge.
        for (int y = 0; y < client.y; y += h) {
            for (int x = 0; x < client.x; x += w) {
                dc.DrawBitmap(bitmap_, x, y);
            }
        }
    }
}

CConnectorHintDlg::CConnectorHintDlg(wxWindow* parent)
    : CBitmapBackDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                        wxSize(BalloonWidth, 175), wxFRAME_SHAPED | wxBORDER_NONE) {
    SetName("Connector hint");
    constexpr int margin = 12;
    auto* text = new wxStaticText(this, wxID_ANY,
                                  "Drag a connector between the two boxes you wish to connect and "
                                  "release the mouse button. Then move the connector segments to "
                                  "the desired shape and layout.");
    text->Wrap(BalloonWidth - 2 * margin);
    dontShow_ = new wxCheckBox(this, IDC_DONT_SHOW, "Do not show this message again.");
    // Laid out for the font in use: the balloon's body grows to hold all of it.
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->AddSpacer(BalloonBodyTop + 4);
    body->Add(text, 0, wxLEFT | wxRIGHT, margin);
    body->Add(dontShow_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    body->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, margin);
    SetSizer(body);
    // The balloon is at least 250 by 135, and 6 pixels taller than the laid-out content so the OK
    // button clears the rounded bottom.
    const wxSize size(std::max(body->GetMinSize().x, BalloonWidth),
                      std::max(body->GetMinSize().y + 6, 135));
    SetSize(size);
    Layout();
    // The shape is set after the final size so that the region matches the window.
    SetShape(BalloonRegion(size));
    if (parent != nullptr) {
        const wxPoint corner = parent->GetScreenPosition();
        // The hint is placed at a fixed offset of 47 by 63 from the parent's top left corner on
        // screen.
        SetSize(corner.x + 47, corner.y + 63, size.x, size.y);
    }
    // The gradient is made at the window's size, so stretching it (mode 1) draws it one to one
    // unless the window is resized.
    SetBitmap(HintBackground(size), 1);
    Bind(wxEVT_BUTTON, &CConnectorHintDlg::OnOK, this, wxID_OK);
}

int CConnectorHintDlg::ShowUnlessSuppressed() {
    // When the hint is suppressed, 0 is returned and no dialog is shown.
    if (editor::ConnectorHintSuppressed()) {
        return 0;
    }
    return ShowModal();
}

void CConnectorHintDlg::OnOK(wxCommandEvent&) {
    // The choice is stored only through OK with the box ticked.
    if (dontShow_->GetValue()) {
        editor::SuppressConnectorHint();
    }
    EndModal(wxID_OK);
}

}  // namespace vpx::app
