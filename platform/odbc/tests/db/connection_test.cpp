// Opening connections, reading result sets, bound parameters and the engines' login errors.
#include <gtest/gtest.h>

#include "engine_param.h"
#include "scratch_connection.h"
#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/fault.h"
#include "vpx/odbc/installer.h"

namespace vpx::odbc::test {
namespace {

using testing::TestDb;

// Each test gets a fresh scratch database for its engine and a connection already open on it, so
// tables made by one test never meet another's.
class ConnectionTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        // This fails the test instead of skipping it when the test databases are not running; the
        // message names the script that starts them.
        ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
        // The scratch database must exist before Connect, and it stays a member so it outlives the
        // connection made from it.
        scratch_ = std::make_unique<ScratchDatabase>(GetParam());
        connection_ = scratch_->Connect();
    }

    // This is declared before connection_, so it is destroyed after it: members are destroyed in
    // reverse order.
    std::unique_ptr<ScratchDatabase> scratch_;
    Connection connection_;
};

TEST_P(ConnectionTest, ReportsTheEngineAndTheDialect) {
    EXPECT_EQ(connection_.dialect(), GetParam());
    // The Access dialect runs on SQLite and both other dialects run on MariaDB, so the engine name
    // alone does not tell Oracle from SqlServer; dialect() does.
    EXPECT_EQ(connection_.dbmsName(), GetParam() == Dialect::Access ? "SQLite" : "MariaDB");
}

TEST_P(ConnectionTest, ColumnsAreFoundByNameInAnyCaseAndByIndex) {
    connection_.execute("create table Mixed (App_Name varchar(20), Num int)");
    connection_.execute("insert into Mixed values ('a', 7)");
    ResultSet rows = connection_.query("select App_Name, Num from Mixed");
    ASSERT_EQ(rows.columnCount(), 2);
    ASSERT_TRUE(rows.next());
    // Lookup by name ignores case: the declared mixed case, all upper case and all lower case all
    // find the first column.
    for (const char* name : {"App_Name", "APP_NAME", "app_name"}) {
        EXPECT_EQ(rows.text(name), "a") << name;
    }
    EXPECT_EQ(rows.text(0), "a");
    EXPECT_EQ(rows.integer("NUM"), 7);
    // An int column read as real gives 7.0, so typed reads convert between integer and floating
    // values.
    EXPECT_EQ(rows.real(1), 7.0);
    EXPECT_TRUE(rows.hasColumn("num"));
    // An unknown column throws DbError with SQLSTATE 42S22 and the name in its text; it does not
    // return an empty value.
    try {
        rows.text("missing");
        FAIL() << "an unknown column was read";
    } catch (const DbError& error) {
        EXPECT_EQ(error.sqlState(), "42S22");
        EXPECT_EQ(error.text(), "Column not found: missing");
    }
    // Only one row was inserted, so this next() is false, and a further call must stay false
    // without throwing.
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.next()) << "reading past the end stays at the end";
}

TEST_P(ConnectionTest, NullIsDistinctFromTheEmptyText) {
    connection_.execute("create table n (a varchar(10), b varchar(10))");
    // Null{} binds an SQL NULL and an empty std::string binds empty text, so the two columns must
    // read back differently.
    connection_.execute("insert into n values (?, ?)", {Null{}, std::string()});
    ResultSet rows = connection_.query("select a, b from n");
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.isNull("a"));
    // text() gives std::nullopt for NULL while textOrEmpty turns it into "", so only isNull or
    // text() can tell NULL from empty text.
    EXPECT_EQ(rows.text("a"), std::nullopt);
    EXPECT_EQ(rows.textOrEmpty("a"), "");
    // Oracle keeps no empty text: '' is NULL there.
    if (GetParam() == Dialect::Oracle) {
        EXPECT_TRUE(rows.isNull("b"));
    } else {
        EXPECT_EQ(rows.text("b"), std::optional<std::string>(""));
    }
}

