#include "vpx/servercfg/tunewell_app.h"

#include <wx/bookctrl.h>

#include "app_man_page.h"
#include "gsm_modem_page.h"
#include "prop_sheet.h"
#include "sms_push_page.h"
#include "tracing_page.h"
#include "vpx/ui/wx_message.h"

namespace vpx::servercfg {

bool TunewellApp::OnInit() {
    exitCode_ = InitInstance();
    return true;
}

int TunewellApp::InitInstance() {
    ui::InstallWxMessageHandler();
    config_.LoadAllConfig();

    CPropSheet sheet("Tunewell");
    ConfigPages& pages = config_.pages();
    wxWindow* book = sheet.GetBookCtrl();
    // Each page with the file it is written to; the SMS push page shares Appman.cfg.
    const struct {
        ConfigPage* page;
        const char* tab;
        const char* file;
    } sheetPages[] = {
        {new CAppManDlg(book, pages.appMan), "Application Manager", kAppManFile},
        {new CGSMModemDlg(book, pages.gsm), "GSM Modem", kGsmFile},
        {new CTracingDlg(book, pages.trace), "VPX Tracing", kTraceFile},
        {new CSmsPush(book, pages.smsPush), "SMS Push", kAppManFile},
    };
    for (const auto& p : sheetPages) {
        // A refused file is not written, so its pages take no changes.
        p.page->Enable(!config_.Refused(p.file));
        sheet.AddConfigPage(p.page, p.tab);
    }
    sheet.FinishPages();

    if (sheet.ShowModal() != wxID_OK) {
        return 0;  // Cancel writes nothing
    }
    // The SMS push page is written with the application manager's file.
    return config_.SaveAllConfig() ? 0 : 1;
}

}  // namespace vpx::servercfg
