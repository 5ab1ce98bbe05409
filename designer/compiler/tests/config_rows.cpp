#include "config_rows.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "vpx/registry.h"

namespace vpx::compiler::testing {

void ConfigRowsTest::AddApp(const TestApp& app) {
    odbc::Connection db = Connect();
    // One id fills App_Db_Id and App_id, so the application row refers to the database row written
    // just below.
    const std::int64_t id = app.id;
    db.execute(
        "insert into SMS_App_DataBase (App_Db_Id, APP_DB_USERID, App_DSN, APP_DB_PASSWORD) "
        "values (?, ?, ?, ?)",
        {id, std::string("appuser"), std::string("appdsn"), std::string("secret")});
    // With nullSynopsis the synopsis is SQL NULL; otherwise it is "about " plus the name, e.g.
    // "about On".
    odbc::Param synopsis =
        app.nullSynopsis ? odbc::Param(odbc::Null{}) : odbc::Param("about " + app.name);
    // Status goes in as a one-character string and compiled as "y" or "n"; accessMode is widened
    // to 64 bits like the ids.
    db.execute(
        "insert into SMS_Application (App_id, App_name, App_Db_Id, App_Synopsis, App_KeyWord, "
        "App_Status, Compiled, Access_Mode) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {id, app.name, id, synopsis, app.keyword, std::string(1, app.status),
         std::string(app.compiled ? "y" : "n"), std::int64_t{app.accessMode}});
    // An uncompiled application gets no state rows, so Count on States, State_Transition or
    // Stored_Columns gives 0 for it.
    if (!app.compiled) {
        return;
    }
    // State 0 is the menu; the transition below leads on input 1 to state 1, which runs app.query
    // with result format "%1".
    db.execute(
        "insert into States (State_ID, State_Name, App_id, Contents_Type, Message, Query, "
        "Result_Format) values (?, ?, ?, ?, ?, ?, ?)",
        {std::int64_t{0}, std::string("menu"), id, std::int64_t{1}, std::string("Hello"),
         odbc::Null{}, odbc::Null{}});
    db.execute(
        "insert into States (State_ID, State_Name, App_id, Contents_Type, Message, Query, "
        "Result_Format) values (?, ?, ?, ?, ?, ?, ?)",
        {std::int64_t{1}, std::string("find"), id, std::int64_t{0}, std::string("more"), app.query,
         std::string("%1")});
    db.execute(
        "insert into State_Transition (Current_State_ID, User_Input, App_id, Next_State_ID) "
        "values (?, ?, ?, ?)",
        {std::int64_t{0}, std::int64_t{1}, id, std::int64_t{1}});
    db.execute(
        "insert into Stored_Columns (App_Id, State_Id, Col_Index, Unique_Id, Send_To_User) "
        "values (?, ?, ?, ?, ?)",
        {id, std::int64_t{1}, std::int64_t{0}, std::string("col"), std::string("y")});
}

// The table name is joined into the SQL text, not bound, so it must be a plain table name; a NULL
// count gives -1.
long ConfigRowsTest::Count(const std::string& table, int appId) const {
    odbc::Connection db = Connect();
    odbc::ResultSet rows =
        db.query("select count(*) from " + table + " where App_id = ?", {std::int64_t{appId}});
    // count(*) returns exactly one row, so the result of next is not checked.
    rows.next();
    return static_cast<long>(rows.integer(0).value_or(-1));
}

std::string ConfigRowsTest::Status(const std::string& appName) const {
    odbc::Connection db = Connect();
    odbc::ResultSet rows =
        db.query("select App_Status from SMS_Application where App_name = ?", {appName});
    return rows.next() ? rows.textOrEmpty(0) : "<none>";
}

long ConfigRowsTest::AccessMode(const std::string& appName) const {
    odbc::Connection db = Connect();
    odbc::ResultSet rows =
        db.query("select Access_Mode from SMS_Application where App_name = ?", {appName});
    // -1 stands both for a missing row and for a NULL Access_Mode.
    return rows.next() ? static_cast<long>(rows.integer(0).value_or(-1)) : -1;
}

std::string ConfigRowsTest::FlagsById(const std::string& column,
                                      std::initializer_list<int> appIds) const {
    odbc::Connection db = Connect();
    std::string out;
    // One query per id in the list's order: e.g. ids {1, 9} where only 1 exists with Compiled "y"
    // give "y?".
    for (int id : appIds) {
        odbc::ResultSet rows = db.query("select " + column + " from SMS_Application where App_id = ?",
                                        {std::int64_t{id}});
        // An empty value adds nothing, so the result can be shorter than the number of ids.
        out += rows.next() ? rows.textOrEmpty(0).substr(0, 1) : "?";
    }
    return out;
}

