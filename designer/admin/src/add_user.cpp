#include "vpx/admin/add_user.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "fill_text.h"
#include "vpx/admin/admin_rules.h"
#include "vpx/admin/user_messages.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/document/show.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/retry.h"
#include "vpx/shared/captions.h"
#include "vpx/shared/text_case.h"
#include "vpx/ui/message.h"

namespace vpx::admin {
namespace {

// Whether a stored user already has this mobile number, compared without regard to letter
// case. Throws odbc::DbError.
bool MobileNoStored(odbc::Connection& connection, const std::string& mobileNo) {
    odbc::ResultSet rows = connection.query("select APP_USER_MOBILE_NO from app_user;");
    while (rows.next()) {
        if (EqualIgnoringCase(rows.textOrEmpty(0), mobileNo)) {
            return true;
        }
    }
    return false;
}

// MobileNoStored; nullopt after a database error, which has been shown.
std::optional<bool> MobileNoInUse(odbc::Connection& connection, const std::string& mobileNo) {
    try {
        return MobileNoStored(connection, mobileNo);
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(error.text(), StatewrightCaption);
        return std::nullopt;
    }
}

void ShowMobileNoInUse(const NewUser& user) {
    document::Notice(FillText(MobileNoInUseFormat, {user.firstName, user.lastName}));
}

// Inserts the user's row and the users reload signal in connection's open transaction, unless
// a stored user has the number: false then, nothing written. Throws odbc::DbError.
bool InsertUnlessStored(odbc::Connection& connection, const NewUser& user) {
    // The lock first: no other designer adds a number between this check and the insert.
    document::LockForUniqueCheck(connection, "APP_USER");
    if (MobileNoStored(connection, user.mobileNo)) {
        return false;
    }
    const odbc::Params values{user.firstName, user.lastName, user.mobileNo};
    if (document::IsSqlServerOrAccess()) {
        connection.execute(
            "insert into APP_USER (App_User_First_Name, App_User_Sur_Name, "
            "App_User_Mobile_No) values (?,?,?)",
            values);
    } else {
        connection.execute("insert into APP_USER values (seq_user_id.nextval,?,?,?)", values);
    }
    compiler::SignalInTransaction(connection, compiler::FromAddUser, "");
    return true;
}

}  // namespace

bool ValidateNewUser(const NewUser& user) {
    if (user.firstName.empty()) {
        document::Notice(NoFirstNameMessage);
        return false;
    }
    if (user.lastName.empty()) {
        document::Notice(NoLastNameMessage);
        return false;
    }
    if (user.mobileNo.empty()) {
        document::Notice(NoMobileNoMessage);
        return false;
    }
    if (user.firstName.find('\'') != std::string::npos ||
        user.lastName.find('\'') != std::string::npos) {
        document::Notice(ApostropheInNameMessage);
        return false;
    }
    odbc::Connection connection;
    if (!OpenAdminConnection(connection)) {
        return false;
    }
    std::optional<bool> inUse = MobileNoInUse(connection, user.mobileNo);
    connection.close();
    if (!inUse) {
        return false;
    }
    if (*inUse) {
        ShowMobileNoInUse(user);
        return false;
    }
    return true;
}

bool InsertUser(const NewUser& user) {
    odbc::Connection connection;
    try {
        connection.open(document::ConfigConnectionString());
    } catch (const odbc::DbError&) {
        document::Notice(document::NoConfigDatabaseMessage, StatewrightCaptionStop);
        return false;
    }
    bool added = false;
    try {
        // The check, the user and the server's signal are committed together, or none.
        added =
            odbc::RunTransaction(connection, [&] { return InsertUnlessStored(connection, user); });
    } catch (const odbc::DbError& error) {
        document::Notice(error.text(), StatewrightCaptionStop);
        connection.close();
        return false;
    }
    connection.close();
    if (!added) {
        ShowMobileNoInUse(user);  // another designer added the number since the check
        return false;
    }
    document::Notice(FillText(UserAddedFormat, {user.firstName, user.lastName}),
                     StatewrightCaptionStop);
    return true;
}

bool AddNewUser(const NewUser& user) {
    return ValidateNewUser(user) && InsertUser(user);
}

}  // namespace vpx::admin
