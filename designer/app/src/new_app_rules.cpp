/*
 * Validates the input of the two new-application dialogs and records what they accept. Database
 * details go through an AppDatabaseConnector, and its ODBC version opens and closes a connection
 * only to test it. A failure's text becomes a warning box, and the DSN, user and password reach
 * the document globals only after a connection succeeded. Application details are checked for
 * emptiness, reserved keywords and per-field rules before CheckNewApplication, and the anonymous
 * mode is set only when both pass.
 */
#include "vpx/app/new_app_rules.h"

#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/app/startup.h"
#include "vpx/document/app_fields.h"
#include "vpx/document/app_state.h"
#include "vpx/document/registration.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"
#include "vpx/document/show.h"

namespace vpx::app {
namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

// The connection is closed as soon as it opens: success is an empty result, and a DbError gives
// its text instead of leaving the call.
std::optional<std::string> OdbcAppDatabaseConnector::TryConnect(const document::AppDbDetails& details) {
    try {
        odbc::Connection connection;
        connection.open(odbc::MakeConnectionString(details.dsn, details.user, details.password));
        connection.close();
        return std::nullopt;
    } catch (const odbc::DbError& e) {
        return e.text();
    }
}

// The length is measured in bytes; with max 30 an over-long value shows "Please enter no more than
// 30 characters." as a warning.
bool CheckMaxChars(std::string_view value, std::size_t max) {
    if (value.size() <= max) {
        return true;
    }
    ui::ShowMessage("Please enter no more than " + std::to_string(max) + " characters.",
                    StatewrightCaption, ui::Icon::Warning);
    return false;
}

bool TestAppDatabaseConnection(AppDatabaseConnector& connector, const document::AppDbDetails& details) {
    std::optional<std::string> error = connector.TryConnect(details);
    if (!error) {
        return true;
    }
    // Error text containing either of these two codes shows the wrong-login message; any other
    // text is shown after a generic connection-failure prefix.
    const std::string message = Contains(*error, "ORA-01005") || Contains(*error, "ORA-01017")
                                    ? std::string(MsgWrongLogin)
                                    : "Failed to connect to the database. " + *error;
    ui::ShowMessage(message, StatewrightCaption, ui::Icon::Warning);
    return false;
}

// Checks stop at the first gap, so an empty DSN is reported before an empty user name; a failed
// connection has already shown its own warning, so only success adds a notice.
void DatabaseDetailsTestButton(AppDatabaseConnector& connector, const document::AppDbDetails& details) {
    if (details.dsn.empty()) {
        document::Notice(MsgEnterDsn);
    } else if (details.user.empty()) {
        document::Notice(MsgEnterUser);
    } else if (TestAppDatabaseConnection(connector, details)) {
        document::Notice(MsgConnected);
    }
}

// Only the DSN is required here; the globals are written after the connection test passes, so a
// rejected entry leaves their earlier values.
bool DatabaseDetailsOk(AppDatabaseConnector& connector, const document::AppDbDetails& details) {
    if (details.dsn.empty()) {
        document::Notice(MsgEnterDsn);
        return false;
    }
    if (!TestAppDatabaseConnection(connector, details)) {
        return false;
    }
    document::AppDbPassword = details.password;
    document::AppDbUser = details.user;
    document::AppDbDsn = details.dsn;
    return true;
}

// Order matters: empty name, then empty keyword, then reserved keyword, then each field's own
// validation, and the first failure stops the rest.
bool AppDetailsFieldCheck(std::string_view name, std::string_view keyword,
                          std::string_view synopsis) {
    if (name.empty()) {
        document::Notice(MsgNoName);
        return false;
    }
    if (keyword.empty()) {
        document::Notice(MsgNoKeyword);
        return false;
    }
    if (document::IsReservedKeyword(keyword)) {
        ui::ShowMessage(document::ReservedKeywordMessage(keyword), StatewrightCaption);
        return false;
    }
    return document::ValidateAppField(name, document::LabelApplicationName) &&
           document::ValidateAppField(keyword, document::LabelApplicationKeyword) &&
           document::ValidateAppField(synopsis, document::LabelApplicationSynopsis);
}

bool AppDetailsOk(std::string_view name, std::string_view keyword, std::string_view synopsis,
                  bool anonymous) {
    if (!AppDetailsFieldCheck(name, keyword, synopsis)) {
        return false;
    }
    if (!document::CheckNewApplication(name, keyword, synopsis)) {
        return false;
    }
    // Set last, so a rejected application leaves the mode unchanged.
    document::CurrentAppAnonymousMode = anonymous ? 1 : 0;
    return true;
}

// Only ASCII A to Z change, so "MyKey9" becomes "mykey9" and every other byte passes through.
std::string LowerCaseKeyword(std::string_view typed) {
    std::string out(typed);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace vpx::app