TEST_P(ConnectionTest, BoundTextIsStoredAsTyped) {
    connection_.execute("create table p (v varchar(200))");
    const std::vector<std::string> values = {
        "it's", "a'); drop table p; --", "back\\slash", "semi;colon", "ünïcode €", "x"};
    for (const std::string& value : values) {
        connection_.execute("insert into p values (?)", {value});
    }
    // Finding the statement-like text as a bound WHERE value shows comparisons use it as-is and
    // that table p was never dropped.
    ResultSet rows = connection_.query("select v from p where v = ?", {"a'); drop table p; --"});
    ASSERT_TRUE(rows.next());
    rows.close();
    std::vector<std::string> read;
    ResultSet all = connection_.query("select v from p");
    while (all.next()) {
        read.push_back(all.textOrEmpty(0));
    }
    // Without ORDER BY the rows come back in no set order, so both lists are sorted before they
    // are compared.
    std::sort(read.begin(), read.end());
    std::vector<std::string> expected = values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
}

TEST_P(ConnectionTest, AnUpdateCountsTheRowsItMatchedEvenUnchanged) {
    connection_.execute("create table c (v varchar(10))");
    connection_.execute("insert into c values ('same')");
    connection_.execute("insert into c values ('same')");
    // Both rows already hold 'same', yet the count is 2: execute returns the rows matched, not the
    // rows changed, and a delete matching nothing gives 0.
    EXPECT_EQ(connection_.execute("update c set v = 'same'"), 2);
    EXPECT_EQ(connection_.execute("delete from c where v = 'none'"), 0);
}

TEST_P(ConnectionTest, LongTextIsReadWhole) {
    connection_.execute("create table l (v varchar(9000))");
    std::string text;
    // This appends "0,", "1,", "2," and so on until the text reaches at least 8500 characters,
    // which still fits the 9000-character column.
    for (int i = 0; text.size() < 8500; ++i) {
        text += std::to_string(i) + ",";
    }
    connection_.execute("insert into l values (?)", {text});
    ResultSet rows = connection_.query("select v from l");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.textOrEmpty(0), text);
}

TEST_P(ConnectionTest, TypedReadsRefuseWhatIsNotANumber) {
    // Only the Oracle form needs FROM dual for a SELECT without a table.
    ResultSet rows = connection_.query(GetParam() == Dialect::Oracle
                                           ? "select 'abc' as t, 12.50 as d, 3.00 as w from dual"
                                           : "select 'abc' as t, 12.50 as d, 3.00 as w");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.real("d"), 12.5);
    EXPECT_EQ(rows.integer("w"), 3) << "a whole decimal is a whole number";
    try {
        rows.integer("t");
        FAIL() << "text read as a number";
    } catch (const DbError& error) {
        // Text that is not a number throws SQLSTATE 22018, with the offending value quoted in the
        // message.
        EXPECT_EQ(error.sqlState(), "22018");
        EXPECT_NE(error.text().find("\"abc\""), std::string::npos) << error.text();
    }
    EXPECT_THROW(rows.integer("d"), DbError);
}

TEST_P(ConnectionTest, AResultSetOutlivingItsConnectionThrowsInsteadOfCrashing) {
    connection_.execute("create table r (v int)");
    connection_.execute("insert into r values (1)");
    ResultSet rows = connection_.query("select v from r");
    // The connection closes while the result set is still open; next() must then throw 08003, and
    // the closed connection must refuse new statements too.
    connection_.close();
    try {
        rows.next();
        FAIL() << "read through a closed connection";
    } catch (const DbError& error) {
        EXPECT_EQ(error.sqlState(), "08003");
    }
    EXPECT_THROW(connection_.execute("select 1"), DbError);
}

