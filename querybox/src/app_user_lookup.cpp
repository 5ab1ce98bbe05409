// The identity lookup of a test run: a user's name by mobile number in the configuration
// database, read as the database account.
#include <optional>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/querybox/run_state.h"
#include "vpx/registry.h"
#include "vpx/shared/config_registry.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {

namespace {

std::string Setting(const char* name, const char* fallback) {
    return registry::ReadString(registry::Hive::LocalMachine, config::DesignerKey, name)
        .value_or(fallback);
}

}  // namespace

std::string LookupAppUserByPhone(const std::string& columnName, const std::string& phone) {
    if (columnName != "APP_USER_FIRST_NAME" && columnName != "APP_USER_SUR_NAME") {
        return {};  // only these two names are ever put into the statement
    }
    // A store that cannot be read would give an empty data source name and a misleading
    // database error: the damaged file is named instead.
    std::string problem;
    if (registry::CheckHive(registry::Hive::LocalMachine, &problem) != registry::Status::Ok) {
        ui::ShowMessage(problem, QueryCaption, ui::Icon::Error);
        return {};
    }
    odbc::Connection db;
    std::optional<std::string> value;
    try {
        const std::string dsn = ReadDesignerDsn();
        db.open(odbc::MakeConnectionString(
                    dsn, Setting(config::AccountNameValue, config::DefaultAccountName),
                    Setting(config::AccountPasswordValue, config::DefaultAccountPassword)),
                odbc::DataSourceAnswerWait(dsn));
        db.beginTrans(odbc::Isolation::SingleStatement);
        odbc::ResultSet rows = db.query(
            "SELECT " + columnName + " FROM APP_USER WHERE APP_USER_MOBILE_NO = ?", {phone});
        if (rows.next()) {
            value = rows.textOrEmpty(0);
        }
        rows.close();
    } catch (const odbc::DbError& error) {
        db.close();  // rolls back
        ui::ShowMessage(error.text(), QueryCaption, ui::Icon::Error);
        return {};
    }
    db.close();
    if (!value) {
        ui::ShowMessage("No user information was found for this number in the database.",
                        QueryCaption, ui::Icon::Warning);
        return {};
    }
    return *value;
}

}  // namespace vpx::querybox
