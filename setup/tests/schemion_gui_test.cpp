// Drives the real schemion program under the X display in DISPLAY as a person would: mnemonic
// keys, typing, Return and Escape. Checks the data source, the registry and the database it
// leaves, and saves a screenshot of each dialog in the build's artifacts folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"
#include "vpx/registry.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/setup/rules.h"
#include "vpx/setup/texts.h"
#include "vpx/ui/testing/x_driver.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vpx::odbc::testing::TestDb;
using vpx::ui::testing::Keys;
using vpx::ui::testing::ReadFile;
using vpx::ui::testing::Type;
using vpx::ui::testing::WaitFor;

namespace vpx::setup {
namespace {

std::string Bytes(const char* key, const char* name) {
    auto value = registry::ReadValue(registry::Hive::LocalMachine, key, name);
    return value.found() ? std::string(value->data.begin(), value->data.end()) : "<missing>";
}

std::string Upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Padded(const std::string& text, size_t size) {
    std::string out = text;
    out.resize(size, '\0');
    return out;
}

class SchemionGui : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need an X display";
        if (!TestDb::Available()) {
            GTEST_SKIP() << "the test database is not running (scripts/start-test-db)";
        }
        fs::create_directories(odbc());
        for (const char* file : {"odbcinst.ini", "odbc.ini"}) {
            fs::copy_file(fs::path(std::getenv("ODBCSYSINI")) / file, odbc() / file);
        }
    }

    // The program ends first, so that nothing of it holds what tidy_ takes away.
    void TearDown() override {
        program_.reset();
        if (tidy_) {
            tidy_();
        }
    }

    fs::path odbc() const { return root_ / "odbc"; }
    fs::path messageLog() const { return root_ / "messages.log"; }

    void Start() {
        program_ = std::make_unique<vpx::ui::testing::Program>(vpx::ui::testing::Launch{
            .program = SCHEMION_PROGRAM,
            .env = {{vpx::ui::testing::MessageLogVariable, messageLog().string()},
                    {"ODBCSYSINI", odbc().string()},
                    {"NO_AT_BRIDGE", "1"}}});
    }

    // The program's visible window with exactly this title.
    std::string Window(const std::string& title) const {
        const auto ids = vpx::ui::testing::Windows(program_->pid(), "^" + title + "$");
        return ids.empty() ? "" : ids.front();
    }

    std::string WaitWindow(const std::string& title) {
        std::string id;
        EXPECT_TRUE(WaitFor([&] { return !(id = Window(title)).empty(); })) << "no " << title;
        std::this_thread::sleep_for(300ms);  // let it paint
        return id;
    }

    void Screenshot(const std::string& window, const std::string& name) {
        const fs::path png = vpx::ui::testing::Screenshot(name, window);
        EXPECT_TRUE(fs::exists(png)) << png;
    }

    // Waits until the program has shown a message with this text; returns its log line.
    std::string WaitMessage(const std::string& text) {
        vpx::ui::testing::MessageLog log(messageLog());
        const std::optional<std::string> line = log.WaitForLine(text, 15s);
        EXPECT_TRUE(line.has_value()) << "no message: " << text << "\nshown:\n" << log.Text();
        return line.value_or("");
    }

    // Answers the message box on top with Return (its default button).
    void AnswerMessage(const std::string& screenshot = {}, const std::string& title = Caption) {
        std::string box = WaitWindow(title);
        if (!screenshot.empty()) {
            Screenshot(box, screenshot);
        }
        Keys(box, "Return");
        WaitFor([&] { return Window(title).empty(); }, 5s);
    }

    // The account that Schemion creates, as its settings name it.
    static void WriteAccountSettings(const std::string& name, const std::string& password) {
        ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerKey, AccountNameValue,
                                        name),
                  registry::Status::Ok);
        ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerKey,
                                        AccountPasswordValue, password),
                  registry::Status::Ok);
    }

    int WaitForExit() {
        const std::optional<int> status = program_->WaitForExit(15s);
        EXPECT_TRUE(status.has_value()) << "schemion did not end";
        return status.value_or(-1);
    }

    vpx::registry::testing::TempDir temp_{"schemion-gui-"};
    const fs::path root_ = temp_.path();
    vpx::registry::testing::ScopedRegistryFolder registry_;
    std::unique_ptr<vpx::ui::testing::Program> program_;
    std::function<void()> tidy_;  // what a test made on the server, taken away even on failure
};

