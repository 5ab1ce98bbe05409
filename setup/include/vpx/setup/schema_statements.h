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

// A compile deletes an application's compiled rows by its id: with an index on that id the
// deletion reads and locks only that application's rows, not every other application's, which a
// compile of another application may be writing at the same time. Stored_Columns has no key on
// either engine; on SQL Server neither have States and State_Transition (on Oracle their primary
// keys begin with the id).
inline constexpr const char* OracleStoredColumnsIndex =
    "CREATE INDEX Stored_Columns_App_ID ON Stored_Columns (App_ID)";
inline constexpr const char* SqlServerStoredColumnsIndex =
    "CREATE INDEX Stored_Columns_App_Id ON Stored_Columns (App_Id)";
inline constexpr const char* SqlServerStatesIndex = "CREATE INDEX States_App_id ON States (App_id)";
inline constexpr const char* SqlServerStateTransitionIndex =
    "CREATE INDEX State_Transition_App_id ON State_Transition (App_id)";

// The reload row that every creation inserts.
inline constexpr const char* ReloadRowInsert = "insert into app_reload values ('','','','')";

// The eleven tables of the configuration database, as the Oracle statements spell them.
const std::vector<std::string>& ConfigurationTables();

}  // namespace vpx::setup
