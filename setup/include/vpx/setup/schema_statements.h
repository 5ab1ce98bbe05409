// The statements that create the configuration database on each engine, in the order they run,
// with the progress display's advance after those marked so.
#pragma once

#include <string>
#include <vector>

namespace vpx::setup {

struct SchemaStatement {
    std::string sql;
    bool advance;  // advance the progress display after this statement
};

// The second transaction of a creation: tables, keys, sequences (Oracle) and the reload row.
const std::vector<SchemaStatement>& OracleSchemaStatements();
const std::vector<SchemaStatement>& SqlServerSchemaStatements();

// Stored_Columns has no key, and a compile deletes an application's rows by its id: with this
// index the deletion reads and locks only that application's rows, not every other
// application's, which a compile of another application may be writing at the same time.
inline constexpr const char* OracleStoredColumnsIndex =
    "CREATE INDEX Stored_Columns_App_ID ON Stored_Columns (App_ID)";
inline constexpr const char* SqlServerStoredColumnsIndex =
    "CREATE INDEX Stored_Columns_App_Id ON Stored_Columns (App_Id)";

// The reload row that every creation inserts.
inline constexpr const char* ReloadRowInsert = "insert into app_reload values ('','','','')";

// The eleven tables of the configuration database, as the Oracle statements spell them.
const std::vector<std::string>& ConfigurationTables();

}  // namespace vpx::setup
