// The document layer's windows in the program: the new-application dialogs, the save-file
// dialog, the toolbar states and the compile output pane of the main frame.
#pragma once

#include "vpx/shell/app/new_app_rules.h"
#include "vpx/shell/document.h"

namespace vpx::shell::app {

class CAppDetailsDlg;

class WxDocumentUi : public DocumentUi {
  public:
    WxDocumentUi();
    ~WxDocumentUi() override;

    std::optional<AppDbDetails> RunDatabaseDetailsDialog() override;
    bool RunAppDetailsDialog() override;
    std::optional<std::string> AskSaveFilePath(const std::string& proposedName) override;
    void SetToolbarState(bool documentState) override;
    void OnDocumentClosed(bool hadCurrentDocument) override;
    void AddToRecentFiles(const std::string& path) override;
    void OnTitleChanged(CStatewrightDoc& document) override;

    // The windows it keeps go with the main frame.
    void DestroyWindows();

  private:
    OdbcAppDatabaseConnector connector_;
    CAppDetailsDlg* appDetailsDialog_ = nullptr;  // AppDetailsDialog: one for the whole run
};

}  // namespace vpx::shell::app
