// The real statewright under the test run's X display, on an "Oracle" configuration database
// served by a MariaDB server of the test's own: the delete dialog goes on working when that server
// dies and comes back.
#include <gtest/gtest.h>

#include <fstream>

#include "designer_gui_fixture.h"
#include "private_server.h"
#include "schema_statements.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/odbc/connection.h"
#include "vpx/registry.h"
#include "vpx/ui/testing/x_driver.h"

using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;
namespace doc = vpx::document;

namespace {

// Data source name for the "Oracle" configuration database; SetUp writes its odbc.ini section
// before it passes the name to Record with "Oracle".
constexpr const char* OracleDsn = "VPXDeleteOracle";
// Anchored at both ends, so a window whose title has more text around this one does not match.
constexpr const char* Title = "^Delete Uncompiled Applications$";

class DeleteAppsGui : public DesignerGuiTest {
  protected:
    // The order matters: base set-up, skip checks, the private server, the account's database, the
    // ODBC files, the registry account, then schema and rows through that account, and last the
    // documents.
    void SetUp() override {
        DesignerGuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Skips rather than fails when the shared test database is not running.
        if (std::getenv("VPX_TEST_DB_DIR") == nullptr) {
            GTEST_SKIP() << "the test database is not running (scripts/test starts it)";
        }
        // The test owns this server, so Kill and Restart later in the test reach only its
        // connections.
        server_ = std::make_unique<PrivateServer>(VPX_SCRIPTS_DIR);
        ASSERT_TRUE(server_->ok()) << "a server of the test's own";
        // An "Oracle" account works in the database of its own name, as in its own schema.
        ASSERT_TRUE(
            server_->RunAsRoot("CREATE DATABASE " + server_->Export("VPX_TEST_DB_ADMIN_USER")));
        // Appends to the files in the test directory, so sections already in them stay.
        std::ofstream(dir_ / "odbc" / "odbcinst.ini", std::ios::app)
            << "[MariaDB]\nDriver=" << server_->DriverPath("MariaDB") << "\n";
        std::ofstream(dir_ / "odbc" / "odbc.ini", std::ios::app)
            << "\n[" << OracleDsn << "]\n"
            << server_->DataSourceSection(server_->Export("VPX_TEST_DSN_ORACLE"));
        Record(OracleDsn, "Oracle");
        // Writes the account name and password under the designer key in the LocalMachine hive; if
        // any write does not return Ok, set-up stops there.
        for (const auto& [name, value] :
             {std::pair{doc::AccountNameValue, server_->Export("VPX_TEST_DB_ADMIN_USER")},
              std::pair{doc::AccountPasswordValue,
                        server_->Export("VPX_TEST_DB_ADMIN_PASSWORD")}}) {
            ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                                 doc::DesignerRegistryKey, name, value),
                      vpx::registry::Status::Ok);
        }
        // Uses the same connection string the program builds, so the schema and rows land where
        // the dialog will look.
        vpx::odbc::Connection c;
        c.open(doc::ConfigConnectionString());
        for (const std::string& statement : vpx::odbc::test::OracleSchema()) {
            c.execute(statement);
        }
        // Two applications with ids 1 and 2. Each gets a database row, an application row with
        // status 'd' and Compiled 'n', and a document file named after it. First is deleted before
        // the server dies and Second after it comes back.
        for (std::int64_t id : {1, 2}) {
            const std::string name = Name(id);
            c.execute("insert into SMS_App_DataBase (App_Db_Id, App_DSN) values (?, 'appdsn')",
                      {id});
            c.execute(
                "insert into SMS_Application (App_id, App_name, App_Db_Id, App_Synopsis, "
                "App_KeyWord, App_Status, Compiled, Access_Mode) values (?, ?, ?, ?, ?, 'd', "
                "'n', 0)",
                {id, name, id, "About " + name, "kw" + std::to_string(id)});
            // Set before the document is built and written, once for each id.
            doc::CurrentAppName = name;
            doc::CStatewrightDoc document;
            document.m_strSignature = doc::DocumentSignature;
            document.WriteFile(File(id).string());
        }
        // Runs after the loop, so the state set for writing the documents does not reach the
        // program under test.
        doc::ResetAppState();
    }

    // Any id other than 1 gives "Second".
    static std::string Name(std::int64_t id) { return id == 1 ? "First" : "Second"; }
    std::filesystem::path File(std::int64_t id) const { return dir_ / (Name(id) + ".sdg"); }

    // Counts through a fresh connection, so the count does not depend on the program's own
    // connection. Returns -1 when no row or a null count comes back.
    long Applications() const {
        vpx::odbc::Connection c;
        c.open(doc::ConfigConnectionString());
        vpx::odbc::ResultSet rows = c.query("select count(*) from SMS_Application");
        return rows.next() ? static_cast<long>(rows.integer(0).value_or(-1)) : -1;
    }

    // Delete, and Yes to the question; the log's lines before it.
    std::size_t DeleteAndConfirm(const std::string& dialog, const std::string& main) {
        gui::MessageLog log(messageLog_);
        const std::size_t before = log.Lines().size();
        EXPECT_TRUE(Showing(*program_, dialog, Title)) << "the dialog stays for the next Delete";
        gui::Keys(dialog, "alt+d");
        // The question is the first new log line, so the test waits up to 10 seconds for the count
        // to grow.
        EXPECT_TRUE(gui::WaitFor([&] { return log.Lines().size() > before; }, 10s));
        EXPECT_NE(log.Lines().back().find("permanently remove"), std::string::npos);
        EXPECT_TRUE(AnswerMessageBox(*program_, main)) << "Delete asks first";  // Yes
        return before + 1;
    }

    // Chooses the file in the file dialog and answers the notice of the removal.
    void ChooseFileAndConfirmRemoval(const std::filesystem::path& file, const std::string& main,
                                     const std::string& shot) {
        auto open = gui::WaitForWindow(program_->pid(), "^Open$", 10s);
        ASSERT_TRUE(open.has_value()) << "the file dialog asks for the application's document";
        gui::Focus(*open);
        // Selects whatever the name field holds, so the typed path replaces it.
        gui::Keys("ctrl+a");
        gui::Type(file.string());
        gui::Keys("Return");
        gui::MessageLog log(messageLog_);
        // Waits up to 15 seconds for the removal notice; on failure the whole log is printed.
        ASSERT_TRUE(log.WaitForLine("has been successfully removed", 15s).has_value())
            << log.Text();
        gui::Screenshot(shot);
        ASSERT_TRUE(AnswerMessageBox(*program_, main));
        // The notice is closed once a single main window is left.
        ASSERT_TRUE(gui::WaitFor(
            [&] { return gui::Windows(program_->pid(), "^VPX Statewright$").size() == 1; }, 10s));
    }

    // Owned by the fixture, so the server lives as long as the test.
    std::unique_ptr<PrivateServer> server_;
    std::unique_ptr<gui::Program> program_;
};