TEST_P(ConnectionTest, APreparedStatementRunsWithNewValuesEachTime) {
    connection_.execute("create table p (n int, t varchar(20) null)");
    {
        // The inserts run inside a transaction, and commit() makes them stay; leaving this scope
        // without it would roll them back.
        Transaction transaction(connection_);
        PreparedStatement insert = connection_.prepare("insert into p (n, t) values (?, ?)");
        for (std::int64_t n = 1; n <= 3; ++n) {
            // The statement is prepared once and run three times, each time with fresh values; row
            // 2 binds NULL for t, and each run affects 1 row.
            EXPECT_EQ(insert.execute({n, n == 2 ? Param(Null{}) : Param("v" + std::to_string(n))}),
                      1);
        }
        transaction.commit();
    }
    ResultSet rows = connection_.query("select n, t from p order by n");
    std::string out;
    while (rows.next()) {
        // value_or turns row 2's NULL into "null", which gives "1=v1;2=null;3=v3;".
        out += rows.textOrEmpty(0) + "=" + rows.text(1).value_or("null") + ";";
    }
    EXPECT_EQ(out, "1=v1;2=null;3=v3;");
    // A statement prepared while the connection was open must throw 08003 once the connection is
    // closed, just as a result set does.
    PreparedStatement dangling = connection_.prepare("insert into p (n) values (?)");
    connection_.close();
    try {
        dangling.execute({std::int64_t{4}});
        FAIL() << "ran on a closed connection";
    } catch (const DbError& error) {
        EXPECT_EQ(error.sqlState(), "08003");
    }
}

TEST_P(ConnectionTest, StatementsAsWrittenAreNotRewritten) {
    connection_.execute("create table w (a int)");
    connection_.execute("insert into w values (1)");
    // The SET column is qualified with its table name.
    const std::string qualified = "update w set w.a = 2";
    if (GetParam() == Dialect::Access) {
        // With Rewrite::AsWritten the text reaches the engine unchanged, and on Access it is
        // refused; the default rewriting makes the same text update the one row on every engine.
        EXPECT_THROW(connection_.execute(qualified, {}, Rewrite::AsWritten), DbError);
    }
    EXPECT_EQ(connection_.execute(qualified), 1);
}

TEST_P(ConnectionTest, AFailureAtAnyCallOfOpeningLeavesItClosedAndReusable) {
    fault::Scope faults;
    // A first open with FailAt(0) must succeed, since nothing catches it; it leaves CallCount at
    // the number of calls one open makes.
    fault::FailAt(0);
    Connection probe;
    probe.open(scratch_->connectionString());
    probe.close();
    const long calls = fault::CallCount();
    // With 12 calls, for example, n runs from 1 to 12 and fails each call in turn.
    for (long n = 1; n <= calls; ++n) {
        fault::FailAt(n);
        Connection connection;
        try {
            // If the failed call is one the opening gets past, open succeeds and the catch is
            // skipped; when it throws, the connection must report closed.
            connection.open(scratch_->connectionString());
        } catch (const DbError&) {
            EXPECT_FALSE(connection.isOpen()) << "call " << n;
        }
        // After the fault is cleared, close() on a possibly half-opened connection and a new open
        // on the same object must work, so no failure point blocks reuse.
        fault::Clear();
        connection.close();
        connection.open(scratch_->connectionString());
        EXPECT_TRUE(connection.isOpen()) << "call " << n;
    }
}

// Every ConnectionTest runs on Oracle, SqlServer and Access, named by EngineTestName.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, VPX_ALL_ENGINES);

// ---- Login errors and database names -------------------------------------------------------

struct LoginCase {
    // The name is both the test-name suffix and the printed form of the case.
    const char* name;
    Dialect dialect;
    // When true, the login sends an empty password instead of "wrong".
    bool emptyPassword;
    // The error text must contain this substring.
    const char* expected;
};

// GoogleTest prints a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const LoginCase& c) {
    return out << c.name;
}

