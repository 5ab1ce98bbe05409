/*
 * Answers the start-up checks for the running program: the registry store's hives, the
 * configuration database over ODBC, and the instance lock file in the registry folder.
 */
#include "vpx/app/config_startup_environment.h"

#include "vpx/registry.h"
#include "vpx/document/config_db.h"

namespace vpx::app {

ConfigStartupEnvironment::ConfigStartupEnvironment() : lock_(DefaultInstanceLockPath()) {}

std::optional<std::string> ConfigStartupEnvironment::RegistryProblem() {
    // LocalMachine is checked before CurrentUser; the first hive that cannot be read gives its
    // problem text.
    for (registry::Hive hive : {registry::Hive::LocalMachine, registry::Hive::CurrentUser}) {
        std::string problem;
        if (registry::CheckHive(hive, &problem) != registry::Status::Ok) {
            return problem;
        }
    }
    return std::nullopt;
}

std::string ConfigStartupEnvironment::ConfigDsn() {
    return document::GetConfigDsn();
}

std::optional<std::string> ConfigStartupEnvironment::OpenStartupConnection() {
    // Each call replaces any earlier connection object; after a failed open the object is kept, so
    // CloseStartupConnection still closes it.
    connection_ = std::make_unique<odbc::Connection>();
    try {
        connection_->open(document::ConfigConnectionString());
        return std::nullopt;
    } catch (const odbc::DbError& e) {
        return e.text();
    }
}

std::optional<std::string> ConfigStartupEnvironment::ProbeApplications() {
    if (!connection_ || !connection_->isOpen()) {
        // Probing without an open connection fails with this text instead of a driver's.
        return "not connected";
    }
    try {
        connection_->query("select * from SMS_APPLICATION");
        return std::nullopt;
    } catch (const odbc::DbError& e) {
        return e.text();
    }
}

void ConfigStartupEnvironment::CloseStartupConnection() {
    if (connection_) {
        connection_->close();
        connection_.reset();
    }
}

bool ConfigStartupEnvironment::LockInstance(std::chrono::milliseconds wait) {
    return lock_.Acquire(wait);
}

bool ConfigStartupEnvironment::InitializeOle() {
    // Success rests only on CreateKey for the CLSID key under LocalMachine; the key is closed at
    // once and nothing is written to it.
    registry::Key key;
    if (registry::CreateKey(registry::Hive::LocalMachine, "Software\\Classes\\CLSID", &key) !=
        registry::Status::Ok) {
        return false;
    }
    registry::CloseKey(&key);
    return true;
}

}  // namespace vpx::app
