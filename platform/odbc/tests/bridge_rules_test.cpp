// The bridge's rules, one row per construct: the statement as the programs write it and what
// runs on the engine behind the data source.
#include <gtest/gtest.h>

#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {
namespace {

// One row: a statement as the programs write it and the SQL text of each statement Rewrite gives
// for it, in order; parameters are not compared.
struct RuleCase {
    const char* name;
    Dialect dialect;
    const char* sql;
    std::vector<std::string> expected;  // the statements that run, in order
};

// Lets gtest show a failing row by its name instead of its fields.
std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
    return out << c.name;
}

// Gives the key the foreign-key rule asks for when a reference names no columns: one column for
// SMS_Application, two for SMS_Application_App_User, and none for any other name. The match is
// exact, so a differently cased name gets none.
std::vector<std::string> PrimaryKeyOf(std::string_view table) {
    if (table == "SMS_Application") {
        return {"App_id"};
    }
    if (table == "SMS_Application_App_User") {
        return {"App_id", "App_User_Id"};
    }
    return {};
}

// The accounts whose database their "create user" made.
bool AccountSchemaOf(const std::string& account) {
    // Receives the name after folding: drop user bob cascade asks for BOB and also drops its
    // database, while SCOTT answers false, so only DROP USER runs.
    return account == "TAMBERLINROUTE" || account == "BOB";
}

class BridgeRuleTest : public ::testing::TestWithParam<RuleCase> {};

// Only the SQL text of each step is compared, so each row also fixes how many steps there are and
// their order.
TEST_P(BridgeRuleTest, RewritesToTheEngineSpelling) {
    const RuleCase& c = GetParam();
    std::vector<std::string> actual;
    // A default session, whose lock rows wait @@innodb_lock_wait_timeout, as the table shows.
    Session session;
    // The rules ask these for a referenced table's key and for whether an account owns a schema.
    session.primaryKey = PrimaryKeyOf;
    session.accountSchema = AccountSchemaOf;
    // No bound values: each row's values are written into its text.
    for (const Statement& statement : Rewrite(c.dialect, c.sql, {}, session)) {
        actual.push_back(statement.sql);
    }
    EXPECT_EQ(actual, c.expected) << "statement: " << c.sql;
}

