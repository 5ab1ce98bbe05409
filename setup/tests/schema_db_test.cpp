// Creating, recording and removing the configuration database on "Oracle" and "SQL Server".
#include "db_fixture.h"
#include "vpx/ui/message.h"

namespace vpx::setup::tests {
namespace {

using ui::Answer;
using ui::ScriptedMessages;

// Expected progress texts for count steps of step percent: 100 is shown as itself and other values
// mod 100; for example, step 5 and count 25 give "5%" through "100%", then 105 shows "5%" up to
// 125 showing "25%".
std::vector<std::string> Percentages(int step, int count) {
    std::vector<std::string> shown;
    for (int i = 1; i <= count; ++i) {
        int percent = step * i;
        shown.push_back(std::to_string(percent == 100 ? 100 : percent % 100) + "%");
    }
    return shown;
}

// One run as the view logs it: the open line, each step's text, and then "close".
std::vector<std::string> ProgressRun(const char* open, std::vector<std::string> steps) {
    std::vector<std::string> log{open};
    log.insert(log.end(), steps.begin(), steps.end());
    log.push_back("close");
    return log;
}

using Schema = SchemaDb;

TEST_P(Schema, CreateRecordsTheEngineAndRemoveEmptiesTheRecord) {
    {
        ScriptedMessages messages;
        manager_->OnCreateDatabase();
        EXPECT_EQ(messages.texts(), std::vector<std::string>{msg::CreatedSuccessfully});
    }
    EXPECT_EQ(ReadDatabaseServer(), engineName());
    EXPECT_EQ(ReadUserDsn(), dsn());
    EXPECT_EQ(Tables(), ConfigurationTableNames());
    EXPECT_EQ(view_.clears, 1);
    if (GetParam() == Engine::Oracle) {
        // The open line carries the step size: Oracle runs 25 steps of 5, and SQL Server runs 18
        // steps of 7.
        EXPECT_EQ(view_.progress, ProgressRun("open 104 step 5", Percentages(5, 25)));
    } else {
        EXPECT_EQ(view_.progress, ProgressRun("open 104 step 7", Percentages(7, 18)));
    }
    ASSERT_TRUE(CanLogIn()) << "the account as the settings name it must log in";
    {
        auto account = AsAccount();
        ASSERT_TRUE(account);
        for (const std::string& table : ConfigurationTables()) {
            // A fresh schema holds one row, in App_Reload, and its first four columns read as
            // empty.
            EXPECT_EQ(Count(*account, table), table == "App_Reload" ? 1 : 0) << table;
        }
        auto reload = account->query("select * from app_reload");
        ASSERT_TRUE(reload.next());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(reload.textOrEmpty(i), "") << i;
        }
    }

    // Set before Remove, so that the check after it shows Remove empties the designer record but
    // leaves this server value as written.
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, ServerKey, ReloadValue, "Y"),
              registry::Status::Ok);
    view_.progress.clear();
    {
        // The scripted Ok answers the remove confirmation; without it the removal would not get
        // that answer.
        ScriptedMessages messages({Answer::Ok});
        manager_->OnRemoveDatabase();
        EXPECT_EQ(messages.texts(),
                  (std::vector<std::string>{msg::ConfirmRemove, msg::RemovedSuccessfully}));
    }
    EXPECT_EQ(ReadDatabaseServer().value(), "");
    EXPECT_EQ(ReadUserDsn().value(), "");
    EXPECT_EQ(registry::ReadString(registry::Hive::LocalMachine, ServerKey, ReloadValue), "Y");
    EXPECT_TRUE(Tables().empty());
    EXPECT_FALSE(AccountExists());
    EXPECT_FALSE(CanLogIn());
    if (GetParam() == Engine::Oracle) {
        // Remove runs two steps of 50 on Oracle and three steps of 33 on SQL Server, which ends at
        // "99%".
        EXPECT_EQ(view_.progress, ProgressRun("open 105 step 50", {"50%", "100%"}));
    } else {
        EXPECT_EQ(view_.progress, ProgressRun("open 105 step 33", {"33%", "66%", "99%"}));
    }
}

