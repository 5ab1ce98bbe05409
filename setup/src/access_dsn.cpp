// The system data source of the server's Access database file.
#include "manager_internal.h"
#include "vpx/odbc/installer.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/rules.h"

namespace vpx::setup {

// Runs the install-directory dialog. Cancel returns 0 without a message. An empty path, or one
// that odbc::IsAttributeText refuses, is turned away with a message. Otherwise the path and the
// account name go into the data source's attribute list, and the engine is recorded only once the
// data source has been added.
int DbManager::CreateAccessDsn() {
    std::optional<std::string> path = view_.RunInstallDirDialog();
    if (!path) {
        return 0;
    }
    if (path->empty()) {
        detail::ShowPlain(msg::SelectDataMdb);
        return 0;
    }
    if (!odbc::IsAttributeText(*path)) {
        detail::Show(msg::PathUnusable);
        return 0;
    }
    std::string list = AccessDsnAttributeList(*path, account_.name);
    if (!odbc::AddSystemDataSource(AccessDriver, odbc::ParseAttributeList(list))) {
        detail::Show(msg::GenerateFailed);
        return 0;
    }
    if (!Record(AccessDsnName, EngineAccess)) {
        return 0;
    }
    detail::Show(msg::GeneratedSuccessfully, ui::Icon::None);
    return 1;
}

int DbManager::RemoveAccessDsn() {
    // A data source that does not exist counts as removed and returns 1, the same as a successful
    // removal.
    if (!odbc::SystemDataSourceExists(AccessDsnName)) {
        return 1;
    }
    return odbc::RemoveSystemDataSource(AccessDsnName) ? 1 : 0;
}

}  // namespace vpx::setup
