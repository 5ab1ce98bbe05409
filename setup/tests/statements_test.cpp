/*
 * Pins the fixed SQL scripts that build the schema for Oracle and SQL Server and fill the
 * demonstration data. The tests check counts, chosen positions and exact text, so reordering or
 * editing any statement must be matched here. Advancing the progress bar is a per-statement flag,
 * so its count fixes how many steps the bar takes. `rfind(prefix, 0) == 0` is used throughout as a
 * starts-with test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vpx/setup/demo_statements.h"
#include "vpx/setup/schema_statements.h"

using namespace vpx::setup;

namespace {

// Passes the member pointer straight to count_if, which invokes it on each statement and counts
// those whose advance flag is true.
int Advances(const std::vector<SchemaStatement>& statements) {
    return static_cast<int>(std::ranges::count_if(statements, &SchemaStatement::advance));
}

}  // namespace

// Checks each list's length, how many statements advance the bar, and the text at fixed positions.
// The index statements and a few others run without advancing the bar.
TEST(SchemaStatements, RunInTheirOrderWithTheBarAdvancedAfterTheMarkedOnes) {
    const auto& oracle = OracleSchemaStatements();
    // Asserted rather than expected, so a wrong length stops the test before the indexing below
    // reads past the end.
    ASSERT_EQ(oracle.size(), 31u);
    // 24 of the 31 Oracle statements advance the bar, so 7 run without moving it.
    EXPECT_EQ(Advances(oracle), 24);
    EXPECT_EQ(oracle[0].sql.rfind("create table App_User (", 0), 0u);
    EXPECT_EQ(oracle[11].sql, "ALTER TABLE sms_out ADD (PRIMARY KEY (message_id))");
    EXPECT_EQ(oracle[24].sql,
              " Create  sequence Seq_db_id start with 1 increment by 1 minvalue 1 nocycle nocache");
    EXPECT_FALSE(oracle[26].advance);
    EXPECT_EQ(oracle[29].sql, OracleStoredColumnsIndex);
    EXPECT_FALSE(oracle[29].advance);
    EXPECT_EQ(oracle.back().sql, "insert into app_reload values ('','','','')");

    const auto& sqlServer = SqlServerSchemaStatements();
    ASSERT_EQ(sqlServer.size(), 26u);
    // On SQL Server, 17 of 26 advance the bar; the three indexes at 22 to 24 are among the 9 that
    // do not.
    EXPECT_EQ(Advances(sqlServer), 17);
    EXPECT_EQ(sqlServer[0].sql.rfind("create table SMS_App_DataBase (", 0), 0u);
    EXPECT_EQ(sqlServer[13].sql, "ALTER TABLE sms_out ADD PRIMARY KEY (message_id)");
    EXPECT_EQ(sqlServer[22].sql, SqlServerStoredColumnsIndex);
    EXPECT_FALSE(sqlServer[22].advance);
    EXPECT_EQ(sqlServer[23].sql, SqlServerStatesIndex);
    EXPECT_EQ(sqlServer[24].sql, SqlServerStateTransitionIndex);
    EXPECT_FALSE(sqlServer[23].advance || sqlServer[24].advance);
    EXPECT_EQ(sqlServer.back().sql, "insert into app_reload values ('','','','')");
}

// Each configuration table must have exactly one creating statement per engine. A missing or
// duplicated create shows up as a count other than 1, reported with the table name.
TEST(SchemaStatements, EveryTableIsCreatedOnceOnEachEngine) {
    for (const auto* statements : {&OracleSchemaStatements(), &SqlServerSchemaStatements()}) {
        for (const std::string& table : ConfigurationTables()) {
            // The match is on this exact lower-case spelling and single spacing, so a create
            // written otherwise would not be counted.
            std::string create = "create table " + table + " (";
            int found = static_cast<int>(std::ranges::count_if(
                *statements, [&](const auto& s) { return s.sql.rfind(create, 0) == 0; }));
            EXPECT_EQ(found, 1) << table;
        }
    }
}

// Runs for Oracle and SQL Server only. Both engines must insert 2 events, 6 shows, 1 application
// row, and exactly 1 statement flagged to bind the data source.
TEST(DemoStatements, HoldTheTwoEventsTheirSixShowsAndTheApplication) {
    for (Engine engine : {Engine::Oracle, Engine::SqlServer}) {
        const auto& statements = DemoStatements(engine);
        auto count = [&](const char* prefix) {
            return std::ranges::count_if(
                statements, [&](const auto& s) { return s.sql.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(count("insert into Events "), 2);
        EXPECT_EQ(count("insert into Event_Show "), 6);
        EXPECT_EQ(std::ranges::count_if(statements, &DemoStatement::bindsDataSource), 1);
        EXPECT_EQ(count("insert into sms_application "), 1);
    }
    // Oracle links each show to its event through sequences: nextval gives the show a new id and
    // currval reuses the event id just drawn, so shows must follow their event in the list.
    EXPECT_EQ(DemoStatements(Engine::Oracle)[7].sql,
              "insert into Event_Show values (seq_event_show_id.nextval, seq_event_id.currval, "
              "to_date('07/10/2002', 'mm/dd/yyyy'), to_date('8:05 PM', 'HH:MI AM'), "
              "to_date('10:05 PM', 'HH:MI AM'),100)");
    // SQL Server names the columns and gives EVENT_ID 1 as a literal, so this show belongs to the
    // first event inserted.
    EXPECT_EQ(DemoStatements(Engine::SqlServer)[5].sql,
              "insert into Event_Show (EVENT_ID, SHOW_DATE, START_TIME, END_TIME, "
              "AVAILABLE_TICKETS) values (1,'07/10/2002','8:05 PM','10:05 PM',100)");
}