TEST_F(SchemionGui, AccessChosenAtStartUpRegistersTheServerFile) {
    const fs::path dataFile = root_ / "VPX $erver" / "data.mdb";
    fs::create_directories(dataFile.parent_path());
    odbc::CreateAccessDatabase(dataFile.string());
    Start();

    std::string engine = WaitWindow(EngineDialogCaption);
    Screenshot(engine, "schemion_engine_dialog");
    Keys(engine, "alt+a alt+o");
    std::string dir = WaitWindow("Select VPX Install Directory");
    // A path typed without Browse is not taken.
    Type(dir, dataFile.string());
    Keys(dir, "alt+o");
    EXPECT_EQ(WaitMessage(msg::SelectDataMdb),
              std::string("Schemion\tnone\tok\t") + msg::SelectDataMdb);
    AnswerMessage("schemion_select_data_mdb_message", ProgramTitle);
    Keys(dir, "alt+b");
    std::string open = WaitWindow("Open");
    Type(open, dataFile.string());
    Screenshot(open, "schemion_file_dialog");
    Keys(open, "Return");
    ASSERT_TRUE(WaitFor([&] { return Window("Open").empty(); }));
    Screenshot(dir, "schemion_install_dir_dialog");
    Keys(dir, "alt+o");
    EXPECT_EQ(WaitMessage(msg::GeneratedSuccessfully),
              std::string("VPX Schemion\tnone\tok\t") + msg::GeneratedSuccessfully);
    AnswerMessage("schemion_generated_message");

    // The engine dialog again; Access now opens the main dialog on the data source.
    engine = WaitWindow(EngineDialogCaption);
    Keys(engine, "alt+a alt+o");
    std::string main = WaitWindow("Varuno Plexim Database Management");
    Screenshot(main, "schemion_main_dialog_access");

    const std::string ini = ReadFile(odbc() / "odbc.ini");
    EXPECT_NE(ini.find("[VPXConfigAccessDb]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("DBQ=" + dataFile.string() + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("UID=tamberlinroute\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("PWD"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("hexrawlob538tqjmfud"), std::string::npos) << ini;
    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), Padded("VPXConfigAccessDb", 100));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue), Padded("Access", 20));
    for (const char* name : {ReloadValue, AppKeywordValue, UsersValue}) {
        EXPECT_EQ(Bytes(ServerKey, name), "") << name;
    }

    Keys(main, "alt+a");
    std::string about = WaitWindow("About Schemion");
    Screenshot(about, "schemion_about_box");
    Keys(about, "Return");
    ASSERT_TRUE(WaitFor([&] { return Window("About Schemion").empty(); }));

    Keys(main, "Escape");
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(SchemionGui, CreatesAndRemovesTheSchemaOnSqlServer) {
    odbc::testing::ServerLock lock("VarunoPlexim");
    const std::string account = odbc::testing::UniqueName("gui");
    const std::string password = "pw" + odbc::testing::UniqueName("p");
    ASSERT_NO_FATAL_FAILURE(WriteAccountSettings(account, password));
    const std::string dsn = TestDb::Dsn(odbc::Dialect::SqlServer);
    auto canLogIn = [&] {
        try {
            odbc::Connection connection;
            connection.open(odbc::MakeConnectionString(dsn, account, password));
            connection.query("select * from sms_application").close();
            return true;
        } catch (const odbc::DbError&) {
            return false;
        }
    };
    Start();

    std::string engine = WaitWindow(EngineDialogCaption);
    Keys(engine, "alt+s");
    Screenshot(engine, "schemion_engine_dialog_sql_server");
    Keys(engine, "alt+o");
    std::string main = WaitWindow("Varuno Plexim Database Management");
    auto enterLogin = [&] {
        Type(main, dsn);
        Keys(main, "Tab");
        Type(main, TestDb::AdminUser());
        Keys(main, "Tab");
        Type(main, TestDb::AdminPassword());
    };
    enterLogin();
    Keys(main, "alt+i");
    Screenshot(main, "schemion_main_dialog_sql_server");
    Keys(main, "alt+c");
    // The progress display stands only while the statements run: catch it when it can be.
    std::string progress;
    WaitFor([&] { return !(progress = Window(GeneratingCaption)).empty(); }, 3s);
    if (!progress.empty()) {
        // It may already be gone again: the picture is taken when it can be, not required.
        vpx::ui::testing::Screenshot("schemion_progress_dialog", progress);
    }
    WaitMessage(msg::CreatedSuccessfully);
    AnswerMessage("schemion_created_message");

    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), Padded(dsn, 100));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue), Padded("SQL Server", 20));
    EXPECT_TRUE(canLogIn()) << "the account as the settings name it must log in";

    // The fields were cleared and the focus left in the password edit.
    Keys(main, "shift+Tab shift+Tab");
    enterLogin();
    Keys(main, "alt+r");
    EXPECT_NE(WaitMessage(msg::ConfirmRemove).find("VPX Schemion\terror\tokcancel\t"),
              std::string::npos);
    AnswerMessage("schemion_remove_confirm_message");
    WaitMessage(msg::RemovedSuccessfully);
    AnswerMessage("schemion_removed_message");

    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), Padded("", 100));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue), Padded("", 20));
    EXPECT_FALSE(canLogIn());
    odbc::Connection admin;
    admin.open(TestDb::AdminConnectionString(odbc::Dialect::SqlServer));
    auto rows = admin.query(
        "SELECT COUNT(*) FROM information_schema.schemata WHERE "
        "LOWER(schema_name) = 'varunoplexim'",
        {}, odbc::Rewrite::AsWritten);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(0), 0);

    Screenshot(main, "schemion_main_dialog_after_remove");
    Keys(main, "Escape");
    EXPECT_EQ(WaitForExit(), 0);
}