class LoginErrorTest : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginErrorTest, AFailedLoginGivesTheEngineText) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    const LoginCase& c = GetParam();
    Connection connection;
    try {
        connection.open(MakeConnectionString(TestDb::Dsn(c.dialect), TestDb::AdminUser(),
                                             c.emptyPassword ? "" : "wrong"));
        FAIL() << "logged in with a wrong password";
    } catch (const DbError& error) {
        // text() carries the dialect's own message, while driverText() keeps MariaDB's "Access
        // denied" in every case.
        EXPECT_NE(error.text().find(c.expected), std::string::npos) << error.text();
        EXPECT_NE(error.driverText().find("Access denied"), std::string::npos)
            << error.driverText();
    }
    // A failed login leaves the connection closed.
    EXPECT_FALSE(connection.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Logins, LoginErrorTest,
    ::testing::Values(LoginCase{"OracleWrongPassword", Dialect::Oracle, false, "ORA-01017"},
                      LoginCase{"OracleNoPassword", Dialect::Oracle, true, "ORA-01005"},
                      LoginCase{"SqlServer", Dialect::SqlServer, false,
                                "Login failed for user 'vpxadmin'."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionStringTest, APasswordWithSeparatorsLogsInAsItself) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    const std::string user = testing::UniqueName("semi");
    // ';', '}', '=' and '{' separate or brace values in an ODBC connection string, so
    // MakeConnectionString must quote the password for it to reach the server whole.
    const std::string password = "a;b}c=d{";
    Connection admin;
    admin.open(TestDb::AdminConnectionString(Dialect::SqlServer));
    // The MariaDB CREATE USER goes out as written, and its literal must equal password.
    admin.execute("CREATE USER '" + user + "'@'%' IDENTIFIED BY 'a;b}c=d{'", {},
                  Rewrite::AsWritten);
    Connection connection;
    connection.open(MakeConnectionString(TestDb::Dsn(Dialect::SqlServer), user, password));
    ResultSet who = connection.query("select current_user()");
    ASSERT_TRUE(who.next());
    // current_user() gives user@host, and the account was made for host '%', so the login is as
    // this user.
    EXPECT_EQ(who.textOrEmpty(0), user + "@%");
    connection.close();
    admin.execute("DROP USER '" + user + "'@'%'", {}, Rewrite::AsWritten);
}

TEST(ConnectionStringTest, AnUnknownDataSourceIsAnErrorNotAPrompt) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    Connection connection;
    try {
        // No data source has this name, so opening must fail with IM002 and not stop to ask for a
        // source.
        connection.open(MakeConnectionString("NoSuchSource", "u", "p"));
        FAIL() << "opened a data source that does not exist";
    } catch (const DbError& error) {
        EXPECT_EQ(error.sqlState(), "IM002");
        EXPECT_NE(error.text().find("Data source name not found"), std::string::npos)
            << error.text();
    }
}

TEST(ServerDownTest, AnOracleSourceWhoseServerIsDownGivesOra12560) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    if (!testing::PrivateOdbcFolder::Possible()) {
        GTEST_SKIP() << "needs a process of its own, as ctest gives each test";
    }
    testing::PrivateOdbcFolder folder;
    // A MariaDB source is set to Oracle mode and pointed at a socket in the private folder that
    // has no server behind it; the failed connection must report ORA-12560.
    ASSERT_TRUE(AddSystemDataSource("MariaDB", {{"DSN", "DownOracle"},
                                                {"SOCKET", folder.path() + "/no-server.sock"},
                                                {"INITSTMT", "SET SESSION sql_mode='ORACLE'"}}));
    Connection connection;
    try {
        connection.open(MakeConnectionString("DownOracle", "u", "p"));
        FAIL() << "connected to a server that is not there";
    } catch (const DbError& error) {
        EXPECT_NE(error.text().find("ORA-12560"), std::string::npos) << error.text();
    }
}

TEST(DatabaseNameTest, TheAdministratorOnSqlServerHasNoDatabaseAndOracleReportsNone) {
    ASSERT_TRUE(TestDb::Available()) << "use scripts/test";
    Connection sqlServer;
    sqlServer.open(TestDb::AdminConnectionString(Dialect::SqlServer));
    // The SqlServer administrator connection names no database, and the Oracle one reports none
    // either; both give "".
    EXPECT_EQ(sqlServer.databaseName(), "");
    Connection oracle;
    oracle.open(TestDb::AdminConnectionString(Dialect::Oracle));
    EXPECT_EQ(oracle.databaseName(), "");
}

}  // namespace
}  // namespace vpx::odbc::test
