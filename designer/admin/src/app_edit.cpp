#include "vpx/admin/app_edit.h"

#include <algorithm>
#include <fstream>
#include <iterator>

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

namespace {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

}  // namespace

bool AppDetailsEdit::RenameAppInFile(const AppDetails& edited, bool documentOpen) {
    if (!documentOpen && !OpenDocument()) {
        return false;
    }
    if (document::CurrentAppName != EditAppOriginalValues.name) {
        ui::ShowMessage(NotOriginalFileMessage, StatewrightCaption);
        files_.CloseAppFile();
        return false;
    }
    // File and rows agree after any failure: the rows are updated in a transaction, the file is
    // saved, then the transaction is committed; a failed commit puts the file's old bytes back.
    bool done = false;
    if (BeginAppDetailsUpdate(database_, edited) && StepsWithRows(edited)) {
        const std::optional<std::string> oldBytes = ReadWholeFile(openedPath_);
        document::CurrentAppName = edited.name;
        document::SaveWithoutRegistration = 1;
        const bool saved = oldBytes && document::CurrentDocument->OnSaveDocument(openedPath_);
        document::SaveWithoutRegistration = 0;
        if (!saved) {
            RollBackAndClose(database_);
        } else if (CommitAppDetailsUpdate(database_)) {
            done = true;
        } else {
            WriteWholeFile(openedPath_, *oldBytes);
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
