/*
 * Holds one process-wide administration connection in a function-local static: it is created on
 * first request, a close keeps the object for reuse, and a release destroys it so that the next
 * create makes a new one.
 */
#include "vpx/admin/admin.h"

#include "vpx/odbc/connection.h"

namespace vpx::admin {

std::unique_ptr<odbc::Connection>& AdminDatabase() {
    static std::unique_ptr<odbc::Connection> connection;
    return connection;
}

void CreateAdminDatabase() {
    if (!AdminDatabase()) {
        AdminDatabase() = std::make_unique<odbc::Connection>();
    }
}

void CloseAdminDatabase() {
    if (AdminDatabase() && AdminDatabase()->isOpen()) {
        AdminDatabase()->close();
    }
}

void ReleaseAdminDatabase() {
    CloseAdminDatabase();
    AdminDatabase().reset();
}

}  // namespace vpx::admin
