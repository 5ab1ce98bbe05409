// The document's lifecycle: new, open, save, Save As and close.
#include "vpx/document/document.h"

#include <filesystem>

#include "vpx/odbc/connection.h"
#include "vpx/registry.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/document/registration.h"
#include "vpx/document/show.h"
#include "vpx/ui/message.h"

namespace vpx::document {

// What Save As puts back when it is cancelled.
struct SavedApplication {
    std::string name;
    std::string keyword;
    std::string synopsis;
    int anonymousMode = 0;
    std::string dbDsn;
    std::string dbUser;
    std::string dbPassword;
};

namespace {

// Without a UI, each dialog counts as cancelled: no details, false, or no path.
std::optional<AppDbDetails> RunDatabaseDetails() {
    DocumentUi* ui = GetDocumentUi();
    return ui != nullptr ? ui->RunDatabaseDetailsDialog() : std::nullopt;
}

bool RunAppDetails() {
    DocumentUi* ui = GetDocumentUi();
    return ui != nullptr && ui->RunAppDetailsDialog();
}

std::optional<std::string> AskSavePath(const std::string& proposedName) {
    DocumentUi* ui = GetDocumentUi();
    return ui != nullptr ? ui->AskSaveFilePath(proposedName) : std::nullopt;
}

void SetToolbar(bool documentState) {
    if (DocumentUi* ui = GetDocumentUi()) {
        ui->SetToolbarState(documentState);
    }
}

void TakeDbDetails(const AppDbDetails& details) {
    AppDbDsn = details.dsn;
    AppDbUser = details.user;
    AppDbPassword = details.password;
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The reachability test of an open: a connection of its own, closed again.
bool ConfigDatabaseReachable() {
    try {
        odbc::Connection connection;
        connection.open(ConfigConnectionString());
        connection.close();
        return true;
    } catch (const odbc::DbError& error) {
        const std::string& text = error.text();
        // The ORA-12545 code gets the message meant for opening a file, not the driver's text.
        ui::ShowMessage(
            text.find("ORA-12545") != std::string::npos ? OpenServerNotInitialisedMessage : text,
            StatewrightCaption, ui::Icon::Information);
        return false;
    } catch (const registry::StoreError& error) {
        ShowStoreError(error);
        return false;
    }
}

void ShowSaveFailure(const std::exception& error) {
    ui::ShowMessage(std::string(FailedToSaveMessage) + "\n" + error.what(), StatewrightCaption,
                    ui::Icon::Warning);
}

}  // namespace

CStatewrightDoc::CStatewrightDoc() = default;

// The open lock is released only if this document took it, so destroying a refused second document
// leaves the open application locked.
CStatewrightDoc::~CStatewrightDoc() {
    DeleteContents();
    if (m_bHoldsOpenLock == 1) {
        AppOpenLock = 0;
        m_bHoldsOpenLock = 0;
    }
    if (CurrentDocument == this) {
        CurrentDocument = nullptr;
    }
}

// The design view's variant when the document has a design view, otherwise the document's own.
ole::Variant& DesignResultVariant(CStatewrightDoc& document) {
    DesignView* view = GetDesignView(document);
    return view != nullptr ? view->ResultVariant() : document.ownResult_;
}

// Database details are asked for first, then application details. Cancelling either one returns
// false.
bool CStatewrightDoc::OnNewDocument() {
    SetToolbar(true);
    DeleteContents();
    path_.clear();
    SetModifiedFlag(false);
    if (NewDocumentArmed == 0) {
        // The program's start-up request: it starts without a document.
        NewDocumentArmed = 1;
        return false;
    }
    DocumentOpenMode = OpenModeNew;
    std::optional<AppDbDetails> details = RunDatabaseDetails();
    if (!details) {
        return false;
    }
    TakeDbDetails(*details);
    if (!RunAppDetails()) {
        return false;
    }
    SetTitle(CurrentAppName);
    CurrentDocument = this;
    CopyDbDetails(*this, *details);
    // The first save registers the application in the configuration database.
    registrationPending_ = true;
    for (DesignView* view : views_) {
        view->ReleaseDiagramModel();
    }
    return true;
}

bool CStatewrightDoc::OnOpenDocument(const std::string& path) {
    if (AppOpenLock == 1 || (CurrentDocument != nullptr && CurrentDocument != this)) {
        // A new, unsaved application counts as open too.
        refusedAsSecond_ = true;
        // Because refusedAsSecond_ is now set, OnCloseDocument for this document returns early.
        ui::ShowMessage(OneApplicationMessage, StatewrightCaption);
        return false;
    }
    try {
        ReadFile(path);
    } catch (const std::exception& error) {
        ui::ShowMessage(std::string(FailedToOpenMessage) + "\n" + error.what(), StatewrightCaption,
                        ui::Icon::Warning);
        return false;
    }
    SetPathName(path);
    SetTitle(FileNameOf(path));
    SetToolbar(true);
    for (DesignView* view : views_) {
        view->PostOpenClick();
    }
    // Checked only after the read, since the name and signature come from the file's header.
    if (CurrentAppName.empty() || m_strSignature != DocumentSignature) {
        ui::ShowMessage(InvalidFileMessage, StatewrightCaption);
        return false;
    }
    if (!ConfigDatabaseReachable()) {
        return false;
    }
    // Found goes straight on to rebuilding the diagram. NotFound asks for the database and
    // application details, as for a new application. Failed stops the open.
    AppLookup lookup = LookupApplicationDbDetails(*this, CurrentAppName);
    if (lookup == AppLookup::Failed) {
        // Whether it is registered is unknown: defining it anew could register it twice.
        return false;
    }
    if (lookup == AppLookup::NotFound) {
        std::optional<AppDbDetails> details = RunDatabaseDetails();
        if (!details) {
            return false;
        }
        TakeDbDetails(*details);
        // Set only while the application dialog runs, and cleared whatever its answer.
        RegisteringOpenedApp = 1;
        bool accepted = RunAppDetails();
        RegisteringOpenedApp = 0;
        if (!accepted) {
            return false;
        }
        SetTitle(CurrentAppName);
        CopyDbDetails(*this, *details);
        PushDbInfoToQueryBoxes(*this, m_strAppDsn, m_strAppUser, m_strAppPassword);
        // Every query must be tested again against the new data source.
        PushStatusToQueryBoxes(*this);
    }
    for (DesignView* view : views_) {
        view->RebuildDiagramModel();
    }
    DocumentOpenMode = OpenModeOpen;
    // The lock is taken only after every check has passed, so a failed open never holds it.
    m_bHoldsOpenLock = 1;
    AppOpenLock = 1;
    if (lookup == AppLookup::NotFound) {
        // The registration happens at the next save.
        SetModifiedFlag(true);
        registrationPending_ = true;
    }
    CurrentDocument = this;
    return true;
}

// With a registration pending, registering is tried directly, and it stays pending if that fails.
// Otherwise the database is asked first, and an Unknown answer gives false without any attempt to
// register.
bool CStatewrightDoc::RegisterIfNeeded() {
    if (registrationPending_) {
        // A row of this name is another designer's application, not this one.
        registrationPending_ = !RegisterApplicationInDb(*this, GetConfigDsn());
        return !registrationPending_;
    }
    switch (CheckApplicationInDb()) {
        case Registration::Registered:
            return true;
        case Registration::Unknown:
            return false;
        case Registration::NotRegistered:
            break;
    }
    return RegisterApplicationInDb(*this, GetConfigDsn());
}

// The save has two phases: the file is prepared, then installed. Registration follows only an
// installed file.
bool CStatewrightDoc::OnSaveDocument(const std::string& path) {
    std::optional<files::FileReplacement> file = PrepareSave(path);
    return file && FinishSave(*file, path);
}

std::optional<files::FileReplacement> CStatewrightDoc::PrepareSave(const std::string& path) {
    EndInPlaceEdit();
    try {
        return PrepareFile(path);
    } catch (const std::exception& error) {
        ShowSaveFailure(error);
        SetModifiedFlag(true);
        return std::nullopt;
    }
}

bool CStatewrightDoc::FinishSave(files::FileReplacement& file, const std::string& path) {
    try {
        file.Install();
    } catch (const std::exception& error) {
        ShowSaveFailure(error);
        SetModifiedFlag(true);
        return false;
    }
    if (path != GetPathName()) {
        // A document saved under a new name takes the file's name as its title.
        SetPathName(path);
        SetTitle(FileNameOf(path));
    }
    // A one-shot flag that skips registration for this save only and is cleared here. The document
    // stays unmodified, as Store left it.
    if (SaveWithoutRegistration == 1) {
        SaveWithoutRegistration = 0;
        return true;
    }
    if (!RegisterIfNeeded()) {
        // Saved but not registered: the next save tries again.
        SetModifiedFlag(true);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CStatewrightDoc::OnCloseDocument() {
    // Counted on every close, so after the first close NewDocumentArmed is non-zero and
    // OnNewDocument runs its dialogs.
    ++NewDocumentArmed;
    if (refusedAsSecond_ || (CurrentDocument != nullptr && CurrentDocument != this)) {
        // The open application's toolbar, pane and state stay as they are.
        return;
    }
    SetToolbar(false);
    for (DesignView* view : views_) {
        view->ReleaseDiagramModel();
    }
    if (DocumentUi* ui = GetDocumentUi()) {
        // Past the check above, CurrentDocument is either null or this document, so the UI learns
        // whether the closed document was the current application.
        ui->OnDocumentClosed(CurrentDocument != nullptr);
    }
    CurrentDocument = nullptr;
}

// True means the caller may go on: there was nothing to save, the answer was No, or the save
// succeeded. Cancel, any other answer, a cancelled path and a failed save all give false.
bool CStatewrightDoc::PrepareForNewOrOpen() {
    if (!IsModified()) {
        return true;
    }
    ui::Answer answer = ui::ShowMessage(SaveChangesQuestion, StatewrightCaption, ui::Icon::Warning,
                                        ui::Buttons::YesNoCancel);
    if (answer == ui::Answer::No) {
        return true;
    }
    if (answer != ui::Answer::Yes) {
        return false;
    }
    std::string path = GetPathName();
    if (path.empty()) {
        std::optional<std::string> chosen = AskSavePath(CurrentAppName);
        if (!chosen) {
            return false;
        }
        path = *chosen;
    }
    // A failed save keeps the document open with its changes.
    return OnSaveDocument(path);
}

void CStatewrightDoc::RestoreApplication(const SavedApplication& saved) {
    CurrentAppName = saved.name;
    CurrentAppKeyword = saved.keyword;
    CurrentAppSynopsis = saved.synopsis;
    CurrentAppAnonymousMode = saved.anonymousMode;
    AppDbDsn = saved.dbDsn;
    AppDbUser = saved.dbUser;
    AppDbPassword = saved.dbPassword;
}

// Only a document that was opened or created here can be saved as a new application. The globals
// and the mode are snapshotted, so cancelling either dialog or the path puts them back.
bool CStatewrightDoc::OnFileSaveAs() {
    m_bStored = 0;
    if (DocumentOpenMode != OpenModeOpen && DocumentOpenMode != OpenModeNew) {
        return false;
    }
    const SavedApplication saved{
        CurrentAppName, CurrentAppKeyword, CurrentAppSynopsis, CurrentAppAnonymousMode,
        AppDbDsn,       AppDbUser,         AppDbPassword};
    const std::string savedMode = DocumentOpenMode;
    CurrentAppName.clear();
    DocumentOpenMode = OpenModeNew;
    std::optional<AppDbDetails> details = RunDatabaseDetails();
    if (!details || !RunAppDetails()) {
        RestoreApplication(saved);
        DocumentOpenMode = savedMode;
        return false;
    }
    TakeDbDetails(*details);
    SetModifiedFlag(true);
    std::optional<std::string> path = AskSavePath(CurrentAppName);
    if (!path) {
        RestoreApplication(saved);
        DocumentOpenMode = savedMode;
        return false;
    }
    // With registration pending, RegisterIfNeeded registers the new name at once instead of asking
    // the database first.
    registrationPending_ = true;
    bool registered = RegisterIfNeeded();
    SetPathName(*path);
    if (DocumentUi* ui = GetDocumentUi()) {
        ui->AddToRecentFiles(*path);
    }
    SetTitle(FileNameOf(*path));
    // The query boxes get the new data source, and their status is pushed again.
    PushDbInfoToQueryBoxes(*this, AppDbDsn, AppDbUser, AppDbPassword, true);
    PushStatusToQueryBoxes(*this);
    try {
        WriteFile(*path);
    } catch (const std::exception& error) {
        ShowSaveFailure(error);
        SetModifiedFlag(true);
        return false;
    }
    // A written file whose registration failed stays modified, so a later save tries to register
    // again.
    SetModifiedFlag(!registered);
    return registered;
}

}  // namespace vpx::document
