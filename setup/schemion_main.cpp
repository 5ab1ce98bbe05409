// Schemion: the set-up program of the configuration database. One modal main dialog; the
// program ends when it closes, or at once when the first engine dialog is cancelled.
#include <wx/app.h>

#include "ui/db_manage_dlg.h"
#include "vpx/ui/wx_message.h"

// Not in an unnamed namespace: wxIMPLEMENT_APP also defines wxGetApp(), which nothing here
// calls, and for a class local to the file that is an unused function.
class CSchemionApp : public wxApp {
  public:
    bool OnInit() override {
        SetVendorName("Corvanta");  // the program keeps no settings of its own under it
        SetAppName("Schemion");
        return true;
    }
    int OnRun() override {
        vpx::ui::InstallWxMessageHandler();
        auto* dialog = new vpx::setup::CDbManageDlg();
        if (dialog->Initialise()) {
            dialog->ShowModal();
        }
        const int status = dialog->ExitCode();
        dialog->Destroy();
        return status;
    }
};

wxIMPLEMENT_APP(CSchemionApp);
