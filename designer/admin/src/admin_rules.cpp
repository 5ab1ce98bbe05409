#include "vpx/admin/admin_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "vpx/odbc/connection.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"

namespace vpx::admin {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsQueryFreeOfIdentityVariables(std::string_view query) {
    const std::string lower = Lower(query);
    return lower.find("&&firstname&&") == std::string::npos &&
           lower.find("&&lastname&&") == std::string::npos;
}

std::string ConnectionFailureMessage(const odbc::DbError& error) {
    if (error.text().find("ORA-12545") != std::string::npos) {
        return document::ServerNotInitialisedMessage;
    }
    return error.text();
}

bool OpenAdminConnection(odbc::Connection& connection) {
    try {
        connection.open(document::ConfigConnectionString());
        return true;
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(ConnectionFailureMessage(error), ProgramCaption, ui::Icon::Information);
        connection.close();
        return false;
    }
}

void RollBackAndClose(odbc::Connection& connection) noexcept {
    try {
        connection.rollback();
    } catch (const odbc::DbError&) {
        // closing rolls back what the failed rollback left
    }
    connection.close();
}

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

bool StatementBatch::Count() {
    counter_ += 2;
    if (counter_ < 30) {
        return false;
    }
    counter_ = 0;
    return true;
}

bool AskCommitBatch() {
    return ui::ShowMessage(BatchQuestion, ProgramCaption, ui::Icon::Question,
                           ui::Buttons::OkCancel) == ui::Answer::Ok;
}

}  // namespace vpx::admin