// Rows that only the Oracle schema refuses, and rows that both refuse.
TEST_P(Schema, KeysAndUniqueConstraintsRefuseWhatTheyShould) {
    ScriptedMessages messages;
    // Create returns 1 on success, and the shown messages are printed if it does not.
    ASSERT_EQ(Create(), 1) << ::testing::PrintToString(messages.texts());
    auto account = AsAccount();
    ASSERT_TRUE(account);
    const bool oracle = GetParam() == Engine::Oracle;
    // Oracle's insert passes the id as a parameter, while SQL Server's names its columns and
    // leaves the id to the table; two inserts make data sources 1 and 2.
    const std::string db = oracle ? "insert into SMS_App_DataBase values (?, 'u', 'dsn', 'p')"
                                  : "insert into SMS_App_DataBase (APP_DB_USERID, App_DSN, "
                                    "APP_DB_PASSWORD) values ('u', 'dsn', 'p')";
    account->execute(db, oracle ? odbc::Params{std::int64_t{1}} : odbc::Params{});
    account->execute(db, oracle ? odbc::Params{std::int64_t{2}} : odbc::Params{});
    // Builds an application row that points at data source 1; the SQL text differs per engine in
    // the same way as the data-source insert.
    auto app = [oracle](int id, const char* name, const char* keyword) {
        std::string values = std::string("'") + name + "', 1, 'syn', '" + keyword + "', 'd', '', 0";
        return oracle ? "insert into SMS_Application values (" + std::to_string(id) + ", " +
                            values + ")"
                      : "insert into SMS_Application (App_name, App_Db_Id, App_Synopsis, "
                        "App_KeyWord, App_Status, Compiled, Access_mode) values (" +
                            values + ")";
    };
    auto user = [oracle](int id, const char* mobile) {
        std::string values = std::string("'Ann', 'Lee', '") + mobile + "'";
        return oracle ? "insert into App_User values (" + std::to_string(id) + ", " + values + ")"
                      : "insert into App_User (App_User_First_Name, App_User_Sur_Name, "
                        "App_User_Mobile_No) values (" +
                            values + ")";
    };
    account->execute(app(1, "first", "one"));
    account->execute(user(1, "0711"));
    struct Case {
        const char* what;
        std::string sql;
        bool oracleRefuses;
        bool sqlServerRefuses;
    } cases[] = {
        {"same application name", app(2, "first", "two"), true, false},
        {"same keyword", app(3, "third", "one"), true, false},
        {"same mobile number", user(2, "0711"), true, false},
        {"unknown data source",
         app(4, "fourth", "four").replace(app(4, "fourth", "four").find(", 1, 'syn'"), 3, ", 9"),
         true, true},
        {"state", "insert into States values (1, 's', 1, 1, 'm', null, null)", false, false},
        {"same state", "insert into States values (1, 's', 1, 1, 'm', null, null)", true, false},
        {"transition", "insert into State_Transition values (1, 2, 1, 3)", false, false},
        {"same transition", "insert into State_Transition values (1, 2, 1, 3)", true, false},
        {"provision", "insert into SMS_Application_App_User values (1, 1, 'y')", false, false},
        {"same provision", "insert into SMS_Application_App_User values (1, 1, 'n')", true, true},
        {"state of no application", "insert into States values (7, 's', 42, 1, 'm', null, null)",
         true, true},
    };
    // Any DbError counts as refused; an accepted row stays, which is what lets the "same state",
    // "same transition" and "same provision" cases hit a duplicate.
    for (const Case& c : cases) {
        bool refused = false;
        try {
            account->execute(c.sql);
        } catch (const odbc::DbError&) {
            refused = true;
        }
        EXPECT_EQ(refused, oracle ? c.oracleRefuses : c.sqlServerRefuses) << c.what;
    }
}