TEST_F(DeleteAppsGui, DeleteWorksAgainOnceTheDatabaseServerIsBack) {
    // Each test starts its own program.
    program_ = Start();
    auto main = ReadyMainWindow(*program_);
    ASSERT_TRUE(main.has_value());
    gui::Focus(*main);
    gui::Keys("alt+a");
    // The arrow keys walk the Application menu to the Uncompiled item.
    gui::Keys("Down Down Down Right Down Return");  // Application > Delete > Uncompiled
    auto dialog = gui::WaitForWindow(program_->pid(), Title, 10s);
    ASSERT_TRUE(dialog.has_value());

    // A first deletion leaves the shared connection open.
    DeleteAndConfirm(*dialog, *main);
    ChooseFileAndConfirmRemoval(File(1), *main, "delete-app-first-removed");
    // Of the two applications from SetUp, one is left.
    EXPECT_EQ(Applications(), 1);

    // The server dies under that connection: Delete says why instead of nothing.
    server_->Kill();
    gui::MessageLog log(messageLog_);
    // The question's index plus one: the failure must be the line right after it.
    const std::size_t question = DeleteAndConfirm(*dialog, *main);
    ASSERT_TRUE(gui::WaitFor([&] { return log.Lines().size() > question; }, 15s))
        << "the failure is shown: " << log.Text();
    const std::string failure = log.Lines()[question];
    // Comparing rfind at position 0 checks only the prefix: an information box with just OK,
    // titled with the program's name.
    EXPECT_EQ(failure.rfind("VPX Statewright\tinformation\tok\t", 0), 0U) << failure;
    // The line after the question must not be a second question.
    EXPECT_EQ(failure.find("permanently"), std::string::npos) << failure;
    EXPECT_TRUE(gui::Windows(program_->pid(), "^Open$").empty()) << "no file is asked for";
    gui::Screenshot("delete-app-server-gone");
    ASSERT_TRUE(AnswerMessageBox(*program_, *main));

    // Back again: the next Delete connects afresh and removes the application.
    ASSERT_TRUE(server_->Restart()) << "the server comes back on its socket and port";
    DeleteAndConfirm(*dialog, *main);
    ChooseFileAndConfirmRemoval(File(2), *main, "delete-app-after-restart");
    EXPECT_EQ(Applications(), 0);
    // Removing the application also removes its document file.
    EXPECT_FALSE(std::filesystem::exists(File(2)));

    EXPECT_TRUE(CloseWithEscape(*program_, *dialog, Title));
    EXPECT_EQ(ExitFromFileMenu(*program_, *main), 0);
}

}  // namespace