// Each comment in the table heads a group. The rows also show where rules stop: text inside a
// literal and a longer name that only ends like a qualifier are left as written. A deletion gets
// sql_safe_updates only with a plain condition, not without one or with a sub-select. A with
// (tablockx) hint becomes a lock step on SQL Server, is dropped on Access and stays in Oracle
// statements. Access keeps qualifiers in its condition. Time literals land on 1900-01-01: 12:00 AM
// gives 00:00:00 and 8:05 PM gives 20:05:00.
const RuleCase kRules[] = {
    // Oracle on MariaDB
    {"OracleToDateDate",
     Dialect::Oracle,
     "insert into t values (to_date('07/10/2002', 'mm/dd/yyyy'))",
     {"insert into t values (STR_TO_DATE('07/10/2002', '%m/%d/%Y'))"}},
    {"OracleToDateTime",
     Dialect::Oracle,
     "select TO_DATE('8:05 PM','HH:MI AM') from dual",
     {"select STR_TO_DATE('8:05 PM', '%h:%i %p') from dual"}},
    {"OracleToDate24h",
     Dialect::Oracle,
     "select to_date(?, 'YYYY-MM-DD HH24:MI:SS') from dual",
     {"select STR_TO_DATE(?, '%Y-%m-%d %H:%i:%s') from dual"}},
    {"OracleCreateUserFoldsToUpperCase",
     Dialect::Oracle,
     "create user tamberlinroute identified by hexrawlob538tqjmfud",
     {"CREATE USER 'TAMBERLINROUTE'@'%' IDENTIFIED BY 'HEXRAWLOB538TQJMFUD'",
      "CREATE DATABASE `TAMBERLINROUTE` COMMENT 'Schema of the account TAMBERLINROUTE'"}},
    {"OracleCreateUserQuotedPassword",
     Dialect::Oracle,
     "CREATE USER \"Mixed\" IDENTIFIED BY \"Pw\"",
     {"CREATE USER 'Mixed'@'%' IDENTIFIED BY 'Pw'",
      "CREATE DATABASE `Mixed` COMMENT 'Schema of the account Mixed'"}},
    {"OracleGrantDba",
     Dialect::Oracle,
     "grant dba to TAMBERLINROUTE",
     {"GRANT ALL PRIVILEGES ON *.* TO 'TAMBERLINROUTE'@'%' WITH GRANT OPTION"}},
    {"OracleGrantOtherRoles",
     Dialect::Oracle,
     "grant connect, resource to scott",
     {"GRANT ALL PRIVILEGES ON `SCOTT`.* TO 'SCOTT'@'%'"}},
    {"OracleGrantToAnAccountNamedLikeTheKeyword",
     Dialect::Oracle,
     "GRANT CONNECT TO to bob;",
     {"GRANT ALL PRIVILEGES ON `BOB`.* TO 'BOB'@'%'"}},
    {"OracleObjectGrantUntouched",
     Dialect::Oracle,
     "grant select on t to scott",
     {"grant select on t to scott"}},
    // The schema goes with the account only when it is the account's own (AccountSchemaOf).
    {"OracleDropUserCascade",
     Dialect::Oracle,
     "drop user TAMBERLINROUTE cascade",
     {"DROP USER 'TAMBERLINROUTE'@'%'", "DROP DATABASE IF EXISTS `TAMBERLINROUTE`"}},
    {"OracleDropUserCascadeKeepsADatabaseNotItsOwn",
     Dialect::Oracle,
     "drop user scott cascade",
     {"DROP USER 'SCOTT'@'%'"}},
    {"OracleDropUser", Dialect::Oracle, "drop user scott", {"DROP USER 'SCOTT'@'%'"}},
    {"OracleBareForeignKey",
     Dialect::Oracle,
     "alter table States add (foreign key (App_id) references SMS_Application)",
     {"alter table States add (foreign key (App_id) references SMS_Application (App_id))"}},
    {"OracleForeignKeyWithColumnsUntouched",
     Dialect::Oracle,
     "alter table States add (foreign key (App_id) references SMS_Application (App_id))",
     {"alter table States add (foreign key (App_id) references SMS_Application (App_id))"}},
    {"OracleRunsAsWritten",
     Dialect::Oracle,
     " Create  sequence Seq_db_id start with 1 increment by 1 minvalue 1 nocycle nocache",
     {" Create  sequence Seq_db_id start with 1 increment by 1 minvalue 1 nocycle nocache"}},
    {"OracleLiteralTextUntouched",
     Dialect::Oracle,
     "insert into t values ('to_date(1, ''x'') references SMS_Application')",
     {"insert into t values ('to_date(1, ''x'') references SMS_Application')"}},
    // SQL Server on MariaDB
    {"SqlServerIdentity",
     Dialect::SqlServer,
     "create table t (id int identity not null, b INT IDENTITY(1,1))",
     {"create table t (id INT AUTO_INCREMENT UNIQUE not null, b INT AUTO_INCREMENT UNIQUE)"}},
    {"SqlServerMoney",
     Dialect::SqlServer,
     "create table Events (Ticket_Price money)",
     {"create table Events (Ticket_Price DECIMAL(19,4))"}},
    {"SqlServerFilegroup",
     Dialect::SqlServer,
     "create table s (a int not null) on PRIMARY",
     {"create table s (a int not null)"}},
    {"SqlServerPrimaryKeyUntouched",
     Dialect::SqlServer,
     "alter table App_User add primary key (App_User_Id)",
     {"alter table App_User add primary key (App_User_Id)"}},
    {"SqlServerBareForeignKey",
     Dialect::SqlServer,
     "alter table x add foreign key (App_id, u) references SMS_Application_App_User",
     {"alter table x add foreign key (App_id, u) references SMS_Application_App_User (App_id, "
      "App_User_Id)"}},
    {"SqlServerDateAndTimeLiterals",
     Dialect::SqlServer,
     "insert into Event_Show (EVENT_ID, SHOW_DATE, START_TIME) values (1,'07/10/2002','8:05 "
     "PM')",
     {"insert into Event_Show (EVENT_ID, SHOW_DATE, START_TIME) values "
      "(1,'2002-07-10','1900-01-01 20:05:00')"}},
    {"SqlServerMidnightAndNoon",
     Dialect::SqlServer,
     "insert into t values ('12:00 AM','12:30 PM')",
     {"insert into t values ('1900-01-01 00:00:00','1900-01-01 12:30:00')"}},
    {"SqlServerLiteralsOfSelectsUntouched",
     Dialect::SqlServer,
     "select * from t where d = '07/10/2002'",
     {"select * from t where d = '07/10/2002'"}},
    {"SqlServerMoneyWordOutsideTablesUntouched",
     Dialect::SqlServer,
     "select money from t",
     {"select money from t"}},
    {"SqlServerAddLogin",
     Dialect::SqlServer,
     "exec sp_addlogin 'TAMBERLINROUTE', 'HEXRAW', 'VarunoPlexim'",
     {"CREATE USER 'TAMBERLINROUTE'@'%' IDENTIFIED BY 'HEXRAW'",
      "GRANT SELECT ON vpx_bridge.logins TO 'TAMBERLINROUTE'@'%'",
      "REPLACE INTO vpx_bridge.logins (login, default_db) VALUES (?, ?)"}},
    {"SqlServerAddLoginNamedArguments",
     Dialect::SqlServer,
     "EXECUTE sp_addlogin @loginame = N'L1', @passwd = 'p''w\\x'",
     {"CREATE USER 'L1'@'%' IDENTIFIED BY 'p''w\\\\x'",
      "GRANT SELECT ON vpx_bridge.logins TO 'L1'@'%'"}},
    {"SqlServerAddRoleMember",
     Dialect::SqlServer,
     "sp_addsrvrolemember 'L1', 'sysadmin'",
     {"GRANT ALL PRIVILEGES ON *.* TO 'L1'@'%' WITH GRANT OPTION"}},
    {"SqlServerDropLogin",
     Dialect::SqlServer,
     "{call sp_droplogin('L1')}",
     {"DROP USER 'L1'@'%'", "DELETE FROM vpx_bridge.logins WHERE login = ?"}},
    {"SqlServerOtherProcedureAsWritten",
     Dialect::SqlServer,
     "exec sp_addloginx 'L1'",
     {"exec sp_addloginx 'L1'"}},
    {"SqlServerDropDatabaseAsWritten",
     Dialect::SqlServer,
     "drop database VarunoPlexim",
     {"drop database VarunoPlexim"}},
    // Both MariaDB dialects: a searched deletion reads through an index its condition can use.
    {"OracleDeletionSearchesByIndex",
     Dialect::Oracle,
     "delete from STATES where App_id = ?",
     {"SET STATEMENT sql_safe_updates=1 FOR delete from STATES where App_id = ?"}},
    {"SqlServerDeletionSearchesByIndex",
     Dialect::SqlServer,
     "  DELETE FROM stored_columns WHERE app_id = 7",
     {"SET STATEMENT sql_safe_updates=1 FOR   DELETE FROM stored_columns WHERE app_id = 7"}},
    {"SqlServerDeletionOfEveryRowAsWritten",
     Dialect::SqlServer,
     "delete from sms_in",
     {"delete from sms_in"}},
    {"SqlServerDeletionBySubSelectAsWritten",
     Dialect::SqlServer,
     "delete from STATES where App_id in (select APP_ID from SMS_APPLICATION where APP_NAME = ?)",
     {"delete from STATES where App_id in (select APP_ID from SMS_APPLICATION where APP_NAME = ?)"}},
    {"OracleWhereInANameIsNoCondition",
     Dialect::Oracle,
     "delete from t_where",
     {"delete from t_where"}},
    {"SqlServerUpdateAsWritten",
     Dialect::SqlServer,
     "update t set a = 'where' where b = 1",
     {"update t set a = 'where' where b = 1"}},
    {"AccessDeletionAsWritten",
     Dialect::Access,
     "delete from STATES where App_id = ?",
     {"delete from STATES where App_id = ?"}},
    // Access on SQLite
    {"AccessQualifiedSetColumn",
     Dialect::Access,
     "update sms_application set sms_application.app_status = 'e' where "
     "sms_application.app_id in (select state_transition.app_id from state_transition)",
     {"update sms_application set app_status = 'e' where sms_application.app_id in (select "
      "state_transition.app_id from state_transition)"}},
    {"AccessQualifiersInAnyCaseWithoutWhere",
     Dialect::Access,
     "UPDATE t SET T.a = 1, t.b = 2;",
     {"UPDATE t SET a = 1, b = 2;"}},
    {"AccessQualifierOfALongerNameKept",
     Dialect::Access,
     "update t set xt.a = 1 where t.a = 2",
     {"update t set xt.a = 1 where t.a = 2"}},
    {"AccessIdentity", Dialect::Access, "select @@identity", {"select last_insert_rowid()"}},
    // Table locks: a lock named after the database and the table on MariaDB, nothing on
    // SQLite, whose transactions hold the file's write lock from their first statement.
    {"OracleLockTableInExclusiveMode",
     Dialect::Oracle,
     "LOCK TABLE sms_application IN EXCLUSIVE MODE;",
     {"SELECT GET_LOCK(CONCAT('vpx.', MD5(CONCAT_WS('.', DATABASE(), "
      "'SMS_APPLICATION'))), @@innodb_lock_wait_timeout)"}},
    {"OracleOtherLockModeAsWritten",
     Dialect::Oracle,
     "lock table t in share mode",
     {"lock table t in share mode"}},
    {"SqlServerTablockx",
     Dialect::SqlServer,
     "select count(*) from App_User with (tablockx, holdlock)",
     {"SELECT GET_LOCK(CONCAT('vpx.', MD5(CONCAT_WS('.', DATABASE(), "
      "'APP_USER'))), @@innodb_lock_wait_timeout)",
      "select count(*) from App_User"}},
    {"SqlServerTablockxBeforeACondition",
     Dialect::SqlServer,
     "SELECT a FROM t WITH ( HOLDLOCK ,TABLOCKX ) where a = 'with (tablockx)'",
     {"SELECT GET_LOCK(CONCAT('vpx.', MD5(CONCAT_WS('.', DATABASE(), "
      "'T'))), @@innodb_lock_wait_timeout)",
      "SELECT a FROM t where a = 'with (tablockx)'"}},
    {"SqlServerOtherHintsAsWritten",
     Dialect::SqlServer,
     "select a from t with (nolock)",
     {"select a from t with (nolock)"}},
    {"SqlServerHintInALiteralAsWritten",
     Dialect::SqlServer,
     "select 'from t with (tablockx)' from dual",
     {"select 'from t with (tablockx)' from dual"}},
    {"OracleTablockxAsWritten",
     Dialect::Oracle,
     "select count(*) from t with (tablockx)",
     {"select count(*) from t with (tablockx)"}},
    {"AccessTablockxLeftOut",
     Dialect::Access,
     "select count(*) from App_User with (tablockx, holdlock)",
     {"select count(*) from App_User"}},
    {"AccessLockTableAsWritten",
     Dialect::Access,
     "lock table t in exclusive mode",
     {"lock table t in exclusive mode"}},
    // Marker bytes typed into a statement are text like any other.
    {"OracleMarkerBytesStayAsWritten",
     Dialect::Oracle,
     "select 'a', \x01" "0\x02 from t",
     {"select 'a', \x01" "0\x02 from t"}},
    {"OracleToDateOfAMarkerByte",
     Dialect::Oracle,
     "select to_date(x, \x01) from dual",
     {"select to_date(x, \x01) from dual"}},
    {"AccessLoneMarkerByte", Dialect::Access, "select \x01x from t", {"select \x01x from t"}},
    // A real driver gets every statement unchanged.
    {"PassThrough",
     Dialect::PassThrough,
     "create user x identified by y",
     {"create user x identified by y"}},
};

