// Every statement of the schema creation, the demonstration application and the drops, and the
// designer's statement shapes, run through the layer on the engine each is written for.
#include <gtest/gtest.h>

#include "config_database.h"
#include "engine_param.h"

namespace vpx::odbc::test {
namespace {

long Count(Connection& connection, const std::string& table, const std::string& where = "") {
    ResultSet rows = connection.query("select count(*) from " + table + where);
    EXPECT_TRUE(rows.next());
    return static_cast<long>(*rows.integer(0));
}

class ConfigSchemaTest : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testing::TestDb::Available())
            << "the test database is not running: use scripts/test";
    }
};

TEST_P(ConfigSchemaTest, CreationWithoutDemoLeavesOnlyTheReloadRow) {
    ConfigDatabase db(GetParam(), false);
    Connection connection = db.Connect();
    EXPECT_EQ(Count(connection, "App_Reload"), 1);
    for (const char* table : {"App_User", "SMS_App_DataBase", "SMS_Application", "States",
                              "State_Transition", "Stored_Columns", "SMS_PUSH", "sms_out"}) {
        EXPECT_EQ(Count(connection, table), 0) << table;
    }
    ResultSet reload = connection.query("select * from app_reload");
    ASSERT_TRUE(reload.next());
    // Oracle keeps '' as NULL; the other engines keep the empty text.
    EXPECT_EQ(reload.isNull("RELOAD"), GetParam() == Dialect::Oracle);
    EXPECT_EQ(reload.textOrEmpty("reload"), "");
}

// The set-up program creates and drops schemas only on Oracle and SQL Server; on Access the
// server's file comes with them.
class CreatedSchemaTest : public ConfigSchemaTest {};

TEST_P(CreatedSchemaTest, DemoApplicationIsInstalledDisabledAndUncompiled) {
    ConfigDatabase db(GetParam(), true);
    Connection connection = db.Connect();
    EXPECT_EQ(Count(connection, "Events"), 2);
    EXPECT_EQ(Count(connection, "Event_Show"), 6);
    EXPECT_EQ(Count(connection, "Show_Booking"), 0);
    EXPECT_EQ(Count(connection, "SMS_App_DataBase"), 1);
    ResultSet app = connection.query("select * from sms_application");
    ASSERT_TRUE(app.next());
    EXPECT_EQ(app.textOrEmpty("app_name"), "tickets");
    EXPECT_EQ(app.textOrEmpty("APP_STATUS"), "d");
    EXPECT_EQ(app.textOrEmpty("Compiled"), "");
    EXPECT_EQ(*app.integer("app_db_id"), 1);
    EXPECT_EQ(*app.integer("ACCESS_MODE"), 0);
    EXPECT_FALSE(app.next());

    ResultSet source = connection.query(
        "select APP_DB_USERID,APP_DB_PASSWORD,APP_DSN from "
        "SMS_APP_DATABASE where APP_DB_ID = 1");
    ASSERT_TRUE(source.next());
    EXPECT_EQ(source.textOrEmpty("APP_DSN"), "Demo O'DSN");

    // Oracle numbers the events from 0, SQL Server's identity from 1.
    const long firstEvent = GetParam() == Dialect::Oracle ? 0 : 1;
    EXPECT_EQ(Count(connection, "Event_Show", " where Event_Id = " + std::to_string(firstEvent)),
              3);
    ResultSet show = connection.query(
        "select Show_Date, Start_Time from Event_Show where Available_Tickets = 100 order by "
        "Show_Date");
    ASSERT_TRUE(show.next());
    EXPECT_EQ(show.textOrEmpty("SHOW_DATE").substr(0, 10), "2002-07-10");
    EXPECT_NE(show.textOrEmpty("start_time").find("20:05:00"), std::string::npos)
        << show.textOrEmpty("start_time");
}

TEST_P(CreatedSchemaTest, TheAccountSeesTheDatabaseNameItsEngineReports) {
    ConfigDatabase db(GetParam(), false);
    Connection connection = db.Connect();
    // Registering an existing schema checks this name: none on Oracle, VarunoPlexim on SQL
    // Server, although both connections work inside a database of their own here.
    EXPECT_EQ(connection.databaseName(), GetParam() == Dialect::Oracle ? "" : "VarunoPlexim");
    EXPECT_EQ(Count(connection, "sms_application"), 0) << "the schema is the account's own";
}

TEST_P(CreatedSchemaTest, DroppingTwiceGivesTheErrorTheSetUpProgramTolerates) {
    ConfigDatabase db(GetParam(), false);
    const std::string second = db.DropTwice();
    if (GetParam() == Dialect::Oracle) {
        EXPECT_NE(second.find("ORA-01918: user '" + db.accountName() + "' does not exist"),
                  std::string::npos)
            << second;
    } else {
        EXPECT_EQ(second,
                  "Cannot drop the database 'VarunoPlexim', because it does not exist in the "
                  "system catalog.");
    }
    Connection gone;
    EXPECT_THROW(gone.open(db.accountConnectionString()), DbError);
}

TEST_P(ConfigSchemaTest, CompiledRowKeysDifferByEngine) {
    ConfigDatabase db(GetParam(), false);
    Connection connection = db.Connect();
    if (db.isSqlServerOrAccess()) {
        connection.execute(
            "insert into SMS_App_DataBase (APP_DB_USERID, App_DSN, "
            "APP_DB_PASSWORD) values (?,?,?)",
            {"u", "dsn", Null{}});
    } else {
        connection.execute("insert into SMS_App_DataBase values (Seq_db_id.nextval, ?, ?, ?)",
                           {"u", "dsn", Null{}});
    }
    const std::string insertApp =
        db.isSqlServerOrAccess()
            ? "insert into SMS_Application (APP_NAME, APP_DB_ID, APP_SYNOPSIS, APP_KEYWORD, "
              "APP_STATUS, COMPILED, ACCESS_MODE) values (?,?,?,?,?,?,?)"
            : "insert into SMS_Application values (Seq_app_id.nextval, ?,?,?,?,?,?,?)";
    connection.execute(insertApp, {"app", std::int64_t{1}, Null{}, "kw", "d", "", std::int64_t{0}});
    // Same name and keyword again: only Oracle's UNIQUE constraints refuse it.
    if (db.dialect() == Dialect::Oracle) {
        EXPECT_THROW(connection.execute(insertApp, {"app", std::int64_t{1}, Null{}, "kw", "d", "",
                                                    std::int64_t{0}}),
                     DbError);
    }
    connection.execute("insert into state_transition values (1,2,1,3)");
    connection.execute("insert into states values (1, 'k', 1, 1, 'msg', NULL, NULL)");
    bool duplicateRefused = false;
    try {
        connection.execute("insert into state_transition values (1,2,1,3)");
    } catch (const DbError& error) {
        duplicateRefused = true;
        if (db.dialect() == Dialect::Oracle) {
            EXPECT_NE(error.text().find("ORA-00001"), std::string::npos) << error.text();
        }
    }
    EXPECT_EQ(duplicateRefused, db.dialect() == Dialect::Oracle);
    // A transition of an application that does not exist breaks the foreign key everywhere.
    EXPECT_THROW(connection.execute("insert into state_transition values (1,2,99,3)"), DbError);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConfigSchemaTest, VPX_ALL_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, CreatedSchemaTest,
                         ::testing::Values(Dialect::Oracle, Dialect::SqlServer), EngineTestName);

}  // namespace
}  // namespace vpx::odbc::test