TEST_P(Schema, CreatingTwiceFailsCleanlyAtTheAccountStep) {
    {
        ScriptedMessages messages;
        ASSERT_EQ(Create(), 1) << ::testing::PrintToString(messages.texts());
    }
    view_.progress.clear();
    ScriptedMessages messages;
    // The second creation returns 0 and shows a single message.
    EXPECT_EQ(Create(), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    const std::string& text = messages.shown()[0].text;
    // With an empty prefix, FormatMessage yields the fixed tail that the shown text must end with;
    // the engine's own error must appear before it.
    const std::string suffix = FormatMessage(
        GetParam() == Engine::Oracle ? msg::OracleAccountFailed : msg::SqlServerAccountFailed, "");
    ASSERT_GT(text.size(), suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
    EXPECT_NE(text.find(GetParam() == Engine::Oracle ? "ORA-01920" : "already exists"),
              std::string::npos)
        << text;
    // Nothing reached the schema statements, and the connection is closed after the failure.
    EXPECT_TRUE(view_.progress.empty());
    EXPECT_FALSE(manager_->connection().isOpen());
    // What the first creation made stands untouched.
    EXPECT_TRUE(CanLogIn());
    EXPECT_EQ(Tables(), ConfigurationTableNames());
}

// A database that holds the schema's name before the creation (the account's on "Oracle",
// VarunoPlexim on "SQL Server") is someone else's: the creation is refused at the account step
// with the engine's error, nothing is made or recorded, and neither the failed creation nor a
// later Remove touches that database or its tables.
TEST_P(Schema, ADatabaseThatWasThereBeforeIsNeverTakenOverNorDropped) {
    // Before creation, the administrator makes a database with the schema's name holding a table,
    // kept, with one row of 42.
    const std::string table = "`" + schemaName() + "`.kept";
    Admin().execute("CREATE DATABASE `" + schemaName() + "`", {}, odbc::Rewrite::AsWritten);
    Admin().execute("CREATE TABLE " + table + " (id INT)", {}, odbc::Rewrite::AsWritten);
    Admin().execute("INSERT INTO " + table + " VALUES (42)", {}, odbc::Rewrite::AsWritten);
    // Returns the joined ids, "<no row>", or the error text, so a dropped table or database shows
    // up as something other than "42".
    const auto keptRows = [&]() -> std::string {
        try {
            odbc::Connection admin = Admin();
            auto rows =
                admin.query("SELECT GROUP_CONCAT(id) FROM " + table, {}, odbc::Rewrite::AsWritten);
            return rows.next() ? rows.textOrEmpty(0) : "<no row>";
        } catch (const odbc::DbError& error) {
            return error.text();  // the table, or its database, is gone
        }
    };
    // The demonstration rows are asked for as well, and the creation is still refused before any
    // of them.
    view_.fields.demo = true;
    {
        ScriptedMessages messages;
        manager_->OnCreateDatabase();
        ASSERT_EQ(messages.shown().size(), 1u) << ::testing::PrintToString(messages.texts());
        const std::string& text = messages.shown()[0].text;
        const bool oracle = GetParam() == Engine::Oracle;
        // Oracle's error names the upper-cased account, while SQL Server's names the database.
        const std::string engineError = oracle ? "ORA-01920: user name '" + Upper(account_.name) +
                                                     "' conflicts with another user or role name"
                                               : "Database 'VarunoPlexim' already exists.";
        // rfind with position 0 returns 0 only when the text starts with the engine error.
        EXPECT_EQ(text.rfind(engineError, 0), 0u) << text;
        const std::string suffix =
            FormatMessage(oracle ? msg::OracleAccountFailed : msg::SqlServerAccountFailed, "");
        EXPECT_TRUE(text.ends_with(suffix)) << text;
    }
    EXPECT_TRUE(view_.progress.empty()) << "no schema statement ran";
    EXPECT_EQ(ReadDatabaseServer().value(), "");
    EXPECT_FALSE(AccountExists());
    EXPECT_EQ(Tables(), std::vector<std::string>{"kept"});
    EXPECT_EQ(keptRows(), "42");

    if (GetParam() == Engine::Oracle) {
        // Recorded by hand as if the creation had gone through: Remove finds no account of ours
        // and counts it as removed, leaving the database as it found it.
        ASSERT_EQ(WriteDatabaseRegistry(dsn(), engineName()), registry::Status::Ok);
        ScriptedMessages messages({Answer::Ok});
        manager_->OnRemoveDatabase();
        EXPECT_EQ(messages.texts().back(), msg::RemovedSuccessfully);
        EXPECT_EQ(keptRows(), "42");
    }
}

// Drop returns 1 both times and shows no message; the connection is closed between the calls, so
// the second drop starts without the first one's connection.
TEST_P(Schema, RemovingTwiceSucceedsAndEmptiesTheRecord) {
    {
        ScriptedMessages messages;
        manager_->OnCreateDatabase();
        ASSERT_EQ(ReadDatabaseServer(), engineName()) << ::testing::PrintToString(messages.texts());
    }
    ScriptedMessages messages;
    EXPECT_EQ(Drop(), 1);
    manager_->connection().close();
    EXPECT_EQ(Drop(), 1);
    EXPECT_TRUE(messages.texts().empty()) << ::testing::PrintToString(messages.texts());
    manager_->connection().close();
    // The emptied record is checked only on Oracle.
    if (GetParam() == Engine::Oracle) {
        EXPECT_EQ(ReadDatabaseServer().value(), "");
        EXPECT_EQ(ReadUserDsn().value(), "");
    }
    EXPECT_FALSE(AccountExists());
    EXPECT_TRUE(Tables().empty());
}

TEST_P(Schema, RemoveFinishesAfterTheDatabaseWasAlreadyGone) {
    ScriptedMessages messages;
    manager_->OnCreateDatabase();
    ASSERT_EQ(ReadDatabaseServer(), engineName()) << ::testing::PrintToString(messages.texts());
    // The database is dropped outside the program before Remove runs.
    Admin().execute("DROP DATABASE `" + schemaName() + "`", {}, odbc::Rewrite::AsWritten);
    // Queues the Ok answer for the remove confirmation.
    messages.Push(Answer::Ok);
    manager_->OnRemoveDatabase();
    EXPECT_EQ(messages.texts().back(), msg::RemovedSuccessfully);
    EXPECT_FALSE(AccountExists());
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

TEST_P(Schema, DemonstrationApplicationRows) {
    view_.fields.demo = true;
    ScriptedMessages messages;
    manager_->OnCreateDatabase();
    ASSERT_EQ(messages.texts(), std::vector<std::string>{msg::CreatedSuccessfully});
    auto account = AsAccount();
    ASSERT_TRUE(account);
    struct Expect {
        const char* table;
        long rows;
    } counts[] = {{"Events", 2},           {"Event_Show", 6},      {"Show_Booking", 0},
                  {"SMS_App_DataBase", 1}, {"SMS_Application", 1}, {"App_Reload", 1}};
    for (const Expect& e : counts) {
        EXPECT_EQ(Count(*account, e.table), e.rows) << e.table;
    }
    auto app = account->query("select * from SMS_Application");
    ASSERT_TRUE(app.next());
    EXPECT_EQ(app.textOrEmpty("App_name"), "tickets");
    EXPECT_EQ(app.integer("App_Db_Id"), 1);
    EXPECT_EQ(app.textOrEmpty("App_Synopsis"), "mobile ticketing application");
    EXPECT_EQ(app.textOrEmpty("App_KeyWord"), "ticket");
    EXPECT_EQ(app.textOrEmpty("App_Status"), "d");
    EXPECT_EQ(app.textOrEmpty("Compiled"), "");
    EXPECT_EQ(app.integer("Access_Mode"), 0);
    auto source = account->query("select * from SMS_App_DataBase");
    ASSERT_TRUE(source.next());
    EXPECT_EQ(source.integer("App_Db_Id"), 1);
    EXPECT_EQ(source.textOrEmpty("APP_DB_USERID"), account_.name);
    EXPECT_EQ(source.textOrEmpty("App_DSN"), dsn());
    EXPECT_EQ(source.textOrEmpty("APP_DB_PASSWORD"), account_.password);

    // Event ids start at 0 on Oracle and at 1 on SQL Server; the three shows of the first event
    // have 100 tickets each, and the three of the second have 200.
    const int first = GetParam() == Engine::Oracle ? 0 : 1;
    auto shows =
        account->query("select Event_Id, Available_Tickets from Event_Show order by Event_Show_Id");
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    while (shows.next()) {
        seen.emplace_back(*shows.integer(0), *shows.integer(1));
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {first, 100},     {first, 100},     {first, 100},
        {first + 1, 200}, {first + 1, 200}, {first + 1, 200}};
    EXPECT_EQ(seen, expected);
    auto events = account->query(
        "select Event_Id, Event_Details, Ticket_Price from Events "
        "order by Event_Id");
    ASSERT_TRUE(events.next());
    EXPECT_EQ(events.integer(0), first);
    EXPECT_EQ(events.textOrEmpty(1), "Comedy and Music");
    EXPECT_EQ(events.real(2), 10.0);
    auto times = account->query(
        "select Show_Date, Start_Time, End_Time from Event_Show where "
        "Available_Tickets = 100 order by Event_Show_Id");
    ASSERT_TRUE(times.next());
    // Dates and times are matched as substrings, so any surrounding formatting each engine adds is
    // accepted.
    EXPECT_NE(times.textOrEmpty(0).find("2002-07-10"), std::string::npos) << times.textOrEmpty(0);
    EXPECT_NE(times.textOrEmpty(1).find("20:05"), std::string::npos) << times.textOrEmpty(1);
    EXPECT_NE(times.textOrEmpty(2).find("22:05"), std::string::npos) << times.textOrEmpty(2);
}

TEST_P(Schema, RegisteringAnExistingDatabaseRecordsItWithoutCreating) {
    {
        ScriptedMessages messages;
        ASSERT_EQ(Create(), 1) << ::testing::PrintToString(messages.texts());
    }
    view_.progress.clear();
    // After a real creation, the engine question is answered with this engine and true, so the
    // next Create records the existing database and runs no statement.
    view_.engineAnswers = {EngineChoice{GetParam(), true}};
    ASSERT_TRUE(manager_->Initialise());
    ScriptedMessages messages;
    manager_->OnCreateDatabase();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{msg::CreatedSuccessfully});
    EXPECT_EQ(ReadDatabaseServer(), engineName());
    EXPECT_EQ(ReadUserDsn(), dsn());
    EXPECT_TRUE(view_.progress.empty());
}

TEST_P(Schema, RegisteringRefusesADataSourceOfAnotherKind) {
    // The other engine's data source: on "SQL Server" it names no VarunoPlexim database, and
    // the SQLite file of "Access" reports a database name, which Oracle never does.
    odbc::testing::ScratchAccount scratch;
    // A scratch account is used; the data source then points at the other dialect's source, which
    // must be refused with DsnNotConsistent under the program title, with nothing recorded.
    WriteSetting(AccountNameValue, scratch.name());
    WriteSetting(AccountPasswordValue, scratch.password());
    DbManager manager(view_);
    view_.engineAnswers = {EngineChoice{GetParam(), true}};
    ASSERT_TRUE(manager.Initialise());
    view_.fields.dsn = TestDb::Dsn(GetParam() == Engine::Oracle ? odbc::Dialect::Access
                                                                : odbc::Dialect::SqlServer);
    ScriptedMessages messages;
    manager.OnCreateDatabase();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, DsnNotConsistent);
    EXPECT_EQ(messages.shown()[0].caption, ProgramTitle);
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

TEST_P(Schema, AWrongAdministratorPasswordIsReportedAndNothingIsMade) {
    view_.fields.password = "wrong-password";
    ScriptedMessages messages;
    manager_->OnCreateDatabase();
    ASSERT_EQ(messages.shown().size(), 1u);
    // Oracle's bad login maps to ConnectBadLogin, while SQL Server's message carries the engine's
    // "Login failed" text.
    if (GetParam() == Engine::Oracle) {
        EXPECT_EQ(messages.shown()[0].text, msg::ConnectBadLogin);
    } else {
        EXPECT_NE(messages.shown()[0].text.find("Login failed"), std::string::npos)
            << messages.shown()[0].text;
    }
    EXPECT_EQ(ReadDatabaseServer().value(), "");
    EXPECT_FALSE(AccountExists());
}

TEST_P(Schema, TheDefaultAccountIsOneTheOtherProgramsLogInWith) {
    // Deleting both stored values makes the settings fall back to the default account;
    // RemoveLeftovers then clears any such account left on the server before the new manager
    // creates it.
    accountLock_.emplace("tamberlinroute");  // held until after TearDown's tidying
    registry::Key key;
    ASSERT_EQ(registry::OpenKey(registry::Hive::LocalMachine, DesignerKey, &key),
              registry::Status::Ok);
    registry::DeleteValue(key, AccountNameValue);
    registry::DeleteValue(key, AccountPasswordValue);
    account_ = {"tamberlinroute", "hexrawlob538tqjmfud"};
    RemoveLeftovers();
    DbManager manager(view_);
    manager.SetEngine(GetParam());
    ASSERT_EQ(manager.account().name, account_.name);
    {
        ScriptedMessages messages;
        manager.OnCreateDatabase();
        ASSERT_EQ(messages.texts(), std::vector<std::string>{msg::CreatedSuccessfully});
    }
    // The designer, the Query Box and the server connect with the settings as they are.
    EXPECT_TRUE(CanLogIn());
    ScriptedMessages messages({Answer::Ok});
    manager.OnRemoveDatabase();
    EXPECT_EQ(messages.texts().back(), msg::RemovedSuccessfully);
    EXPECT_FALSE(AccountExists());
}

// Every Schema test runs once per engine, and EngineTestName gives each run its name.
INSTANTIATE_TEST_SUITE_P(Engines, Schema, ::testing::Values(Engine::Oracle, Engine::SqlServer),
                         EngineTestName);

}  // namespace
}  // namespace vpx::setup::tests
