// The bridge's error table: an engine error and the text the programs get.
#include <gtest/gtest.h>

#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {
namespace {

// One row of the table: an engine error (dialect, native code, text) passed through MapError with
// a context, a statement or a connection string, and the text that must come out.
struct ErrorCase {
    const char* name;
    Dialect dialect;
    long native;
    const char* engineText;
    const char* context;
    const char* expected;         // "" when the engine's text stays
    const char* state = "HY000";  // the SQLSTATE the programs get (the engine's was HY000)
};

// Lets gtest show a failing row by its name instead of its fields.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) {
    return out << c.name;
}

// TestWithParam hands each TEST_P body one ErrorCase through GetParam.
class BridgeErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BridgeErrorTest, MapsToTheTextTheProgramsLookFor) {
    const ErrorCase& c = GetParam();
    // The engine's error always arrives as HY000, so any other SQLSTATE in the result comes from
    // MapError.
    DbError engine("HY000", c.native, c.engineText);
    DbError mapped = MapError(c.dialect, engine, c.context);
    // An empty expected means MapError must hand back the engine's text unchanged, as in
    // OracleOtherErrorKept and PassThroughKept.
    const std::string expected = *c.expected ? c.expected : c.engineText;
    EXPECT_EQ(mapped.text(), expected);
    EXPECT_STREQ(mapped.what(), expected.c_str());
    // text() and what() carry the mapped text, while driverText still holds the engine's and
    // nativeCode is left as it was, in every dialect.
    EXPECT_EQ(mapped.driverText(), c.engineText) << "the engine's own text is kept";
    EXPECT_EQ(mapped.nativeCode(), c.native);
    // Only the 1969 rows of the two MariaDB dialects give HYT00; Access's 1969 row stays HY000
    // with its text kept.
    EXPECT_EQ(mapped.sqlState(), c.state);
}