// Each row becomes an instance named after it, e.g.
// Rules/BridgeRuleTest.RewritesToTheEngineSpelling/SqlServerMoney.
INSTANTIATE_TEST_SUITE_P(Rules, BridgeRuleTest, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

// A deletion rewritten under sql_safe_updates is given back as the programs wrote it when the
// engine refuses it with native 1175. Another native code, or a step that already runs as written,
// gives nullopt.
TEST(BridgeSearchByIndexTest, ARefusedDeletionRunsAsWritten) {
    // One integer parameter, which must travel with both the rewritten step and the step given
    // back.
    const Params params{std::int64_t{7}};
    // Rewrite without a session uses the defaults; [0] is the only step, the one under
    // sql_safe_updates.
    const Statement step = Rewrite(Dialect::SqlServer, "delete from t where a = ?", params)[0];
    const DbError noIndex("HY000", 1175, "You are using safe update mode");
    EXPECT_EQ(AsWrittenAfterRefusal(step, noIndex), (Statement{"delete from t where a = ?", params}));
    // A lock wait timeout is the statement's own failure and does not lead to an as-written run.
    EXPECT_EQ(AsWrittenAfterRefusal(step, DbError("HY000", 1205, "Lock wait timeout")),
              std::nullopt)
        << "any other refusal is the statement's own";
    // A step with no sql_safe_updates prefix gives nullopt even for 1175, so there is no fallback
    // from a fallback.
    EXPECT_EQ(AsWrittenAfterRefusal({"delete from t where a = ?", params}, noIndex), std::nullopt);
}

// The lock waits as long as the data source's Timeout says, else as long as the engine waits for
// a row's lock (the rules' table above).
TEST(BridgeTableLockTest, TheLockStepWaitsAsLongAsTheSessionAndIsGivenBack) {
    Session session;
    // 1500 ms is written into GET_LOCK as 1.500, the wait in seconds to three places, in place of
    // @@innodb_lock_wait_timeout.
    session.lockWaitMs = 1500;
    const std::vector<Statement> steps =
        Rewrite(Dialect::SqlServer, "select count(*) from app_user with (tablockx) where a = ?",
                {std::int64_t{3}}, session);
    // The hint gives two steps: the lock first, then the statement with its hint removed.
    ASSERT_EQ(steps.size(), 2u);
    // The lock step has no parameters; its third field names the lock, upper-cased from app_user,
    // and ReleaseOf takes that same name.
    EXPECT_EQ(steps[0], (Statement{"SELECT GET_LOCK(CONCAT('vpx.', MD5(CONCAT_WS('.', "
                                   "DATABASE(), 'APP_USER'))), 1.500)",
                                   {},
                                   "APP_USER"}));
    EXPECT_EQ(steps[1], (Statement{"select count(*) from app_user where a = ?", {std::int64_t{3}}}))
        << "the statement itself keeps its parameters and takes no lock";
    // The release builds the same CONCAT and MD5 expression as GET_LOCK, so it names the lock the
    // step took.
    EXPECT_EQ(ReleaseOf("APP_USER").sql,
              "SELECT RELEASE_LOCK(CONCAT('vpx.', MD5(CONCAT_WS('.', DATABASE(), 'APP_USER'))))");
    const DbError ranOut = LockWaitRanOut("APP_USER");
    EXPECT_EQ(ranOut.nativeCode(), 1205) << "the engine's lock wait timeout";
    EXPECT_NE(ranOut.text().find("APP_USER"), std::string::npos) << ranOut.text();
}

// sp_addlogin with three bound values: the name and password are written into CREATE USER as
// quoted literals, with the quote doubled. The login-table step keeps only the login and database,
// as parameters in that order, and leaves the password out.
TEST(BridgeBoundValuesTest, AccountStatementsTakeBoundValuesAsQuotedLiterals) {
    auto statements = Rewrite(Dialect::SqlServer, "exec sp_addlogin ?, ?, ?",
                              {std::string("L2"), std::string("a'b"), std::string("Db")});
    // Three steps because a default database is given; SqlServerAddLoginNamedArguments, with none,
    // gives two.
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0].sql, "CREATE USER 'L2'@'%' IDENTIFIED BY 'a''b'");
    EXPECT_EQ(statements[2].params, (Params{std::string("L2"), std::string("Db")}));
}

