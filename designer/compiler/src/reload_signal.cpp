/*
 * Turns a named designer action into a write to one column of the app_reload table.
 * SignalServerReload looks the action up in Sources. Where the entry asks for it, it checks
 * APP_STATUS through IsEnabled, then hands the entry's value to UpdateAppReload, which picks the
 * column from that value. The configuration database connection comes from OpenConfigDatabase and
 * is shared. UpdateAppReload joins a transaction already open on it rather than starting its own,
 * and CloseUnlessOwned leaves the connection open in that case. SignalCompiledApplication writes
 * the reload column on a connection the caller passes in, inside whatever transaction the caller
 * holds.
 */
#include "vpx/compiler/reload_signal.h"

#include <array>
#include <string_view>

#include "vpx/odbc/connection.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"
#include "vpx/document/show.h"

namespace vpx::compiler {
namespace {

// Whose APP_STATUS decides whether a source signals.
enum class Condition { None, CurrentAppEnabled, NamedAppEnabled };

// One action: the text it is matched by, whose enabled status gates the signal, and the value
// passed to UpdateAppReload.
struct Source {
    std::string_view text;
    Condition condition;
    const char* value;
};

// Texts are compared with ==, so a match needs the exact case and spacing. Two actions share
// UsersEdited and three share ReloadTrue; the value alone decides the column.
constexpr std::array<Source, 7> Sources{{
    {FromCompile, Condition::CurrentAppEnabled, ReloadTrue},
    {FromDeleteCompiledApps, Condition::None, ReloadTrue},
    {FromEnableOrDisableApps, Condition::None, ReloadTrue},
    {ChangesFromEditAppDetails, Condition::NamedAppEnabled, ReloadTrue},
    {ChangesForAppKeyword, Condition::NamedAppEnabled, KeywordChanged},
    {FromAddUser, Condition::None, UsersEdited},
    {FromDeleteUser, Condition::None, UsersEdited},
}};

// Whether the application's APP_STATUS is "e"; false when it has no row, when there is no
// connection (reported by OpenConfigDatabase) or after a database error (shown).
bool IsEnabled(const std::string& appName) {
    odbc::Connection* connection = document::OpenConfigDatabase();
    if (connection == nullptr) {
        return false;
    }
    try {
        odbc::ResultSet rows = connection->query(
            "select APP_STATUS from SMS_APPLICATION where APP_NAME = ?", {appName});
        // No row makes next() false, so a deleted application counts as disabled; the comparison
        // is exact, so "E" also reads as disabled.
        return rows.next() && rows.textOrEmpty("APP_STATUS") == "e";
    } catch (const odbc::DbError& error) {
        document::ShowDbError(error);
        return false;
    }
}

// The shared connection is closed after each signal, unless its owner holds a transaction on
// it: closing would roll back the owner's work.
void CloseUnlessOwned() {
    // A reference to the shared owner, so closing here affects every later user of the
    // configuration connection.
    std::unique_ptr<odbc::Connection>& shared = document::ConfigDatabase();
    if (shared && !shared->inTransaction()) {
        shared->close();
    }
}

}  // namespace

// Returns 1 on every path, even for an unknown source, so the result does not tell whether
// anything was written. Example: FromCompile with the current application's status "d" writes
// nothing but still closes the connection.
int SignalServerReload(const std::string& source, const std::string& appName) {
    const Source* found = nullptr;
    // The loop does not stop at a match, so if two entries shared a text the later one would win.
    for (const Source& candidate : Sources) {
        if (candidate.text == source) {
            found = &candidate;
        }
    }
    if (found == nullptr) {
        return 1;
    }
    bool send = true;
    if (found->condition == Condition::CurrentAppEnabled) {
        send = IsEnabled(document::CurrentAppName);
    } else if (found->condition == Condition::NamedAppEnabled) {
        send = IsEnabled(appName);
    }
    if (send) {
        UpdateAppReload(found->value);
    }
    // Runs even when nothing was sent, because IsEnabled may have opened the connection.
    CloseUnlessOwned();
    return 1;
}

// Uses only the caller's connection and never begins, commits or closes it, so the update joins
// the caller's transaction; a DbError is not caught and reaches the caller.
void SignalCompiledApplication(odbc::Connection& db, std::int64_t appId) {
    bool enabled = false;
    {
        // The braces end the ResultSet before the update runs on the same connection.
        odbc::ResultSet rows =
            db.query("select APP_STATUS from SMS_APPLICATION where APP_ID = ?", {appId});
        enabled = rows.next() && rows.textOrEmpty(0) == "e";
    }
    if (enabled) {
        db.execute(std::string("update app_reload set reload = '") + ReloadTrue + "'");
    }
}

// Any value other than UsersEdited or KeywordChanged writes ReloadTrue to reload. The update has
// no where clause, so it sets the column on every row of app_reload.
void UpdateAppReload(const std::string& value) {
    std::string_view column = "reload";
    const char* written = ReloadTrue;
    if (value == UsersEdited) {
        column = "users";
        written = UsersEdited;
    } else if (value == KeywordChanged) {
        column = "appkeyword";
        written = KeywordChanged;
    }
    odbc::Connection* connection = document::OpenConfigDatabase();
    if (connection == nullptr) {
        return;
    }
    // When a transaction is already open, the write becomes part of it and commit or rollback is
    // left to its owner; rolling back here would undo the owner's work.
    const bool joined = connection->inTransaction();
    try {
        if (!joined) {
            connection->beginTrans();
        }
        // Only one of the three constants is ever spliced into the statement, never `value`
        // itself.
        connection->execute("update app_reload set " + std::string(column) + " = '" + written +
                            "'");
        if (!joined) {
            connection->commitTrans();
        }
    } catch (const odbc::DbError& error) {
        document::ShowDbError(error);
        if (!joined) {
            connection->rollback();
        }
    }
}

}  // namespace vpx::compiler
