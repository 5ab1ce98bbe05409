// The ODBC installer: system data sources in $ODBCSYSINI/odbc.ini (unixODBC's installer
// library). Stands in for SQLConfigDataSource with ODBC_ADD_SYS_DSN / SQLRemoveDSNFromIni.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vpx::odbc {

using DsnAttributes = std::vector<std::pair<std::string, std::string>>;

// Parses an attribute list "NAME=value\0NAME=value\0\0" (as SQLConfigDataSource takes it).
DsnAttributes ParseAttributeList(std::string_view list);

// True when `text` may be an attribute's name or value: it holds no control character (a line
// break would end the attribute's line in odbc.ini and start another).
bool IsAttributeText(std::string_view text);

// Adds (or replaces) the system data source named by the attribute "DSN", bound to `driver` (a
// driver name of odbcinst.ini). The other attributes are written as given, except "DRIVER",
// which the driver name replaces. For the SQLite3 driver, "DBQ" is also written as "Database",
// foreign keys and a busy timeout are switched on, and a missing file is not created. Returns false
// (nothing written) when "DSN" is missing or empty, the driver is unknown, a name or value is not
// attribute text, or the installer fails.
bool AddSystemDataSource(std::string_view driver, const DsnAttributes& attributes);
// Removes the system data source `dsn`. Returns false when it does not exist or cannot go.
bool RemoveSystemDataSource(std::string_view dsn);
// True when `dsn` is defined as a system data source.
bool SystemDataSourceExists(std::string_view dsn);
// The value of `attribute` of the system data source `dsn` ("" when missing).
std::string SystemDataSourceAttribute(std::string_view dsn, std::string_view attribute);

}  // namespace vpx::odbc