// The value is a, a backslash, a quote, a space and x. A default Session doubles both the
// backslash and the quote; with backslashEscapes false only the quote is doubled and the backslash
// is written once.
TEST(BridgeBoundValuesTest, PasswordLiteralsFollowTheSessionsEscaping) {
    const Params password{std::string("a\\' x")};  // a backslash, then a quote
    Session escaping;
    EXPECT_EQ(Rewrite(Dialect::Oracle, "create user u identified by ?", password, escaping)[0].sql,
              "CREATE USER 'U'@'%' IDENTIFIED BY 'a\\\\'' x'");
    Session plain;
    plain.backslashEscapes = false;
    EXPECT_EQ(Rewrite(Dialect::Oracle, "create user u identified by ?", password, plain)[0].sql,
              "CREATE USER 'U'@'%' IDENTIFIED BY 'a\\'' x'");
}

// A quote in the name could end the literal and add text to the statement, so Rewrite must throw
// DbError with SQLSTATE 42000 instead of building one; reaching the next line fails the test.
TEST(BridgeBoundValuesTest, AccountNamesThatCouldChangeTheStatementAreRefused) {
    try {
        Rewrite(Dialect::SqlServer, "exec sp_addlogin ?, 'pw'", {std::string("x'@'%' --")});
        FAIL() << "an account name with quotes was accepted";
    } catch (const DbError& error) {
        EXPECT_EQ(error.sqlState(), "42000");
        // The text must contain the phrase; the rest of the message is free.
        EXPECT_NE(error.text().find("Invalid account name"), std::string::npos) << error.text();
    }
}

