#include "vpx/admin/app_edit.h"

#include <algorithm>

#include "vpx/admin/admin_rules.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/odbc/connection.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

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
    bool applied = false;
    if (IsDatabaseDetailsChanged(original, edited)) {
        applied = ApplyDatabaseDetailsChange(edited);
        if (applied) {
            compiler::SignalServerReload(compiler::ChangesFromEditAppDetails, edited.name);
        }
    } else if (IsAppNameChanged(original, edited)) {
        applied = RenameAppInFile(edited, false);
    } else {
        applied = UpdateAppDetails(database_, edited);
    }
    if (!applied) {
        return EditOutcome::Refused;
    }
    if (edited.keyword != original.keyword) {
        compiler::SignalServerReload(compiler::ChangesForAppKeyword, edited.name);
    }
    return throughDataSource_ ? EditOutcome::AcceptedThroughDataSource : EditOutcome::Accepted;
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
    document::CurrentAppName = edited.name;
    document::SaveWithoutRegistration = 1;
    const bool saved = document::CurrentDocument->OnSaveDocument(openedPath_);
    document::SaveWithoutRegistration = 0;
    if (!documentOpen) {
        files_.CloseAppFile();
    }
    // A file that could not be written keeps the old name: the rows keep it too.
    return saved && UpdateAppDetails(database_, edited);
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
    const bool renamed = RenameAppInFile(edited, true);
    if (renamed) {
        throughDataSource_ = true;
        CountQueryBoxes(edited);
    }
    if (document::CurrentDocument != nullptr) {
        files_.CloseAppFile();
    }
    // A row update that failed has been shown; the edit is not reported as done.
    return renamed;
}

void AppDetailsEdit::CountQueryBoxes(const AppDetails& edited) {
    const auto& items = document::CurrentDocument->Items();
    const bool hasQueryBoxes = std::ranges::any_of(
        items, [](const auto& item) { return item->Kind() == document::ItemKind::QueryBox; });
    if (hasQueryBoxes) {
        UncompileAndDisableApp();
    } else {
        UpdateAppDetails(database_, edited);
    }
}

}  // namespace vpx::admin
