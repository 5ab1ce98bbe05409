/*
 * Reads, validates, checks and writes the details of the application being edited. ReadAppForEdit
 * loads the name, keyword, synopsis and data-source login, and stores the row's database id in
 * EditAppDbId, the key that every later check and update uses. The checks come first: required
 * fields, field rules, a test connection to the data source and an early uniqueness check.
 * BeginAppDetailsUpdate then locks the names, checks uniqueness again against
 * EditAppOriginalValues and updates both tables, leaving the transaction open so that
 * SignalInAppDetailsUpdate or UncompileAndDisableApp can join it before CommitAppDetailsUpdate.
 */
#include "vpx/admin/app_details.h"

#include <algorithm>
#include <cctype>

#include "vpx/admin/admin_rules.h"
#include "vpx/compiler/compiled_rows.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/document/app_fields.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/document/registration.h"
#include "vpx/document/show.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/retry.h"
#include "vpx/shared/captions.h"
#include "vpx/shared/text_case.h"
#include "vpx/ui/message.h"

namespace vpx::admin {

// Set by ReadAppForEdit and used both as the update key and as the row excluded from name clashes;
// it keeps its previous value when a read finds no row.
std::int32_t EditAppDbId = 0;
// The details before the edit; BeginAppDetailsUpdate compares the edit with them to choose which
// uniqueness check to run.
AppDetails EditAppOriginalValues;

namespace {

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// What the uniqueness check of mode compares: the edited name and / or keyword against every
// application but the edited one.
document::NameCheck CheckOf(std::string_view mode, const AppDetails& details) {
    document::NameCheck check;
    if (mode == CheckBoth || mode == CheckAppName) {
        check.name = details.name;
    }
    if (mode == CheckBoth || mode == CheckAppKeyWord) {
        check.keyword = details.keyword;
    }
    // The edited row is identified by its database id, so it never clashes with itself.
    check.ownDbId = EditAppDbId;
    return check;
}

// Shows why the edit cannot take the name or keyword; false for no clash.
bool ShowClash(document::NameClash clash) {
    if (clash == document::NameClash::None) {
        return false;
    }
    ui::ShowMessage(clash == document::NameClash::Name ? NameExistsMessage : KeywordExistsMessage,
                    StatewrightCaption, ui::Icon::Information);
    return true;
}

}  // namespace

// The connection is closed and reopened between the two reads. A missing SMS_APP_DATABASE row
// leaves user, DSN and password empty. On a database error the text is shown and nullopt is
// returned, although EditAppDbId may already hold the id of the row that was found.
std::optional<AppDetails> ReadAppForEdit(odbc::Connection& connection, const std::string& name) {
    AppDetails details;
    try {
        connection.open(document::ConfigConnectionString());
        {
            odbc::ResultSet app = connection.query(
                "select App_name, App_Db_Id, App_KeyWord, App_Synopsis from SMS_Application "
                "where App_name = ?",
                {name});
            // Exactly that name: another application may hold it in another letter case.
            bool found = false;
            while (!found && app.next()) {
                found = app.textOrEmpty(0) == name;
            }
            if (!found) {
                connection.close();
                return std::nullopt;  // gone since the list was filled
            }
            details.name = app.textOrEmpty(0);
            // A null id reads as 0.
            EditAppDbId = static_cast<std::int32_t>(app.integer(1).value_or(0));
            details.keyword = app.textOrEmpty(2);
            details.synopsis = app.textOrEmpty(3);
        }
        connection.close();
        connection.open(document::ConfigConnectionString());
        {
            odbc::ResultSet source = connection.query(
                "select APP_DB_USERID,APP_DSN,APP_DB_PASSWORD from SMS_APP_DATABASE where "
                "APP_DB_ID=" +
                std::to_string(EditAppDbId));
            if (source.next()) {
                details.user = source.textOrEmpty(0);
                details.dsn = source.textOrEmpty(1);
                details.password = source.textOrEmpty(2);
            }
        }
        connection.close();
    } catch (const odbc::DbError& error) {
        document::Show(error.text());
        connection.close();
        return std::nullopt;
    }
    return details;
}

// Checks in the order name, keyword, DSN and shows only the first one missing: with both name and
// keyword empty, only NoAppNameMessage appears. Synopsis, user and password may be empty.
bool CheckRequiredFields(const AppDetails& details) {
    const char* missing = details.name.empty()      ? NoAppNameMessage
                          : details.keyword.empty() ? NoAppKeywordMessage
                          : details.dsn.empty()     ? NoDsnMessage
                                                    : nullptr;
    if (missing != nullptr) {
        document::Show(missing);
    }
    return missing == nullptr;
}

bool CheckAppDetailsValues(const AppDetails& details) {
    if (!CheckRequiredFields(details) ||
        !document::ValidateAppField(details.name, document::LabelApplicationName) ||
        !document::ValidateAppField(details.keyword, document::LabelApplicationKeyword) ||
        !document::ValidateAppField(details.synopsis, document::LabelApplicationSynopsis)) {
        return false;
    }
    // Checked after the field rules, so a reserved keyword is reported only once the keyword
    // passes them.
    if (document::IsReservedKeyword(details.keyword)) {
        document::Show(document::ReservedKeywordMessage(details.keyword));
        return false;
    }
    return true;
}

// An error text containing any of the three codes becomes BadLoginMessage; any other text replaces
// the first %s of ConnectFailedFormat.
std::string AppConnectionFailureMessage(const std::string& errorText) {
    if (Contains(errorText, "ORA-01005") || Contains(errorText, "SQLSetConnectAttr") ||
        Contains(errorText, "ORA-01017")) {
        return BadLoginMessage;
    }
    std::string message = ConnectFailedFormat;
    message.replace(message.find("%s"), 2, errorText);
    return message;
}

// Opens and at once closes the application's data source, only to prove that the edited DSN and
// login work; nothing is read.
bool TestAppDatabaseConnection(odbc::Connection& connection, const AppDetails& details) {
    try {
        connection.open(odbc::MakeConnectionString(details.dsn, details.user, details.password));
        connection.close();
        return true;
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(AppConnectionFailureMessage(error.text()), StatewrightCaption,
                        ui::Icon::Warning);
        connection.close();
        return false;
    }
}

// Compares ignoring letter case, so an edit that changes only case checks nothing: Sales to SALES
// gives nullopt, while IsAppNameChanged, which compares exactly, reports that name as changed.
std::optional<std::string_view> UniquenessMode(const AppDetails& original,
                                               const AppDetails& edited) {
    const bool name = !EqualIgnoringCase(original.name, edited.name);
    const bool keyword = !EqualIgnoringCase(original.keyword, edited.keyword);
    if (name && keyword) {
        return CheckBoth;
    }
    if (keyword) {
        return CheckAppKeyWord;
    }
    if (name) {
        return CheckAppName;
    }
    return std::nullopt;
}

// Works on a connection of its own; a failed open shows NoConfigDatabaseMessage and returns false.
bool CheckAppNameKeywordUnique(std::string_view mode, const AppDetails& details) {
    odbc::Connection connection;
    try {
        connection.open(document::ConfigConnectionString());
    } catch (const odbc::DbError&) {
        ui::ShowMessage(document::NoConfigDatabaseMessage, StatewrightCaptionStop,
                        ui::Icon::Information);
        connection.close();
        return false;
    }
    // Compared as the engine's columns compare, so that no twin differing only in letter case
    // can be made; the edited application's own row is no clash. Told at once; the update checks
    // again where it writes.
    document::NameClash clash = document::NameClash::None;
    try {
        clash = document::FindNameClash(connection, CheckOf(mode, details));
    } catch (const odbc::DbError& error) {
        document::Show(error.text());
        connection.close();
        return false;
    }
    connection.close();
    return !ShowClash(clash);
}

// An exact comparison, unlike UniquenessMode: a change of letter case alone counts as a rename.
bool IsAppNameChanged(const AppDetails& original, const AppDetails& edited) {
    return original.name != edited.name;
}

// Any change of DSN, user or password counts, letter case included.
bool IsDatabaseDetailsChanged(const AppDetails& original, const AppDetails& edited) {
    return original.dsn != edited.dsn || original.user != edited.user ||
           original.password != edited.password;
}

// On success the connection is left open inside a transaction that is ended by
// CommitAppDetailsUpdate or by a step that fails in InAppDetailsUpdate.
bool BeginAppDetailsUpdate(odbc::Connection& connection, const AppDetails& details) {
    try {
        connection.open(document::ConfigConnectionString());
    } catch (const odbc::DbError& error) {
        document::Show(error.text());
        connection.close();
        return false;
    }
    // The lock on the names first, then the check of the others' names and keywords: no other
    // designer writes a name or keyword until this transaction ends, and the engine's unique
    // keys, where it has them, never refuse the update.
    const std::optional<std::string_view> mode = UniquenessMode(EditAppOriginalValues, details);
    document::NameClash clash = document::NameClash::None;
    try {
        // EditAppDbId is widened to the parameter type; both updates use it as their key, so the
        // application and its data-source row change together.
        const std::int64_t key = EditAppDbId;
        const bool open = odbc::BeginRetrying(connection, [&] {
            document::LockApplicationNames(connection);
            clash = mode ? document::FindNameClash(connection, CheckOf(*mode, details))
                         : document::NameClash::None;
            if (clash != document::NameClash::None) {
                return false;
            }
            connection.execute(
                "update SMS_Application set App_KeyWord = ?, App_Synopsis = ?, App_name = ? "
                "where App_Db_Id = ?",
                {details.keyword, details.synopsis, details.name, key});
            connection.execute(
                "update SMS_App_DataBase set APP_DB_USERID = ?, App_DSN = ?, "
                "APP_DB_PASSWORD = ? where App_Db_Id = ?",
                {details.user, details.dsn, details.password, key});
            return true;
        });
        // False means a clash was found before either update ran: the clash is shown and the
        // connection closed.
        if (!open) {
            ShowClash(clash);
            connection.close();
            return false;
        }
    } catch (const odbc::DbError& error) {
        document::Show(error.text());
        RollBackAndClose(connection);
        return false;
    }
    return true;
}

// The connection is closed after success as well, so another edit must open it again.
bool CommitAppDetailsUpdate(odbc::Connection& connection) {
    try {
        connection.commitTrans();
    } catch (const odbc::DbError& error) {
        document::Show(error.text());
        RollBackAndClose(connection);
        return false;
    }
    connection.close();
    return true;
}

namespace {

// One step inside the open update's transaction; a database error is shown, rolls back and
// closes.
template <typename Step>
bool InAppDetailsUpdate(odbc::Connection& connection, Step step) {
    try {
        step();
    } catch (const odbc::DbError& error) {
        document::Show(error.text());
        RollBackAndClose(connection);
        return false;
    }
    return true;
}

// The compiled rows of the application go, its users lose it and it is disabled, inside db's
// transaction. Throws odbc::DbError.
void UncompileAndDisableOn(odbc::Connection& db, const std::string& name) {
    // An application not found by name is left untouched; its compiled rows and user grants are
    // removed before App_Status becomes 'd'.
    if (std::optional<std::int64_t> id = compiler::ApplicationIdOn(db, name)) {
        compiler::DeleteCompiledRowsOf(db, *id);
        db.execute("delete from SMS_Application_App_User where App_id = ?", {*id});
        db.execute("update SMS_Application set App_Status = 'd' where App_id = ?", {*id});
    }
}

}  // namespace

bool SignalInAppDetailsUpdate(odbc::Connection& connection, const std::string& source,
                              const std::string& name) {
    return InAppDetailsUpdate(connection,
                              [&] { compiler::SignalInTransaction(connection, source, name); });
}

// The signal is written after the removal step even when no application has the name.
bool UncompileAndDisableApp(odbc::Connection& connection, const std::string& name) {
    return InAppDetailsUpdate(connection, [&] {
        UncompileAndDisableOn(connection, name);
        compiler::SignalInTransaction(connection, compiler::FromEnableOrDisableApps, "");
    });
}

// Begins and commits with no other step in the same transaction.
bool UpdateAppDetails(odbc::Connection& connection, const AppDetails& details) {
    return BeginAppDetailsUpdate(connection, details) && CommitAppDetailsUpdate(connection);
}

}  // namespace vpx::admin
