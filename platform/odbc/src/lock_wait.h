// How long the SQLite driver waits for a busy file.
#pragma once

#include <string>

namespace vpx::odbc::detail {

// The Timeout a connection string gives, in milliseconds: its own Timeout attribute, else the
// Timeout of its data source's entry; 0 when neither gives a number.
long ConfiguredTimeoutMilliseconds(const std::string& connectionString);

// The Timeout of data source `dsn`'s entry, in milliseconds; 0 when it gives no number.
long DataSourceTimeoutMilliseconds(const std::string& dsn);

// The connection string to hand the driver. The SQLite driver waits for a locked file through a
// busy handler of its own, as long as its Timeout attribute: also while it connects (its session
// settings need the file's schema; when the wait runs out it connects all the same, so a call
// on a locked file waited once more), and it runs a writing statement that found the file
// locked a second time, waiting again. So a connection that reaches that driver (by DRIVER or
// by its DSN's driver) and has a Timeout (in the string, else in the data source) hands the
// driver a wait of one millisecond, and its session waits through SQLite's own busy timeout
// (SessionBusyTimeoutMilliseconds): connecting then never waits for the file, and no call
// waits longer than configured. Any other string is returned unchanged.
std::string WithDriverLockWait(const std::string& connectionString);

// The busy timeout, in milliseconds, to give the SQLite session of a connection opened with
// WithDriverLockWait(connectionString): half its Timeout, since a writing statement waits twice;
// 0 when the driver was left its own wait.
long SessionBusyTimeoutMilliseconds(const std::string& connectionString);

}  // namespace vpx::odbc::detail
