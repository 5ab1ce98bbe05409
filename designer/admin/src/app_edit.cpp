#include "vpx/admin/app_edit.h"

#include <algorithm>

#include "vpx/admin/admin_rules.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/odbc/connection.h"
#include "vpx/shared/captions.h"
#include "vpx/ui/message.h"

namespace vpx::admin {

AppDetailsEdit::AppDetailsEdit(odbc::Connection& database, AppFileAccess& files)
    : database_(database), files_(files) {}

EditOutcome AppDetailsEdit::Apply(const AppDetails& edited) {
    const AppDetails& original = EditAppOriginalValues;
    if (!CheckAppDetailsValues(edited) || !TestAppDatabaseConnection(database_, edited) ||
        document::GetConfigDsn().empty()) {
        return EditOutcome::Refused;
    }
    if (std::optional<std::string_view> mode = UniquenessMode(original, edited);
        mode && !CheckAppNameKeywordUnique(*mode, edited)) {
        return EditOutcome::Refused;
    }
    throughDataSource_ = false;
    dataSourceChange_ = false;
    uncompile_ = false;
    // The signals are committed with the rows on every path.
    keywordSignal_ = edited.keyword != original.keyword;
    bool applied = false;
    if (IsDatabaseDetailsChanged(original, edited)) {
        applied = ApplyDatabaseDetailsChange(edited);
    } else if (IsAppNameChanged(original, edited)) {
        applied = RenameAppInFile(edited, false);
    } else {
        applied = BeginAppDetailsUpdate(database_, edited) && SignalKeyword(edited) &&
                  CommitAppDetailsUpdate(database_);
    }
    if (!applied) {
        return EditOutcome::Refused;
    }
    return throughDataSource_ ? EditOutcome::AcceptedThroughDataSource : EditOutcome::Accepted;
}

bool AppDetailsEdit::SignalKeyword(const AppDetails& edited) {
    return !keywordSignal_ ||
           SignalInAppDetailsUpdate(database_, compiler::ChangesForAppKeyword, edited.name);
}

// In this order, so that an application the change disables sends no keyword signal.
bool AppDetailsEdit::StepsWithRows(const AppDetails& edited) {
    if (dataSourceChange_) {
        if (uncompile_ && !UncompileAndDisableApp(database_, edited.name)) {
            return false;
        }
        if (!SignalInAppDetailsUpdate(database_, compiler::ChangesFromEditAppDetails,
                                      edited.name)) {
            return false;
        }
    }
    return SignalKeyword(edited);
}

bool AppDetailsEdit::OpenDocument() {
    std::optional<std::string> path = files_.OpenAppFile();
    if (!path || document::CurrentDocument == nullptr) {
        return false;
    }
    openedPath_ = *path;
    return true;
}

bool AppDetailsEdit::RenameAppInFile(const AppDetails& edited, bool documentOpen) {
    if (!documentOpen && !OpenDocument()) {
        return false;
    }
    if (document::CurrentAppName != EditAppOriginalValues.name) {
        ui::ShowMessage(NotOriginalFileMessage, StatewrightCaption);
        files_.CloseAppFile();
        return false;
    }
    // File and rows agree after a failure, and after a kill at any point but one: the rows are
    // updated in the open transaction, the file's new contents are written beside it and
    // flushed, the transaction is committed, and only then do the new contents replace the file
    // (a rename; a kill between the commit and it leaves the rows renamed and the file not). A
    // failed commit drops the new contents and leaves the file untouched.
    bool done = false;
    if (BeginAppDetailsUpdate(database_, edited) && StepsWithRows(edited)) {
        document::CurrentAppName = edited.name;
        std::optional<files::FileReplacement> file =
            document::CurrentDocument->PrepareSave(openedPath_);
        if (!file) {
            RollBackAndClose(database_);
        } else if (CommitAppDetailsUpdate(database_)) {
            document::SaveWithoutRegistration = 1;
            done = document::CurrentDocument->FinishSave(*file, openedPath_);
            document::SaveWithoutRegistration = 0;
            if (!done) {
                // The file did not take the new contents after the rows had: the rows get their
                // opening values back, so that file and rows still agree.
                UpdateAppDetails(database_, EditAppOriginalValues);
            }
        }
        if (!done) {
            document::CurrentAppName = EditAppOriginalValues.name;
        }
    }
    if (!documentOpen) {
        files_.CloseAppFile();
    }
    return done;
}

bool AppDetailsEdit::ApplyDatabaseDetailsChange(const AppDetails& edited) {
    if (ui::ShowMessage(DataSourceChangeQuestion, StatewrightCaption, ui::Icon::Question,
                        ui::Buttons::YesNo) != ui::Answer::Yes) {
        return false;
    }
    if (!OpenDocument()) {
        return false;
    }
    document::PushStatusToQueryBoxes(*document::CurrentDocument);
    dataSourceChange_ = true;
    uncompile_ = CountQueryBoxes();
    // Rows, uncompiling and signals in one transaction, committed after the file is saved.
    const bool renamed = RenameAppInFile(edited, true);
    throughDataSource_ = renamed;
    if (document::CurrentDocument != nullptr) {
        files_.CloseAppFile();
    }
    // A failure has been shown; the edit is not reported as done.
    return renamed;
}

bool AppDetailsEdit::CountQueryBoxes() const {
    const auto& items = document::CurrentDocument->Items();
    return std::ranges::any_of(
        items, [](const auto& item) { return item->Kind() == document::ItemKind::QueryBox; });
}

}  // namespace vpx::admin
