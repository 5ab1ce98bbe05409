// Which engine really serves a connection, and which spelling its statements are written in.
#pragma once

#include <ostream>
#include <string_view>

namespace vpx::odbc {

// The dialect bridge's view of a connection, decided once when it opens.
enum class Dialect {
    PassThrough,  // a real Oracle / SQL Server / other driver: statements run as written
    Oracle,       // MariaDB whose session sql_mode contains ORACLE ("Oracle" data source)
    SqlServer,    // MariaDB in any other mode ("SQL Server" data source)
    Access,       // SQLite through the SQLite3 driver ("Access" data source)
};

// "PassThrough", "Oracle", "SQL Server", "Access".
std::string_view DialectName(Dialect dialect);

inline std::ostream& operator<<(std::ostream& out, Dialect dialect) {
    return out << DialectName(dialect);
}

}  // namespace vpx::odbc