std::string ConfigRowsTest::Reload(const std::string& column) const {
    odbc::Connection db = Connect();
    // No filter: only the first row of App_Reload is read.
    odbc::ResultSet rows = db.query("select " + column + " from App_Reload");
    return rows.next() ? rows.textOrEmpty(0) : "<no row>";
}

void ConfigRowsTest::UseDataSourceWithTimeout(std::chrono::milliseconds timeout) const {
    // The odbc.ini used is the one in the folder named by ODBCSYSINI, so the test run must set it.
    const char* folder = std::getenv("ODBCSYSINI");
    ASSERT_NE(folder, nullptr) << "the test's ODBC folder";
    const std::string ini = std::string(folder) + "/odbc.ini";
    const std::string dsn = document::GetConfigDsn();
    // The timeout is in the name, e.g. data source "cfg" with 500 ms gives "cfg_timeout_500", so
    // each timeout gets its own section.
    const std::string name = dsn + "_timeout_" + std::to_string(timeout.count());
    // The section is appended only when absent, so repeated calls reuse it instead of adding
    // duplicates.
    if (odbc::testing::OdbcIniSection(ini, name).empty()) {
        std::istringstream lines(odbc::testing::OdbcIniSection(ini, dsn));
        ASSERT_FALSE(lines.str().empty()) << "no data source " << dsn << " in " << ini;
        std::ostringstream section;
        section << "\n[" << name << "]\n";
        for (std::string line; std::getline(lines, line);) {
            // The original's Timeout line is dropped so the one written below is the section's
            // only Timeout.
            if (!line.starts_with("Timeout=")) {
                section << line << "\n";
            }
        }
        section << "Timeout=" << timeout.count() << "\n";
        // The temporary stream is flushed and closed at the end of this statement, before the
        // registry names the new section.
        std::ofstream(ini, std::ios::app) << section.str();
    }
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                    document::UserDsnValue, name),
              registry::Status::Ok);
}

namespace {

// Whether the engine's status report shows a transaction of another connection than
// `holderId` waiting for a row lock on a table of `database`.
bool ReportShowsWaiterIn(const std::string& report, const std::string& database,
                         const std::string& holderId) {
    // The report quotes names as the reader's sql_mode does.
    const std::string backQuoted = " of table `" + database + "`.";
    const std::string ansiQuoted = " of table \"" + database + "\".";
    // The trailing comma keeps holder id 12 from matching a block of thread id 123.
    const std::string holder = "thread id " + holderId + ",";
    // Each block runs from a "---TRANSACTION " header to just before the next one; the last block
    // runs to the end of the report.
    for (std::size_t at = report.find("---TRANSACTION "); at != std::string::npos;) {
        const std::size_t next = report.find("---TRANSACTION ", at + 1);
        // With no next header the length is npos, which takes the rest of the report.
        const std::string block = report.substr(at, next == std::string::npos ? next : next - at);
        const bool inDatabase = block.find(backQuoted) != std::string::npos ||
                                block.find(ansiQuoted) != std::string::npos;
        // A block counts only when it touches the database, waits for a lock and is not the
        // holder's own transaction.
        if (inDatabase && block.find("\nLOCK WAIT ") != std::string::npos &&
            block.find(holder) == std::string::npos) {
            return true;
        }
        at = next;
    }
    return false;
}

}  // namespace

// Read from the engine's status report, which it writes afresh for each reader: the
// information_schema views of transactions are renewed only once nobody has read them for
// 100 ms, so beside another test that polls them they can stay stale for as long as both poll.
bool ConfigRowsTest::SeeWaitingFor(odbc::Connection& holder) const {
    // The holder's connection id and current database pick out whose locks are held and in which
    // database.
    odbc::ResultSet self =
        holder.query("select connection_id(), database()", {}, odbc::Rewrite::AsWritten);
    self.next();
    const std::string holderId = self.textOrEmpty(0);
    const std::string database = self.textOrEmpty(1);
    // The administrator sees every connection's transactions.
    odbc::Connection admin;
    admin.open(odbc::testing::TestDb::AdminConnectionString(odbc::Dialect::SqlServer));
    // 150 polls 100 ms apart bound the wait at about 15 seconds plus query time.
    for (int poll = 0; poll < 150; ++poll) {
        odbc::ResultSet rows = admin.query("SHOW ENGINE INNODB STATUS", {}, odbc::Rewrite::AsWritten);
        // The report text is the third column of the single returned row.
        if (rows.next() && ReportShowsWaiterIn(rows.textOrEmpty(2), database, holderId)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace vpx::compiler::testing
