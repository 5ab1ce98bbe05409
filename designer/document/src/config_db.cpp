/*
 * Reads the designer's settings from its key under the local-machine registry and builds the
 * configuration database's connection string from them. It keeps one shared connection to that
 * database, opened by OpenConfigDatabase and closed by ReleaseConfigDatabase or
 * AbandonConfigTransaction. The engine named in the registry decides how a table is locked and
 * whether a transaction is begun. Registry failures arrive as StoreError and database failures as
 * DbError, and both are shown in a message box instead of being passed on. CheckApplicationInDb
 * reports whether the current application's name appears in sms_application.
 */
#include "vpx/document/config_db.h"

#include <cstring>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/registry.h"
#include "vpx/document/app_state.h"
#include "vpx/document/messages.h"
#include "vpx/document/show.h"
#include "vpx/ui/message.h"
#include "vpx/shared/text_case.h"

namespace vpx::document {
namespace {

constexpr std::uint32_t ValueBufferSize = 100;

// A string value of the designer's key as a 100-byte buffer holds it; empty when the key or
// value is missing or the value does not fit. A store that cannot be read throws StoreError.
std::string ReadDesignerValue(const char* name) {
    const registry::ReadResult<registry::Value> value =
        registry::ReadValue(registry::Hive::LocalMachine, DesignerRegistryKey, name);
    if (value.failed()) {
        throw registry::StoreError(value.status(), value.problem());
    }
    // A value of 100 bytes fits and one of 101 does not. The text ends at the first NUL or at the
    // end of the data, whichever comes first.
    if (!value.found() || value->data.size() > ValueBufferSize) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(value->data.data());
    return std::string(text, strnlen(text, value->data.size()));
}

// An empty stored value counts as missing, so the fallback is used for it too.
std::string SettingOr(const char* name, const char* fallback) {
    std::string value = ReadDesignerValue(name);
    return value.empty() ? std::string(fallback) : value;
}

std::unique_ptr<odbc::Connection> configDatabase;

}  // namespace

std::string GetConfigDsn() {
    return ReadDesignerValue(UserDsnValue);
}

std::string GetDatabaseServerName() {
    return ReadDesignerValue(DatabaseServerValue);
}

std::string ConfigAccountName() {
    return SettingOr(AccountNameValue, DefaultAccountName);
}

std::string ConfigAccountPassword() {
    return SettingOr(AccountPasswordValue, DefaultAccountPassword);
}

std::string ConfigConnectionString() {
    return ConfigConnectionString(GetConfigDsn());
}

std::string ConfigConnectionString(std::string_view dsn) {
    return odbc::MakeConnectionString(dsn, ConfigAccountName(), ConfigAccountPassword());
}

bool IsSqlServerOrAccess() {
    std::string engine = GetDatabaseServerName();
    return engine == EngineSqlServer || engine == EngineAccess;
}

// On SQL Server and Access, the count query takes an exclusive table lock held until the
// transaction ends. Every other engine gets a LOCK TABLE statement. IsSqlServerOrAccess reads the
// registry on each call and can throw StoreError.
void LockForUniqueCheck(odbc::Connection& connection, std::string_view table) {
    const std::string name(table);
    connection.execute(IsSqlServerOrAccess()
                           ? "select count(*) from " + name + " with (tablockx, holdlock)"
                           : "lock table " + name + " in exclusive mode");
}

// False in two cases: for other engines, where nothing is begun, and when beginTrans itself fails.
bool BeginTransForEngine(odbc::Connection& connection) {
    if (!IsSqlServerOrAccess()) {
        return false;
    }
    return connection.beginTrans();
}

std::unique_ptr<odbc::Connection>& ConfigDatabase() {
    return configDatabase;
}

void ReleaseConfigDatabase() {
    if (configDatabase) {
        configDatabase->close();
        configDatabase.reset();
    }
}

void ShowStoreError(const registry::StoreError& error) {
    ui::ShowMessage(error.what(), StatewrightCaption, ui::Icon::Error);
}

odbc::Connection* OpenConfigDatabase() {
    std::string connect;
    // The connection string is built before the shared connection is checked, so a registry
    // failure returns null even while the connection is open.
    try {
        connect = ConfigConnectionString();
    } catch (const registry::StoreError& error) {
        ShowStoreError(error);
        return nullptr;
    }
    if (configDatabase && configDatabase->isOpen()) {
        return configDatabase.get();
    }
    // A closed connection object is reopened, not replaced.
    if (!configDatabase) {
        configDatabase = std::make_unique<odbc::Connection>();
    }
    try {
        configDatabase->open(connect);
    } catch (const odbc::DbError& error) {
        const std::string& text = error.text();
        // When the driver's text contains the ORA-12545 code, the designer's own message is shown
        // in its place.
        ui::ShowMessage(
            text.find("ORA-12545") != std::string::npos ? ServerNotInitialisedMessage : text,
            StatewrightCaption, ui::Icon::Information);
        return nullptr;
    }
    return configDatabase->isOpen() ? configDatabase.get() : nullptr;
}

// Closes the shared connection but keeps the object, so the next OpenConfigDatabase reopens it.
void AbandonConfigTransaction() {
    if (std::unique_ptr<odbc::Connection>& shared = ConfigDatabase()) {
        shared->close();
    }
}

// Must be called inside a catch block: the bare throw rethrows the exception being handled, and
// with none active it calls std::terminate. Database and registry failures close the shared
// connection, are shown and give true. Anything else gives false and is not shown.
bool ShowFailureLeftByHandler() {
    try {
        throw;
    } catch (const odbc::DbError& error) {
        AbandonConfigTransaction();
        ShowDbError(error);
    } catch (const registry::StoreError& error) {
        AbandonConfigTransaction();
        ShowStoreError(error);
    } catch (...) {
        return false;
    }
    return true;
}

bool SameOnEngine(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? EqualIgnoringCase(a, b) : a == b;
}

// Uses a connection of its own, not the shared one. Every row is scanned, and APP_NAME is compared
// exactly, case included, with CurrentAppName. A failure to connect or to query shows its message
// and gives Unknown.
Registration CheckApplicationInDb() {
    odbc::Connection connection;
    try {
        connection.open(ConfigConnectionString());
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(error.text(), StatewrightCaption);
        return Registration::Unknown;
    } catch (const registry::StoreError& error) {
        ShowStoreError(error);
        return Registration::Unknown;
    }
    try {
        odbc::ResultSet rows =
            connection.query("select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application");
        while (rows.next()) {
            if (rows.textOrEmpty("APP_NAME") == CurrentAppName) {
                return Registration::Registered;
            }
        }
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(error.text(), StatewrightCaption);
        return Registration::Unknown;
    }
    return Registration::NotRegistered;
}

bool IsApplicationInDb() {
    return CheckApplicationInDb() == Registration::Registered;
}

}  // namespace vpx::document
