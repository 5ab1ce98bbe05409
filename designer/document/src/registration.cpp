/*
 * Checks a new application's name and keyword, registers it in the configuration database, and
 * reads an existing application's data-source settings back to hand them to the document's Query
 * Boxes. CheckNewAppNameKeyword checks the name and keyword early and, only if they are free,
 * stores them in the CurrentApp globals. RegisterApplicationInDb later reads those globals and,
 * inside one transaction after locking the names, checks again and inserts the data-source row and
 * then the application row that references its key. SQL Server and Access take keys from identity
 * columns, and Oracle takes them from sequences. Database errors are shown as messages and come
 * back as false or AppLookup::Failed rather than as exceptions.
 */
#include "vpx/document/registration.h"

#include <cstdint>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/retry.h"
#include "vpx/registry.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/document/show.h"

namespace vpx::document {

void ShowDbError(const odbc::DbError& error) {
    ui::ShowMessage(error.text(), StatewrightCaption);
}

namespace {

// Reads every application; FindNameClash does the matching in code.
constexpr const char* ApplicationsQuery =
    "select APP_NAME,APP_KEYWORD,APP_DB_ID from sms_application";

// Shows why the name or keyword cannot be taken; false for no clash.
bool ShowClash(NameClash clash) {
    if (clash == NameClash::None) {
        return false;
    }
    ui::ShowMessage(clash == NameClash::Name ? NameInUseMessage : KeywordInUseMessage,
                    StatewrightCaption, ui::Icon::Information);
    return true;
}

std::int64_t ReadKey(odbc::ResultSet rows) {
    // A missing or null key throws, so InsertDataSourceRow never returns a key it did not read,
    // and the DbError handler in RegisterApplicationInDb reports it.
    if (!rows.next() || rows.isNull(0)) {
        throw odbc::DbError("HY000", 0, "The new application's database key could not be read.");
    }
    return rows.integer(0).value_or(0);
}

// The key that the engine gave the SMS_App_DataBase row just inserted on this connection:
// the connection's own last identity, which no other designer's insert can change.
std::int64_t LastIdentity(odbc::Connection& connection) {
    return ReadKey(connection.query("select @@IDENTITY"));
}

// Inserts the data-source row and returns its key.
std::int64_t InsertDataSourceRow(odbc::Connection& connection, bool identityKeys) {
    if (identityKeys) {
        connection.execute(
            "insert into SMS_App_DataBase (APP_DB_USERID,App_DSN,APP_DB_PASSWORD) values (?,?,?)",
            {AppDbUser, AppDbDsn, AppDbPassword});
        return LastIdentity(connection);
    }
    // Drawn from the sequence first, so that no other designer's row can be mistaken for it.
    std::int64_t key = ReadKey(connection.query("select Seq_db_id.nextval from dual"));
    connection.execute("insert into SMS_App_DataBase values (?,?,?,?)",
                       {key, AppDbUser, AppDbDsn, AppDbPassword});
    return key;
}

void InsertApplicationRow(odbc::Connection& connection, bool identityKeys, std::int64_t dbKey) {
    // Status is "d" and COMPILED is empty. Access mode is 1 only when CurrentAppAnonymousMode is
    // exactly 1, so a value such as 2 is stored as 0.
    odbc::Params values{CurrentAppName,
                        dbKey,
                        CurrentAppSynopsis,
                        CurrentAppKeyword,
                        std::string("d"),
                        std::string(),
                        std::int64_t{CurrentAppAnonymousMode == 1 ? 1 : 0}};
    if (identityKeys) {
        connection.execute(
            "insert into SMS_Application "
            "(APP_NAME,APP_DB_ID,APP_SYNOPSIS,APP_KEYWORD,APP_STATUS,COMPILED,ACCESS_MODE) "
            "values (?,?,?,?,?,?,?)",
            values);
    } else {
        // The sequence draws the application key in the first column, and the remaining values
        // follow the table's column order.
        connection.execute("insert into SMS_Application values (Seq_app_id.nextval,?,?,?,?,?,?,?)",
                           values);
    }
}

}  // namespace

bool CheckNewApplication(std::string_view name, std::string_view keyword,
                         std::string_view synopsis) {
    std::string dsn = GetConfigDsn();
    // An empty configuration DSN refuses with no message shown here.
    if (dsn.empty()) {
        return false;
    }
    return CheckNewAppNameKeyword(dsn, name, keyword, synopsis);
}

bool CheckNewAppNameKeyword(std::string_view dsn, std::string_view name, std::string_view keyword,
                            std::string_view synopsis) {
    odbc::Connection connection;
    try {
        connection.open(ConfigConnectionString(dsn));
    } catch (const odbc::DbError&) {
        // The error's own text is dropped in favour of the fixed message.
        ui::ShowMessage(NoConfigDatabaseMessage, StatewrightCaptionStop, ui::Icon::Information);
        return false;
    }
    try {
        // Told at once; the registration checks again where it writes.
        if (ShowClash(FindNameClash(connection, {std::string(name), std::string(keyword), {}}))) {
            return false;
        }
    } catch (const odbc::DbError& error) {
        ShowDbError(error);
        return false;
    }
    // The globals are set only after both checks pass; a refusal leaves the previous values in
    // place.
    CurrentAppName = name;
    CurrentAppKeyword = keyword;
    CurrentAppSynopsis = synopsis;
    return true;
}

bool RegisterApplicationInDb(CStatewrightDoc& document, std::string_view dsn) {
    (void)document;
    odbc::Connection connection;
    try {
        connection.open(ConfigConnectionString(dsn));
    } catch (const odbc::DbError& error) {
        ShowDbError(error);
        return false;
    }
    std::string engine = GetDatabaseServerName();
    // An unknown engine is refused before anything is written.
    if (engine != EngineOracle && engine != EngineSqlServer && engine != EngineAccess) {
        ui::ShowMessage("The configuration database's engine \"" + engine + "\" is not known.",
                        StatewrightCaption);
        return false;
    }
    bool identityKeys = IsSqlServerOrAccess();
    NameClash clash = NameClash::None;
    try {
        // Both rows or neither, on every engine, and only while no other application holds the
        // name or the keyword: the lock first, so that no other designer writes a name between
        // the check and the inserts, and none waits for another's read of the table.
        const bool written = odbc::RunTransaction(connection, [&] {
            LockApplicationNames(connection);
            // The clash is captured outside the lambda because RunTransaction hands back only the
            // lambda's bool.
            clash = FindNameClash(connection, {CurrentAppName, CurrentAppKeyword, {}});
            if (clash != NameClash::None) {
                return false;
            }
            std::int64_t dbKey = InsertDataSourceRow(connection, identityKeys);
            InsertApplicationRow(connection, identityKeys, dbKey);
            return true;
        });
        if (!written) {
            // A false result can only come from a clash, and its message is shown after the
            // transaction has returned.
            ShowClash(clash);
            return false;
        }
    } catch (const odbc::DbError& error) {
        ShowDbError(error);
        return false;
    }
    return true;
}

void LockApplicationNames(odbc::Connection& connection) {
    LockForUniqueCheck(connection, "SMS_Application");
}

NameClash FindNameClash(odbc::Connection& connection, const NameCheck& check) {
    // Names compare without letter case on SQL Server and Access and exactly on Oracle.
    const bool ignoreCase = IsSqlServerOrAccess();
    odbc::ResultSet rows = connection.query(ApplicationsQuery);
    while (rows.next()) {
        // A row carrying the caller's own database key is skipped, so an application is never
        // found clashing with itself.
        if (check.ownDbId && rows.integer("APP_DB_ID") == check.ownDbId) {
            continue;
        }
        // Within a row the name is tested before the keyword, so a row matching both reports Name,
        // and the first clashing row decides. An unset name or keyword skips that test.
        if (check.name && SameOnEngine(rows.textOrEmpty("APP_NAME"), *check.name, ignoreCase)) {
            return NameClash::Name;
        }
        if (check.keyword &&
            SameOnEngine(rows.textOrEmpty("APP_KEYWORD"), *check.keyword, ignoreCase)) {
            return NameClash::Keyword;
        }
    }
    return NameClash::None;
}

AppLookup LookupApplicationDbDetails(CStatewrightDoc& document, std::string_view name) {
    odbc::Connection connection;
    try {
        // Both a failed connection and a failed registry read end as Failed, each with its own
        // message.
        connection.open(ConfigConnectionString());
    } catch (const odbc::DbError& error) {
        ShowDbError(error);
        return AppLookup::Failed;
    } catch (const registry::StoreError& error) {
        ShowStoreError(error);
        return AppLookup::Failed;
    }
    try {
        odbc::ResultSet apps = connection.query(
            "select APP_NAME,APP_DB_ID,ACCESS_MODE from SMS_Application where app_name = ?",
            {std::string(name)});
        std::optional<std::int64_t> key;
        std::string accessMode;
        while (apps.next()) {
            // Exactly, as the registration check compares: engines may ignore letter case.
            if (apps.textOrEmpty("APP_NAME") == name) {
                key = apps.integer("APP_DB_ID");
                accessMode = apps.textOrEmpty("ACCESS_MODE");
                break;
            }
        }
        apps.close();
        // NotFound shows no message, unlike Failed.
        if (!key) {
            return AppLookup::NotFound;
        }
        // Only "1" or "1.0" give anonymous mode 1; anything else, including an empty value, gives
        // 0.
        CurrentAppAnonymousMode = accessMode == "1" || accessMode == "1.0" ? 1 : 0;
        odbc::ResultSet db = connection.query(
            "select APP_DB_USERID,APP_DB_PASSWORD,APP_DSN from SMS_APP_DATABASE where APP_DB_ID "
            "= " +
            std::to_string(static_cast<std::int32_t>(*key)));
        std::string user, password, appDsn;
        // When no data-source row exists, all three settings stay empty and are still pushed,
        // which clears them on every Query Box.
        if (db.next()) {
            user = db.textOrEmpty("APP_DB_USERID");
            password = db.textOrEmpty("APP_DB_PASSWORD");
            appDsn = db.textOrEmpty("APP_DSN");
        }
        // The boxes and the document are updated before the AppDb globals, and modified-marking is
        // left at its default.
        PushDbInfoToQueryBoxes(document, appDsn, user, password);
        AppDbDsn = appDsn;
        AppDbUser = user;
        AppDbPassword = password;
    } catch (const odbc::DbError& error) {
        ShowDbError(error);
        return AppLookup::Failed;
    }
    return AppLookup::Found;
}

bool LoadApplicationDbDetails(CStatewrightDoc& document, std::string_view name) {
    // NotFound and Failed both come back as false.
    return LookupApplicationDbDetails(document, name) == AppLookup::Found;
}

}  // namespace vpx::document
