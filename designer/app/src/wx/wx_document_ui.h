// The document layer's windows in the program: the new-application dialogs, the save-file
// dialog, the toolbar states and the compile output pane of the main frame.
#pragma once

#include <wx/dialog.h>  // before weakref.h, which needs the base types
#include <wx/weakref.h>

#include "app_dialogs.h"
#include "vpx/app/new_app_rules.h"
#include "vpx/document/document.h"

namespace vpx::app {

class WxDocumentUi : public document::DocumentUi {
  public:
    WxDocumentUi();
    ~WxDocumentUi() override;

    std::optional<document::AppDbDetails> RunDatabaseDetailsDialog() override;
    bool RunAppDetailsDialog() override;
    std::optional<std::string> AskSaveFilePath(const std::string& proposedName) override;
    void SetToolbarState(bool documentState) override;
    void OnDocumentClosed(bool hadCurrentDocument) override;
    void AddToRecentFiles(const std::string& path) override;
    void OnTitleChanged(document::CStatewrightDoc& document) override;

    // The windows it keeps go with the main frame.
    void DestroyWindows();

  private:
    OdbcAppDatabaseConnector connector_;
    // AppDetailsDialog: one for the whole run, a child of the main frame (so it opens over it
    // and goes with it).
    wxWeakRef<CAppDetailsDlg> appDetailsDialog_;
};

}  // namespace vpx::app
