/*
 * Reads the rows an edit list shows, by the given query, on a freshly opened admin connection that
 * is closed again before returning.
 */
#include "vpx/admin/edit_apps.h"

#include "vpx/admin/setup_check.h"
#include "vpx/odbc/connection.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {

int LastEditedCompiledRow = 0;
int LastEditedUncompiledRow = 0;

EditList LoadEditList(odbc::Connection& connection, const char* query) {
    EditList list;
    // close is set only when setup or the connection fails. A failed query instead shows the
    // driver's text and returns an empty list with close unset.
    if (!SchemionSetUp()) {
        list.close = true;
        return list;
    }
    connection.close();
    if (!OpenAdminConnection(connection)) {
        list.close = true;
        return list;
    }
    try {
        list.rows = ReadAppRows(connection, query);
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(error.text(), StatewrightCaption);
        list.rows.clear();
    }
    connection.close();
    return list;
}

}  // namespace vpx::admin
