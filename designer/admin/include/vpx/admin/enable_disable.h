// The work of the "Enable or Disable Compiled Applications" dialog: compiled applications move
// between disabled (App_Status 'd') and enabled ('e') inside one transaction on the shared
// configuration connection, kept from the start to OK or Cancel; the server is told through the
// reload signal once the changes are committed.
#pragma once

#include <vector>

#include "vpx/admin/admin_rules.h"

namespace vpx::odbc {
class Connection;
}

namespace vpx::admin {

inline constexpr const char* EnabledAppsQuery =
    "select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where APP_STATUS = 'e' and "
    "app_id in (select app_id from state_transition)";
inline constexpr const char* DisabledAppsQuery =
    "select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where APP_STATUS = 'd' and "
    "app_id in (select app_id from state_transition)";
inline constexpr const char* NoDisabledSelectionMessage =
    "Please first select the Application that you want to Enable.";
inline constexpr const char* NoEnabledSelectionMessage =
    "Please first select the Application that you want to Disable.";
inline constexpr const char* NoConnectionMessage = "Error In Opening Database Connection.";

// Set once a button has changed statuses (or a per-selection button ran); read at OK.
bool& AppStatusChanged();

struct StatusLists {
    std::vector<AppRow> enabled;  // as the list shows them (the statement's rows reversed)
    std::vector<AppRow> disabled;
};

class EnableDisableSession {
  public:
    // Clears AppStatusChanged, takes the shared connection and begins the transaction; false
    // (the failure reported by OpenConfigDatabase) when there is none.
    bool Start();
    // Reads both lists. No connection: "Error In Opening Database Connection.". A failed read
    // is shown, rolls back and closes; that list stays empty.
    StatusLists Fill();

    // The per-selection buttons, given the selected rows from the top of the list down; false
    // when a database error stopped them (shown under "DSN Error", rolled back, closed).
    bool EnableSelected(const std::vector<AppRow>& selectedDisabled);
    bool DisableSelected(const std::vector<AppRow>& selectedEnabled);
    // The all-applications buttons; nothing happens when the source list is empty. False when
    // the update failed (shown, rolled back, closed).
    bool EnableAll(bool disabledListHasRows);
    bool DisableAll(bool enabledListHasRows);

    // OK commits, releases the shared connection and, when statuses changed, signals the
    // server; Cancel rolls back and releases, without a signal.
    void Ok();
    void Cancel();

    unsigned countedStatements() const { return batch_.count(); }

  private:
    bool SetSelected(const std::vector<AppRow>& rows, char status, const char* noSelection);
    bool SetAll(char status);
    void CountDbOperation();
    // The shared connection for the next statement, with the dialog's transaction open on it.
    odbc::Connection* Take();

    StatementBatch batch_;
};

}  // namespace vpx::admin