// On Access the qualifier is dropped from the set column only; the condition keeps t.b.
TEST(BridgeBoundValuesTest, ParametersTravelWithTheRewrittenStatement) {
    Params params{std::int64_t{7}, std::string("x")};
    auto statements = Rewrite(Dialect::Access, "update t set t.a = ? where t.b = ?", params);
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].sql, "update t set a = ? where t.b = ?");
    // The parameters are compared whole: same count, order and values.
    EXPECT_EQ(statements[0].params, params);
}

// Statements of any length are matched: a password, a spacing or a value of 100,000 characters
// is read like a short one (the set-up program writes the account password into such statements).
TEST(BridgeLongStatementTest, EveryRuleReadsStatementsOfAnyLength) {
    const std::string x(100000, 'x');
    const std::string blanks(100000, ' ');
    // Cases hold std::string text, built at run time from the long pieces, unlike the table's
    // string literals.
    struct Case {
        const char* what;
        Dialect dialect;
        std::string sql;
        std::vector<std::string> expected;
    };
    // Each case puts the long text where a rule must read past it: inside a password or value, or
    // as spacing between keywords. The expected text keeps a long value whole, while spacing
    // inside a rewritten construct goes with it, as in the time literal, the identity column and
    // the filegroup clause.
    const Case cases[] = {
        {"a long login password",
         Dialect::SqlServer,
         "EXEC sp_addlogin 'bob', '" + x + "'",
         {"CREATE USER 'bob'@'%' IDENTIFIED BY '" + x + "'",
          "GRANT SELECT ON vpx_bridge.logins TO 'bob'@'%'"}},
        {"a long named login password",
         Dialect::SqlServer,
         "exec sp_addlogin @loginame = 'bob', @passwd =" + blanks + "'" + x + "'" + blanks + ";",
         {"CREATE USER 'bob'@'%' IDENTIFIED BY '" + x + "'",
          "GRANT SELECT ON vpx_bridge.logins TO 'bob'@'%'"}},
        {"a long quoted user password",
         Dialect::Oracle,
         "create user bob identified by \"" + x + "\"",
         {"CREATE USER 'BOB'@'%' IDENTIFIED BY '" + x + "'",
          "CREATE DATABASE `BOB` COMMENT 'Schema of the account BOB'"}},
        {"a long spacing in a grant",
         Dialect::Oracle,
         "grant connect" + blanks + "to bob",
         {"GRANT ALL PRIVILEGES ON `BOB`.* TO 'BOB'@'%'"}},
        {"a long spacing in a drop",
         Dialect::Oracle,
         "drop user bob" + blanks + "cascade" + blanks,
         {"DROP USER 'BOB'@'%'", "DROP DATABASE IF EXISTS `BOB`"}},
        {"a long date value",
         Dialect::Oracle,
         "select to_date(" + x + ", 'mm') from dual",
         {"select STR_TO_DATE(" + x + ", '%m') from dual"}},
        {"a long spacing in a foreign key",
         Dialect::Oracle,
         "alter table t add foreign key (a) references" + blanks + "SMS_Application",
         {"alter table t add foreign key (a) references" + blanks + "SMS_Application (App_id)"}},
        {"a long spacing before a table",
         Dialect::SqlServer,
         blanks + "create table t (a int" + blanks + "identity, m money)" + blanks + "on primary",
         {blanks + "create table t (a INT AUTO_INCREMENT UNIQUE, m DECIMAL(19,4))"}},
        {"a long spacing in a time literal",
         Dialect::SqlServer,
         "insert into t values ('8:05" + blanks + "PM')",
         {"insert into t values ('1900-01-01 20:05:00')"}},
        {"a long spacing in a table lock",
         Dialect::Oracle,
         "lock table t" + blanks + "in exclusive" + blanks + "mode" + blanks,
         {"SELECT GET_LOCK(CONCAT('vpx.', MD5(CONCAT_WS('.', DATABASE(), 'T'))), "
          "@@innodb_lock_wait_timeout)"}},
        {"a long spacing in a table hint",
         Dialect::SqlServer,
         "select a from t" + blanks + "with (" + blanks + "tablockx)" + blanks,
         {"SELECT GET_LOCK(CONCAT('vpx.', MD5(CONCAT_WS('.', DATABASE(), 'T'))), "
          "@@innodb_lock_wait_timeout)",
          "select a from t" + blanks}},
        {"a long value in a qualified update",
         Dialect::Access,
         "update t set t.a = '" + x + "'" + blanks + "where t.b = 1",
         {"update t set a = '" + x + "'" + blanks + "where t.b = 1"}},
    };
    // The same answers as the table rows, so the long drop case finds BOB's own schema.
    Session session;
    session.primaryKey = PrimaryKeyOf;
    session.accountSchema = AccountSchemaOf;
    // EXPECT, not ASSERT: every case runs even when one fails, and each failure names its case.
    for (const Case& c : cases) {
        std::vector<std::string> actual;
        for (const Statement& statement : Rewrite(c.dialect, c.sql, {}, session)) {
            actual.push_back(statement.sql);
        }
        // Only the start of each statement is printed: the rest is the long text.
        std::string shown;
        for (const std::string& statement : actual) {
            shown += "\n  " + statement.substr(0, 100);
        }
        // EXPECT_EQ would print both vectors whole on failure, long text included; this prints
        // only the shortened text above.
        EXPECT_TRUE(actual == c.expected) << c.what << ", gave:" << shown;
    }
}

// UndoOf gives the statement that takes back an account step: CREATE USER is undone by DROP USER
// for the same account, in its folded case (U from u, Tamber kept as written on SQL Server). The
// schema, the grant and ordinary statements give an empty string.
TEST(BridgeUndoTest, AccountStepsAreTakenBackAndOthersLeftAlone) {
    // Oracle's create user gives the account first, then its schema.
    const auto oracle = Rewrite(Dialect::Oracle, "create user u identified by pw");
    ASSERT_EQ(oracle.size(), 2u);
    EXPECT_EQ(UndoOf(oracle[0]), "DROP USER 'U'@'%'");
    EXPECT_EQ(UndoOf(oracle[1]), "");
    const auto login =
        Rewrite(Dialect::SqlServer, "exec sp_addlogin 'Tamber', 'pw', 'VarunoPlexim'");
    // At least two: a third step follows only when the login has a default database, as this one
    // has.
    ASSERT_GE(login.size(), 2u);
    EXPECT_EQ(UndoOf(login[0]), "DROP USER 'Tamber'@'%'");
    EXPECT_EQ(UndoOf(login[1]), "");
    EXPECT_EQ(UndoOf({"create table t (a int)", {}}), "");
}

}  // namespace
}  // namespace vpx::odbc::bridge
