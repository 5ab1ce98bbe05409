// Removal of an application's compiled rows (STATES, STATE_TRANSITION, Stored_Columns) and the
// look-up of its APP_ID. Rows are found by the application's id, never by its name: on engines
// whose name column ignores letter case two names may match one text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vpx::odbc {
class Connection;
}

namespace vpx::compiler {

// The APP_ID of the SMS_APPLICATION row whose APP_NAME is exactly name (letter case included);
// none when there is no such row. Throws odbc::DbError.
std::optional<std::int64_t> ApplicationIdOn(odbc::Connection& db, const std::string& name);

// Locks the application's SMS_APPLICATION row for db's transaction. Every transaction that
// changes an application's rows (its compile, its uncompiling, its deletion) takes this lock
// before any other, so that two of them on one application wait for each other instead of
// deadlocking, each holding a row the other needs. Throws odbc::DbError.
void LockApplicationRow(odbc::Connection& db, std::int64_t appId);

// Locks the SMS_APPLICATION row that `name` names exactly (LockApplicationRow) and reads it
// again once it holds the lock: its APP_ID, or none when no row has that name. The lock waits
// for another designer's transaction on the row, and sessions read committed rows, so a
// deletion (or rename) committed meanwhile is seen: the application is then not registered.
// When the name has passed to another row meanwhile, that row is locked in its place. Throws
// odbc::DbError.
std::optional<std::int64_t> LockApplicationNamed(odbc::Connection& db, const std::string& name);

// Deletes the application's STATES, STATE_TRANSITION and Stored_Columns rows on db, inside
// whatever transaction db holds. Throws odbc::DbError.
void DeleteCompiledRowsOf(odbc::Connection& db, std::int64_t appId);

// The APP_ID of CurrentAppName on a connection of the call's own; -1 when it cannot be read (a
// connection or statement failure, which has been shown) or there is no such application.
int GetApplicationId();

}  // namespace vpx::compiler
