/*
 * Holds the designer's process-wide state: the document being edited, the current application's
 * name, keyword, synopsis and database details, and the flags that gate opening, new documents and
 * registration. ResetAppState returns each of these globals to empty or zero. The document UI sits
 * behind a getter and a setter. KindOfClassId maps a control's class id to an item kind by
 * searching ControlClassIds in order: the first match wins, and no match gives Unknown.
 */
#include "vpx/document/app_state.h"

#include "vpx/document/control_ids.h"
#include "vpx/document/document.h"

namespace vpx::document {

CStatewrightDoc* CurrentDocument = nullptr;
std::string CurrentAppName;
std::string CurrentAppKeyword;
std::string CurrentAppSynopsis;
int CurrentAppAnonymousMode = 0;
std::string DocumentOpenMode;
std::string AppDbDsn;
std::string AppDbUser;
std::string AppDbPassword;
int AppOpenLock = 0;
int NewDocumentArmed = 0;
int RegisteringOpenedApp = 0;
int SaveWithoutRegistration = 0;

namespace {
DocumentUi* documentUi = nullptr;
}

void ResetAppState() {
    CurrentDocument = nullptr;
    CurrentAppName.clear();
    CurrentAppKeyword.clear();
    CurrentAppSynopsis.clear();
    CurrentAppAnonymousMode = 0;
    DocumentOpenMode.clear();
    AppDbDsn.clear();
    AppDbUser.clear();
    AppDbPassword.clear();
    AppOpenLock = 0;
    NewDocumentArmed = 0;
    RegisteringOpenedApp = 0;
    SaveWithoutRegistration = 0;
}

DocumentUi* GetDocumentUi() {
    return documentUi;
}

void SetDocumentUi(DocumentUi* ui) {
    documentUi = ui;
}

ItemKind KindOfClassId(const ole::Guid& clsid) {
    for (const ControlClassId& entry : ControlClassIds) {
        if (entry.clsid == clsid) {
            return entry.kind;
        }
    }
    return ItemKind::Unknown;
}

}  // namespace vpx::document
