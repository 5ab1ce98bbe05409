/*
 * Asks for the path of the server's data file. Browse opens a file picker, keeps a file only when
 * IsDataMdbFile accepts it, stores it in path_ and mirrors it into the edit. OK ends the dialog
 * only when path_ is set, then replaces path_ with the edit's current text, which the caller reads
 * through path().
 */
#include "install_dir_dlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "vpx/setup/rules.h"
#include "vpx/ui/message.h"

namespace vpx::setup {

CInstallDirDlg::CInstallDirDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Select VPX Install Directory") {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY,
                                  "Please enter complete path or browse to the Varuno Plexim "
                                  "Server install directory and select Data.mdb:");
    text->Wrap(420);
    top->Add(text, 0, wxALL, 12);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new wxTextCtrl(this, 1022, "", wxDefaultPosition, wxSize(340, -1));
    row->Add(edit_, 1, wxRIGHT, 8);
    row->Add(new wxButton(this, 1023, "&Browse"));
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "&OK");
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(top);
    ok->SetDefault();
    Bind(wxEVT_BUTTON, &CInstallDirDlg::OnBrowse, this, 1023);
    // Binding wxID_OK takes over the dialog's own OK handling, so OK, whether clicked or reached
    // through Enter on the default button, closes the dialog only through OnOk's EndModal.
    Bind(wxEVT_BUTTON, &CInstallDirDlg::OnOk, this, wxID_OK);
}

void CInstallDirDlg::OnBrowse(wxCommandEvent&) {
    wxFileDialog dialog(this, "Open", "", "", "VPX Schemion (*.mdb)|*.mdb",
                        wxFD_OPEN | wxFD_OVERWRITE_PROMPT);
    // Cleared before the picker opens, so a cancelled picker or a rejected file leaves no path:
    // the edit is emptied below and OK then refuses until a new file is chosen.
    path_.clear();
    if (dialog.ShowModal() == wxID_OK) {
        std::string chosen = dialog.GetPath().utf8_string();
        if (IsDataMdbFile(chosen)) {
            path_ = chosen;
        } else {
            ui::ShowMessage(msg::SelectDataMdb, ProgramTitle);
        }
    }
    edit_->ChangeValue(wxString::FromUTF8(path_));
}

void CInstallDirDlg::OnOk(wxCommandEvent&) {
    // Only a file chosen through Browse counts; once chosen, the edit's text is taken as it is.
    if (path_.empty()) {
        ui::ShowMessage(msg::SelectDataMdb, ProgramTitle);
        return;
    }
    path_ = edit_->GetValue().utf8_string();
    EndModal(wxID_OK);
}

}  // namespace vpx::setup
