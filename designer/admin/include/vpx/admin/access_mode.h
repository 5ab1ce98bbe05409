// The work of the "Manage Access Mode of Compiled Applications" dialog: compiled applications
// move between anonymous mode (Access_Mode 1) and registered mode (0) inside one transaction on
// the shared configuration connection, kept from the start to OK or Cancel. A change of an
// enabled application also marks the access-mode column of App_Reload in that transaction, so
// the server learns of it only when the user commits; the mark is counted when the change is
// made and written as the transaction's last statement before its commit. An application whose Query Box statements
// use an identity variable never becomes anonymous.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vpx/admin/admin_rules.h"

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

// The dialog's reference to ConfigDatabase while it runs; owns nothing, cleared whenever the
// dialog releases ConfigDatabase.
odbc::Connection*& AccessModeDatabase();

inline constexpr const char* AnonymousAppsQuery =
    "select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where ACCESS_MODE = 1 and "
    "app_id in (select app_id from state_transition)";
inline constexpr const char* RegisteredAppsQuery =
    "select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where ACCESS_MODE = 0 and "
    "app_id in (select app_id from state_transition)";
inline constexpr const char* NoRegisteredSelectionMessage =
    "Please first select the Application that you want to provision to anonymous users.";
inline constexpr const char* NoAnonymousSelectionMessage =
    "Please first select the Application that you want to provision registered users only.";

// "One or more query boxes in application(s) "<a>", "<b>" contain(s) identity variables ..."
std::string IdentityRefusalMessage(const std::vector<std::string>& names);

struct ModeLists {
    std::vector<AppRow> anonymous;  // as the list shows them (the statement's rows reversed)
    std::vector<AppRow> registered;
};

class AccessModeSession {
  public:
    // Takes the shared connection and begins the transaction; false (the failure reported by
    // OpenConfigDatabase) when there is none: the dialog then closes at once.
    bool Start();
    // Reads both lists. A failed read is shown, rolls back and closes; that list stays empty.
    ModeLists Fill();

    // The per-selection buttons, given the selected rows from the top of the list down, and
    // the all-rows buttons. Each returns false when a database error stopped it (shown under
    // "DSN Error", rolled back, closed): the lists are then not refilled.
    bool ToAnonymous(const std::vector<AppRow>& selectedRegistered);
    bool ToRegistered(const std::vector<AppRow>& selectedAnonymous);
    bool AllToRegistered();
    bool AllToAnonymous(const std::vector<AppRow>& registeredList);

    // Commit or roll back what is open, then release the shared connection.
    void Ok();
    void Cancel();

    // Whether the identity-variable test passes for the application with that id. A failed
    // read is shown, rolls back and closes; what was read decides.
    bool IsAppFreeOfIdentityVariables(std::int64_t appId);
    unsigned countedStatements() const { return batch_.count(); }

  private:
    // Moves each row to mode; refused rows (identity variables) gather in refused.
    bool SetMode(const std::vector<AppRow>& rows, int mode, std::vector<std::string>* refused);
    void NotifyAccessModeChange(std::int64_t appId);
    // Counts the reload row's mark, which is written when the transaction commits.
    void UpdateReloadAccessMode(const std::string& value);
    void CommitWithReloadMark(odbc::Connection& connection);
    void CountDbOperation();
    // Shows a read failure in a plain box, rolls back and closes.
    void ReadFailed(const odbc::DbError& error);
    // Shows a change failure under "DSN Error", rolls back and closes.
    void ChangeFailed(const odbc::DbError& error);
    void End(bool commit);

    odbc::Connection& db();
    StatementBatch batch_;
    bool reloadMarkPending_ = false;
};

}  // namespace vpx::admin
