// How long the SQLite driver waits for a busy file.
#pragma once

#include <string>

namespace vpx::odbc::detail {

// The Timeout a connection string gives, in milliseconds: its own Timeout attribute, else the
// Timeout of its data source's entry; 0 when neither gives a number.
long ConfiguredTimeoutMilliseconds(const std::string& connectionString);

// The Timeout of data source `dsn`'s entry, in milliseconds; 0 when it gives no number.
long DataSourceTimeoutMilliseconds(const std::string& dsn);

// The connection string to hand the driver. The SQLite driver waits for a locked file twice
// over: SQLite's own wait, then a retry of its own that waits again, each as long as its Timeout
// attribute. So for a connection that reaches that driver (by DRIVER or by its DSN's driver) and
// has a Timeout (in the string, else in the data source), the driver is given half of it, and no
// call waits longer than configured. Any other string is returned unchanged.
std::string WithDriverLockWait(const std::string& connectionString);

}  // namespace vpx::odbc::detail
