/*
 * Looks up SMS_APPLICATION by name and confirms each match by exact text, locks a row through an
 * update that changes nothing, and deletes compiled rows table by table on the caller's connection
 * and transaction. GetApplicationId is the only one that opens a connection, and it reports an
 * open failure and a query failure with different messages.
 */
#include "vpx/compiler/compiled_rows.h"

#include <string>

#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/document/show.h"
#include "vpx/odbc/connection.h"

namespace vpx::compiler {
namespace {

constexpr const char* RecordSetErrorMessage = "Error Having the records sets!!";

}  // namespace

std::optional<std::int64_t> ApplicationIdOn(odbc::Connection& db, const std::string& name) {
    odbc::ResultSet rows =
        db.query("select APP_ID, APP_NAME from SMS_APPLICATION where APP_NAME = ?", {name});
    while (rows.next()) {
        // The engine's comparison may let through a name that differs in letter case; this text
        // test keeps the first exact match in result order.
        if (rows.textOrEmpty(1) == name) {
            return rows.integer(0);
        }
    }
    return std::nullopt;
}

void LockApplicationRow(odbc::Connection& db, std::int64_t appId) {
    // Setting the status to itself changes no data but takes the row's write lock for the rest of
    // the transaction.
    db.execute("update SMS_APPLICATION set APP_STATUS = APP_STATUS where APP_ID = ?", {appId});
}

std::optional<std::int64_t> LockApplicationNamed(odbc::Connection& db, const std::string& name) {
    std::optional<std::int64_t> id = ApplicationIdOn(db, name);
    // Repeats until two reads agree. After each lock the name is read again, and when it now
    // belongs to another id, that row is locked next. A name that no row holds any more ends the
    // loop with none.
    while (id) {
        LockApplicationRow(db, *id);
        const std::optional<std::int64_t> locked = ApplicationIdOn(db, name);
        if (locked == id) {
            return id;
        }
        id = locked;
    }
    return std::nullopt;
}

void DeleteCompiledRowsOf(odbc::Connection& db, std::int64_t appId) {
    for (const char* table : {"STATES", "STATE_TRANSITION", "Stored_Columns"}) {
        db.execute(std::string("delete from ") + table + " where App_id = ?", {appId});
    }
}

int GetApplicationId() {
    odbc::Connection connection;
    try {
        connection.open(document::ConfigConnectionString());
    } catch (const odbc::DbError&) {
        document::Show(document::ServerNotInitialisedMessage);
        return -1;
    }
    try {
        std::optional<std::int64_t> id = ApplicationIdOn(connection, document::CurrentAppName);
        return id ? static_cast<int>(*id) : -1;
    } catch (const odbc::DbError&) {
        document::Show(RecordSetErrorMessage);
        return -1;
    }
}

}  // namespace vpx::compiler
