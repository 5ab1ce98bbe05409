// Where Schemion records the configuration database: "User DSN" and "DataBase Server" under
// the designer's key, and the server's signal values that it empties before each recording.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vpx/registry.h"

namespace vpx::setup {

// "DataBase Server" (at most 2047 characters): missing when the key or value is missing (its
// value() is then "", as nothing recorded reads), failed with the store's words when the
// registry store cannot be read: a failure is never taken for "nothing recorded".
registry::ReadResult<std::string> ReadDatabaseServer();
// "User DSN" in the same way.
registry::ReadResult<std::string> ReadUserDsn();
// ReadDatabaseServer's text ("" when nothing is recorded); nullopt when the registry store
// cannot be read, after its words were shown (the program's caption, error icon).
std::optional<std::string> ReadRecordedEngine();

// Writes "User DSN" as exactly 100 bytes and "DataBase Server" as exactly 20 bytes (the text cut
// to 99 and 19 characters, its zero, zero bytes up to the size) into the existing designer key.
// Returns Ok, or the status of the failure; a missing key with two empty values is Ok, since
// nothing is recorded then either.
registry::Status WriteDatabaseRegistry(std::string_view dsn, std::string_view engine);

// Sets "User DSN" and "DataBase Server" (creating the designer key) and "Reload", "App Keyword"
// and "Users" (creating the server key) to REG_SZ values without data bytes. Returns Ok or the
// first failure; it tries every value either way.
registry::Status ResetDatabaseRegistry();

// The padded bytes of a value of `size` bytes: text cut to size-1, then zeros.
std::string PaddedValue(std::string_view text, std::size_t size);

}  // namespace vpx::setup
