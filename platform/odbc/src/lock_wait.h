// How the SQLite driver waits for a busy file, and the waits a connection string gives.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "vpx/odbc/connection.h"

namespace vpx::odbc::detail {

// LongestWait in the units of Timeout and READ_TIMEOUT.
inline constexpr long kLongestTimeoutMs = std::chrono::milliseconds(LongestWait).count();
inline constexpr long kLongestReadTimeoutSeconds = std::chrono::seconds(LongestWait).count();

// The wait an attribute's text gives: the positive whole number it holds, held to `most`. A
// number beyond `most`, however many digits it is written with, is `most`; 0 when the text holds
// no positive whole number (empty, zero, negative, or anything but digits).
long BoundedWait(std::string_view text, long most);

// The Timeout a connection string gives, in milliseconds: its own Timeout attribute, else the
// Timeout of its data source's entry; 0 when neither gives a positive number; at most
// kLongestTimeoutMs.
long ConfiguredTimeoutMilliseconds(const std::string& connectionString);

// The Timeout of data source `dsn`'s entry, in milliseconds, as above.
long DataSourceTimeoutMilliseconds(const std::string& dsn);

// The connection string to hand the driver of a connection opened with answer wait `wait` (0:
// none; at most LongestWait). The SQLite driver waits for a locked file through a busy handler
// of its own, as long as its Timeout attribute (else a long wait of its own): also while it
// connects (its session settings need the file's schema; when the wait runs out it connects all
// the same, so a call on a locked file waited once more), and it runs a writing statement that
// found the file locked a second time, waiting again. So a connection that reaches that driver
// (by DRIVER or by its DSN's driver) and has a Timeout to share out (its configured Timeout,
// held to the answer wait; else the answer wait) hands the driver a wait of one millisecond, and
// each of its statements waits for the file itself (StatementFileWaitMilliseconds): connecting
// then never waits for the file, and no statement waits longer than that Timeout. Any other
// string is returned unchanged.
std::string WithDriverLockWait(const std::string& connectionString, std::chrono::seconds wait);

// How long, in milliseconds, a statement of a connection opened with
// WithDriverLockWait(connectionString, wait) waits for a file another connection holds: the
// whole Timeout shared out, counted from the statement's start however often the driver tries;
// 0 when the driver was left its own wait.
long StatementFileWaitMilliseconds(const std::string& connectionString, std::chrono::seconds wait);

}  // namespace vpx::odbc::detail
