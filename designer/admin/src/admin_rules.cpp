/*
 * Helpers used by the administration dialogs: the identity-variable test, opening the
 * configuration connection with its error messages, rolling back before a close, reading
 * application rows, and the counter that paces batch commits.
 */
#include "vpx/admin/admin_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "vpx/odbc/connection.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/document/show.h"
#include "vpx/registry.h"
#include "vpx/ui/message.h"
#include "vpx/shared/text_case.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {
namespace {

}  // namespace

// The query is lower-cased first, so &&FirstName&& and &&FIRSTNAME&& are found as well.
bool IsQueryFreeOfIdentityVariables(std::string_view query) {
    const std::string lower = ToLower(query);
    return lower.find("&&firstname&&") == std::string::npos &&
           lower.find("&&lastname&&") == std::string::npos;
}

// Only an error text that contains this code is replaced, by ServerNotInitialisedMessage; any
// other text is shown as it is.
std::string ConnectionFailureMessage(const odbc::DbError& error) {
    if (error.text().find("ORA-12545") != std::string::npos) {
        return document::ServerNotInitialisedMessage;
    }
    return error.text();
}

// A database error is shown and the connection closed; a registry store error is shown through
// ShowStoreError instead. Both give false.
bool OpenAdminConnection(odbc::Connection& connection) {
    try {
        connection.open(document::ConfigConnectionString());
        return true;
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(ConnectionFailureMessage(error), StatewrightCaption, ui::Icon::Information);
        connection.close();
        return false;
    } catch (const registry::StoreError& error) {
        document::ShowStoreError(error);
        return false;
    }
}

// noexcept so it can run inside any error handler: a failed rollback is swallowed and the close
// still happens.
void RollBackAndClose(odbc::Connection& connection) noexcept {
    try {
        connection.rollback();
    } catch (const odbc::DbError&) {
        // closing rolls back what the failed rollback left
    }
    connection.close();
}

// Takes the first three columns of each row in the statement's order; textOrEmpty turns a null
// column into an empty string.
std::vector<AppRow> ReadAppRows(odbc::Connection& connection, std::string_view sql) {
    std::vector<AppRow> rows;
    odbc::ResultSet set = connection.query(sql);
    while (set.next()) {
        rows.push_back({set.textOrEmpty(0), set.textOrEmpty(1), set.textOrEmpty(2)});
    }
    return rows;
}

std::vector<AppRow> TopInserted(std::vector<AppRow> rows) {
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// Adds 2 per call and fires at 30: from zero, calls 1 to 14 return false, and the fifteenth
// returns true and resets the counter to zero.
bool StatementBatch::Count() {
    counter_ += 2;
    if (counter_ < 30) {
        return false;
    }
    counter_ = 0;
    return true;
}

bool AskCommitBatch() {
    return ui::ShowMessage(BatchQuestion, StatewrightCaption, ui::Icon::Question,
                           ui::Buttons::OkCancel) == ui::Answer::Ok;
}

}  // namespace vpx::admin
