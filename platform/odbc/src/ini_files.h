// Reading the ODBC folder's ini files directly. unixODBC's SQLGetPrivateProfileString keeps a
// process-wide cache of answers for 20 seconds, which the driver manager's own look-ups then
// share; a read through it just before a data source is added or removed would make the
// driver manager see the old state. Writes still go through the installer library.
#pragma once

#include <string>
#include <string_view>

namespace vpx::odbc::detail {

// $ODBCSYSINI/odbc.ini (else /etc/odbc.ini), $ODBCSYSINI/odbcinst.ini (or $ODBCINSTINI),
// $ODBCINI (else ~/.odbc.ini).
std::string SystemOdbcIni();
std::string OdbcInstIni();
std::string UserOdbcIni();

// The value of `key` in `[section]` of the ini file at `path` (names compared ignoring case);
// "" when the file, section or key is missing.
std::string IniValue(const std::string& path, std::string_view section, std::string_view key);
// True when the file has the section.
bool IniHasSection(const std::string& path, std::string_view section);

// The odbc.ini that defines data source `dsn`: a user data source hides a system one of the
// same name.
std::string DataSourceIni(std::string_view dsn);
// The driver named in a data source or a DRIVER attribute, as "<library> <name>" in lower case:
// the library path is looked up in odbcinst.ini unless `driver` is a path itself.
std::string DriverIdentity(std::string_view driver);

}  // namespace vpx::odbc::detail