// A database named like the new account is someone else's on "Oracle": Create is refused with the
// engine's name conflict, makes no account, runs no schema statement, records nothing and leaves
// that database, its table and its row as they were.
TEST_F(SchemionGui, OracleCreateRefusesADatabaseNamedLikeTheAccount) {
    const std::string account = odbc::testing::UniqueName("gui");
    const std::string password = "pw" + odbc::testing::UniqueName("p");
    ASSERT_NO_FATAL_FAILURE(WriteAccountSettings(account, password));
    const std::string upper = Upper(account);  // as Schemion names the account it creates
    const std::string table = "`" + account + "`.kept";
    auto admin = [] {
        odbc::Connection connection;
        connection.open(TestDb::AdminConnectionString(odbc::Dialect::SqlServer));
        return connection;
    };
    auto scalar = [&](const std::string& sql, const odbc::Params& params = {}) -> std::string {
        try {
            odbc::Connection connection = admin();
            auto rows = connection.query(sql, params, odbc::Rewrite::AsWritten);
            return rows.next() ? rows.textOrEmpty(0) : "<no row>";
        } catch (const odbc::DbError& error) {
            return error.text();
        }
    };
    tidy_ = [admin, account, upper] {
        for (const std::string& sql : {"DROP USER IF EXISTS '" + account + "'@'%'",
                                       "DROP USER IF EXISTS '" + upper + "'@'%'",
                                       "DROP DATABASE IF EXISTS `" + account + "`"}) {
            try {
                admin().execute(sql, {}, odbc::Rewrite::AsWritten);
            } catch (const odbc::DbError& error) {
                ADD_FAILURE() << sql << ": " << error.text();
            }
        }
    };
    {
        odbc::Connection connection = admin();
        for (const std::string& sql :
             {"CREATE DATABASE `" + account + "`", "CREATE TABLE " + table + " (id INT)",
              "INSERT INTO " + table + " VALUES (42)"}) {
            connection.execute(sql, {}, odbc::Rewrite::AsWritten);
        }
    }
    const std::string dsn = TestDb::Dsn(odbc::Dialect::Oracle);
    Start();

    std::string engine = WaitWindow(EngineDialogCaption);
    Keys(engine, "alt+o");  // "Oracle8x" is checked from the start
    std::string main = WaitWindow("Varuno Plexim Database Management");
    Type(main, dsn);
    Keys(main, "Tab");
    Type(main, TestDb::AdminUser());
    Keys(main, "Tab");
    Type(main, TestDb::AdminPassword());
    Keys(main, "alt+i");
    Keys(main, "alt+c");

    const std::string conflict =
        "ORA-01920: user name '" + upper + "' conflicts with another user or role name";
    std::string shown = FormatMessage(msg::OracleAccountFailed, conflict);
    for (std::size_t at = 0; (at = shown.find('\n', at)) != std::string::npos; at += 2) {
        shown.replace(at, 1, "\\n");
    }
    EXPECT_EQ(WaitMessage(conflict), std::string("VPX Schemion\twarning\tok\t") + shown);
    AnswerMessage("schemion_oracle_account_conflict_message");
    EXPECT_EQ(vpx::ui::testing::MessageLog(messageLog()).Lines().size(), 1u)
        << vpx::ui::testing::ReadFile(messageLog());

    // Nothing was recorded before, and nothing is now.
    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), "<missing>");
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue), "<missing>");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM mysql.user WHERE LOWER(User) = ?", {account}), "0");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(LOWER(table_name)) FROM information_schema.tables "
                     "WHERE table_schema = ?",
                     {account}),
              "kept")
        << "no schema statement ran";
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id) FROM " + table), "42");

    Keys(main, "Escape");
    EXPECT_EQ(WaitForExit(), 0);
}

// A registry store that cannot be read is said at once, before any engine is asked for, and the
// program ends with a failure status, so that whoever started it does not go on as if nothing
// were recorded.
TEST_F(SchemionGui, ADamagedRegistryStoreIsShownAndEndsTheProgramWithAFailure) {
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerKey, UserDsnValue, "x"),
              registry::Status::Ok);
    const fs::path hive = vpx::registry::testing::LocalMachineFile(registry_.path());
    const std::string garbage = vpx::registry::testing::DamageHive(hive);
    Start();
    WaitMessage(vpx::registry::testing::DamagedReport(hive));
    AnswerMessage("schemion_damaged_store");
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_TRUE(Window(EngineDialogCaption).empty());
    EXPECT_EQ(vpx::registry::testing::FileBytes(hive), garbage);
}

TEST_F(SchemionGui, CancellingTheEngineDialogEndsTheProgram) {
    Start();
    std::string engine = WaitWindow(EngineDialogCaption);
    Keys(engine, "Escape");
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_FALSE(fs::exists(messageLog()));
}

}  // namespace
}  // namespace vpx::setup
