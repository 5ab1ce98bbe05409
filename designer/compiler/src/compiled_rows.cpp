#include "vpx/compiler/compiled_rows.h"

#include <string>

#include "vpx/odbc/connection.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"
#include "vpx/document/show.h"

namespace vpx::compiler {
namespace {

constexpr const char* ExecuteErrorMessage = "Error Executing the Query.";
constexpr const char* RecordSetErrorMessage = "Error Having the records sets!!";

// A connection of the call's own; false (the failure shown) when it cannot be opened.
bool OpenOwn(odbc::Connection& connection) {
    try {
        connection.open(document::ConfigConnectionString());
        return true;
    } catch (const odbc::DbError&) {
        document::Show(document::ServerNotInitialisedMessage);
        connection.close();
        return false;
    }
}

// Runs one deletion on a connection of its own; the statement is built once the connection is
// open, so that a failed open runs nothing.
template <typename MakeStatement>
int DeleteRows(MakeStatement makeStatement) {
    odbc::Connection connection;
    if (!OpenOwn(connection)) {
        return 0;
    }
    try {
        document::BeginTransForEngine(connection);
        auto [sql, params] = makeStatement();
        connection.execute(sql, params);
        if (connection.inTransaction()) {
            connection.commitTrans();
        }
    } catch (const odbc::DbError&) {
        document::Show(ExecuteErrorMessage);
        connection.close();  // rolls back what was begun
        return 0;
    }
    connection.close();
    return 1;
}

using Statement = std::pair<std::string, odbc::Params>;

Statement OfCurrentApp(const std::string& table) {
    return {"delete from " + table +
                " where App_id in (select APP_ID from SMS_APPLICATION where APP_NAME = ?)",
            {document::CurrentAppName}};
}

}  // namespace

int DeleteStateRows() {
    return DeleteRows([] { return OfCurrentApp("STATES"); });
}

int DeleteTransitionRows() {
    return DeleteRows([] { return OfCurrentApp("STATE_TRANSITION"); });
}

int DeleteStoredColumnRows() {
    return DeleteRows([] {
        return Statement{
            "delete from stored_columns where app_id = " + std::to_string(GetApplicationId()), {}};
    });
}

int GetApplicationId() {
    odbc::Connection connection;
    if (!OpenOwn(connection)) {
        return -1;
    }
    try {
        odbc::ResultSet rows = connection.query(
            "select APP_ID from SMS_APPLICATION where APP_NAME = ?", {document::CurrentAppName});
        if (!rows.next()) {
            return -1;
        }
        std::optional<std::int64_t> id = rows.integer(0);
        return id ? static_cast<int>(*id) : -1;
    } catch (const odbc::DbError&) {
        document::Show(RecordSetErrorMessage);
        return -1;
    }
}

int DeleteCompiledRows(int& appId) {
    if (!document::IsApplicationInDb()) {
        if (document::CurrentDocument != nullptr && document::CurrentDocument->m_bStored == 1) {
            appId = GetApplicationId();
        }
        return 1;
    }
    appId = GetApplicationId();
    if (DeleteStateRows() == 0 || DeleteTransitionRows() == 0) {
        return 0;
    }
    return DeleteStoredColumnRows();
}

}  // namespace vpx::compiler
