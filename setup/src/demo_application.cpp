// The demonstration application, installed at the end of a creation.
#include "manager_internal.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/demo_statements.h"

namespace vpx::setup {

// Runs the engine's demo statements in one transaction, binding account name, data source and
// account password where a statement asks for them. A database error is shown and rolled back and
// gives 0; a commit gives 1.
int DbManager::InstallDemoApplication(odbc::Connection& connection) {
    try {
        odbc::Transaction transaction(connection);
        for (const DemoStatement& statement : DemoStatements(engine_)) {
            odbc::Params params;
            if (statement.bindsDataSource) {
                params = {account_.name, dsn_, account_.password};
            }
            connection.execute(statement.sql, params);
        }
        transaction.commit();
    } catch (const odbc::DbError& e) {
        detail::ShowPlain(e.text());
        connection.rollback();
        return 0;
    }
    return 1;
}

}  // namespace vpx::setup
