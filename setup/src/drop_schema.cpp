// Removing the configuration database from "Oracle" and "SQL Server".
#include "manager_internal.h"
#include "vpx/setup/account.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/db_registry.h"
#include "vpx/setup/rules.h"

namespace vpx::setup {

using detail::Show;
using detail::Step;
using odbc::DbError;

namespace detail {

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    return lower(text).find(lower(part)) != std::string::npos;
}

}  // namespace detail

namespace {

// Oracle reports a missing account by its name in upper case.
bool IsMissingOracleAccount(std::string_view text, std::string_view name) {
    return detail::ContainsIgnoringCase(
        text, "ORA-01918: user '" + std::string(name) + "' does not exist");
}

// SQL Server's answer to dropping a login that is not there (message 15007).
bool IsMissingLogin(std::string_view text) {
    return detail::Contains(text, "is not a valid login");
}

}  // namespace

int DbManager::DropOracleSchema() {
    if (!IsPlainAccountWord(account_.name)) {
        Show(msg::BadAccountSettings);
        connection_.close();
        return 0;
    }
    std::unique_ptr<ProgressDisplay> progress = view_.CreateProgress(IdsRemoving, 50);
    Step(progress);
    try {
        odbc::Transaction transaction(connection_);
        connection_.execute("drop user " + account_.name + " cascade");
        transaction.commit();
        Step(progress);
    } catch (const DbError& e) {
        progress.reset();
        connection_.close();
        if (!IsMissingOracleAccount(e.text(), account_.name)) {
            Show(FormatMessage(msg::OracleDropFailed, e.text()));
            return 0;
        }
        // An account that is already gone counts as removed.
    }
    progress.reset();
    WriteDatabaseRegistry("", "");
    return 1;
}

int DbManager::DropSqlServerSchema() {
    std::unique_ptr<ProgressDisplay> progress = view_.CreateProgress(IdsRemoving, 33);
    Step(progress);
    try {
        try {
            connection_.execute("EXEC sp_droplogin ?", {account_.name});
        } catch (const DbError& e) {
            // A login that is already gone (an earlier removal stopped at the database) counts
            // as dropped, so the removal can be finished.
            if (!IsMissingLogin(e.text())) {
                throw;
            }
        }
        Step(progress);
        connection_.execute(std::string("drop database ") + SqlServerDatabase);
        Step(progress);
    } catch (const DbError& e) {
        progress.reset();
        connection_.close();
        if (detail::Contains(e.text(), msg::SqlServerDatabaseMissing)) {
            return 1;
        }
        Show(FormatMessage(msg::SqlServerDropFailed, e.text()));
        return 0;
    }
    return 1;
}

}  // namespace vpx::setup
