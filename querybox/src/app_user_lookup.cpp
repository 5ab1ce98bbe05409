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

// An account setting as stored, or `fallback` when it is not there.
registry::ReadResult<std::string> Setting(const char* name, const char* fallback) {
    auto value = registry::ReadString(registry::Hive::LocalMachine, config::DesignerKey, name);
    return value.missing() ? registry::ReadResult<std::string>(fallback) : value;
}

}  // namespace

std::string LookupAppUserByPhone(const std::string& columnName, const std::string& phone) {
    if (columnName != "APP_USER_FIRST_NAME" && columnName != "APP_USER_SUR_NAME") {
        return {};  // only these two names are ever put into the statement
    }
    // A store that cannot be read would give an empty data source name and a misleading
    // database error: its file is named instead. A name that is not recorded goes on to the
    // driver, which says so.
    const registry::ReadResult<std::string> settings[] = {
        ReadDesignerDsn(),
        Setting(config::AccountNameValue, config::DefaultAccountName),
        Setting(config::AccountPasswordValue, config::DefaultAccountPassword),
    };
    for (const registry::ReadResult<std::string>& setting : settings) {
        if (setting.failed()) {
            ui::ShowMessage(setting.problem(), QueryCaption, ui::Icon::Error);
            return {};
        }
    }
    const std::string& dsn = settings[0].value();
    odbc::Connection db;
    std::optional<std::string> value;
    try {
        db.open(odbc::MakeConnectionString(dsn, settings[1].value(), settings[2].value()),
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
