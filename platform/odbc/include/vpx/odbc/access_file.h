// The server's database file ("data.mdb"): a SQLite file holding the configuration tables,
// served as the "Access" engine through the SQLite3 ODBC driver.
#pragma once

#include <string>
#include <string_view>

namespace vpx::odbc {

// The SQL script (built into the library) that creates the server's database file.
std::string_view AccessSchemaScript();
// Writes a fresh database file at `path` from that script, replacing any file there.
// Throws DbError when the file cannot be made.
void CreateAccessDatabase(const std::string& path);
// A connection string for the SQLite file at `path` through the SQLite3 driver of
// odbcinst.ini, with foreign keys enforced and a busy timeout, as "Access" data sources have.
std::string AccessFileConnectionString(const std::string& path);

}  // namespace vpx::odbc
