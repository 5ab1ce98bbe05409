// Removal of the open application's compiled rows (STATES, STATE_TRANSITION, Stored_Columns)
// and the look-up of its APP_ID. The application is CurrentAppName. Each call opens a connection
// of its own to the configuration database and closes it before it returns; each deletion runs
// in a transaction of its own where the engine takes one (not on "Oracle"), and is committed.
#pragma once

namespace vpx::compiler {

// When the application is registered: appId := GetApplicationId(), then the three deletions in
// the order states, transitions, stored columns, stopping with 0 at the first that fails (the
// ones before it stay committed). When it is not registered there is nothing to delete: appId
// is refreshed only when the open document has been stored; the result is 1.
int DeleteCompiledRows(int& appId);

// 1 done, 0 failed (the failure has been shown).
int DeleteStateRows();
int DeleteTransitionRows();
int DeleteStoredColumnRows();

// The APP_ID of CurrentAppName; -1 when it cannot be read (a connection or statement failure,
// which has been shown) or there is no such application.
int GetApplicationId();

}  // namespace vpx::compiler