// The context changes the mapping: native 1396 under drop user gives ORA-01918, with no context
// ORA-01920; native 1007 under create user gives ORA-01920 with the name from the statement,
// folded to ACCT when bare but kept as Acct when quoted. Access's native 5 names the file from the
// connection string's Database value, but gives a general text under a statement. Oracle's 2003,
// 2005 and 2013 all give the same ORA-12545 text. PassThrough rows and codes with no rule keep the
// engine's text.
const ErrorCase kErrors[] = {
    {"OracleWrongPassword", Dialect::Oracle, 1045,
     "Access denied for user 'X'@'localhost' (using password: YES)", "",
     "ORA-01017: invalid username/password; logon denied"},
    {"OracleNoPassword", Dialect::Oracle, 1045,
     "Access denied for user 'X'@'localhost' (using password: NO)", "",
     "ORA-01005: null password given; logon denied"},
    {"OracleNoLocalServer", Dialect::Oracle, 2002,
     "Can't connect to local server through socket '/x/mysqld.sock' (2)", "",
     "ORA-12560: TNS:protocol adapter error"},
    {"OracleNoRemoteServer", Dialect::Oracle, 2003, "Can't connect to server on 'h' (111)", "",
     "ORA-12545: Connect failed because target host or object does not exist"},
    {"OracleUnknownHost", Dialect::Oracle, 2005, "Unknown server host 'nohost' (-2)", "",
     "ORA-12545: Connect failed because target host or object does not exist"},
    {"OracleLostConnection", Dialect::Oracle, 2013, "Lost connection to server during query", "",
     "ORA-12545: Connect failed because target host or object does not exist"},
    {"OracleStatementTimedOut", Dialect::Oracle, 1969,
     "Query execution was interrupted (max_statement_time exceeded)", "update t set a = 1",
     "ORA-01013: user requested cancel of current operation", "HYT00"},
    {"OracleDropMissingUser", Dialect::Oracle, 1396,
     "Operation DROP USER failed for 'TAMBERLINROUTE'@'%'", "drop user TAMBERLINROUTE cascade",
     "ORA-01918: user 'TAMBERLINROUTE' does not exist"},
    {"OracleCreateExistingUser", Dialect::Oracle, 1396, "Operation CREATE USER failed for 'T'@'%'",
     "", "ORA-01920: user name 'T' conflicts with another user or role name"},
    {"OracleCreateUserOverADatabase", Dialect::Oracle, 1007,
     "Can't create database 'acct'; database exists", "create user acct identified by pw",
     "ORA-01920: user name 'ACCT' conflicts with another user or role name"},
    {"OracleCreateQuotedUserOverADatabase", Dialect::Oracle, 1007,
     "Can't create database 'acct'; database exists", " CREATE USER \"Acct\" identified by ?",
     "ORA-01920: user name 'Acct' conflicts with another user or role name"},
    {"OracleUniqueKey", Dialect::Oracle, 1062, "Duplicate entry '1-2' for key 'PRIMARY'", "",
     "ORA-00001: unique constraint violated"},
    {"OracleParentKey", Dialect::Oracle, 1452, "Cannot add or update a child row", "",
     "ORA-02291: integrity constraint violated - parent key not found"},
    {"OracleChildRecord", Dialect::Oracle, 1451, "Cannot delete or update a parent row", "",
     "ORA-02292: integrity constraint violated - child record found"},
    {"OracleNoTable", Dialect::Oracle, 1146, "Table 'x.t' doesn't exist", "",
     "ORA-00942: table or view does not exist"},
    {"OracleTableExists", Dialect::Oracle, 1050, "Table 't' already exists", "",
     "ORA-00955: name is already used by an existing object"},
    {"OracleNull", Dialect::Oracle, 1048, "Column 'App_DSN' cannot be null", "",
     "ORA-01400: cannot insert NULL into (App_DSN)"},
    {"OracleOtherErrorKept", Dialect::Oracle, 1292, "Incorrect datetime value", "", ""},
    {"SqlServerDropMissingDatabase", Dialect::SqlServer, 1008,
     "Can't drop database 'varunoplexim'; database doesn't exist", "drop database VarunoPlexim",
     "Cannot drop the database 'VarunoPlexim', because it does not exist in the system "
     "catalog."},
    {"SqlServerCreateExistingDatabase", Dialect::SqlServer, 1007,
     "Can't create database 'varunoplexim'; database exists", "create database VarunoPlexim",
     "Database 'VarunoPlexim' already exists. Choose a different database name."},
    {"SqlServerDropMissingLogin", Dialect::SqlServer, 1396,
     "Operation DROP USER failed for 'L'@'%'", "sp_droplogin 'L'",
     "'L' is not a valid login or you do not have permission."},
    {"SqlServerLoginFailed", Dialect::SqlServer, 1045,
     "Access denied for user 'sa'@'localhost' (using password: YES)", "",
     "Login failed for user 'sa'."},
    {"SqlServerLostConnection", Dialect::SqlServer, 2013, "Lost connection to server during query",
     "", "[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied."},
    {"SqlServerStatementTimedOut", Dialect::SqlServer, 1969,
     "Query execution was interrupted (max_statement_time exceeded)", "select a from t",
     "Query timeout expired", "HYT00"},
    {"AccessStatementInterruptedKept", Dialect::Access, 1969, "interrupted", "", ""},
    {"SqlServerTableExists", Dialect::SqlServer, 1050, "Table 'States' already exists", "",
     "There is already an object named 'States' in the database."},
    {"AccessFileInUse", Dialect::Access, 5, "database is locked (5)",
     "DRIVER=SQLite3;Database=/srv/vpx/data.mdb",
     "Could not use '/srv/vpx/data.mdb'; file "
     "already in use."},
    {"AccessFileInUseUnderAStatement", Dialect::Access, 5, "database is locked (5)",
     "delete from APP_USER where App_User_Mobile_No = ?",
     "Could not use the database file; file already in use."},
    {"AccessOtherErrorKept", Dialect::Access, 19, "UNIQUE constraint failed: t.a", "", ""},
    {"PassThroughKept", Dialect::PassThrough, 1045, "Access denied", "", ""},
};

// Each instance is named after its row, e.g.
// Errors/BridgeErrorTest.MapsToTheTextTheProgramsLookFor/OracleWrongPassword, so row names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Errors, BridgeErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vpx::odbc::bridge
