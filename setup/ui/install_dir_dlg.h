// The install-directory dialog: the path of the server's data.mdb, chosen through Browse.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

namespace vpx::setup {

class CInstallDirDlg : public wxDialog {
  public:
    explicit CInstallDirDlg(wxWindow* parent);
    const std::string& path() const { return path_; }

  private:
    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    std::string path_;
    wxTextCtrl* edit_ = nullptr;
};

}  // namespace vpx::setup
