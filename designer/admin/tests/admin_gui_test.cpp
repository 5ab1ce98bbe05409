// The real statewright under the test run's X display: the enable/disable and access-mode dialogs
// opened from the Application menu and committed with OK.
#include <gtest/gtest.h>

#include "designer_gui_fixture.h"
#include "vpx/odbc/connection.h"
#include "vpx/ui/testing/x_driver.h"

using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;

namespace {

// Anchored at both ends so that only the dialog's exact title matches.
constexpr const char* AccessModeTitle = "^Manage Access Mode of Compiled Applications$";

class AdminDialogsGui : public DesignerGuiTest {
  protected:
    // When the base skips the run, no rows are added and nothing is recorded.
    void SetUp() override {
        DesignerGuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Record();
        // Quiz's query uses an identity variable and News's query does not. Both start disabled
        // and registered.
        AddDisabledApp(1, "Quiz", "select * from t where name = '&&FirstName&&'");
        AddDisabledApp(2, "News");
    }

    // Inserts one application: its database row (which reuses the application id as App_Db_Id),
    // the application row (disabled, compiled, mode 0), one transition and one state carrying the
    // query.
    void AddDisabledApp(std::int64_t id, const std::string& name,
                        const std::string& query = "select 1") {
        vpx::odbc::Connection c;
        c.open(vpx::document::ConfigConnectionString());
        c.execute("insert into SMS_App_DataBase (App_Db_Id, App_DSN) values (?, ?)",
                  {id, std::string("appdsn")});
        c.execute(
            "insert into SMS_Application (App_id, App_name, App_Db_Id, App_Synopsis, "
            "App_KeyWord, App_Status, Compiled, Access_Mode) values (?, ?, ?, ?, ?, 'd', 'y', 0)",
            {id, name, id, "About " + name, name + "kw"});
        c.execute(
            "insert into State_Transition (Current_State_ID, User_Input, App_id, Next_State_ID) "
            "values (0, 1, ?, 1)",
            {id});
        c.execute(
            "insert into States (State_ID, State_Name, App_id, Contents_Type, Message, Query, "
            "Result_Format) values (1, 'find', ?, 0, 'more', ?, '%1')",
            {id, query});
    }

    // Joins the first column of each row with ";", with null read as empty. For example, two rows
    // of 'd' give "d;d;" and one null row gives ";".
    std::string Query(const std::string& sql) const {
        vpx::odbc::Connection c;
        c.open(vpx::document::ConfigConnectionString());
        vpx::odbc::ResultSet rows = c.query(sql);
        std::string out;
        while (rows.next()) {
            out += rows.textOrEmpty(0) + ";";
        }
        return out;
    }
};

TEST_F(AdminDialogsGui, EnableOneApplicationFromTheApplicationMenu) {
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main window";

    gui::Focus(*main);
    // Alt+A opens the Application menu and E picks the enable/disable entry.
    gui::Keys("alt+a");
    gui::Keys("e");
    auto dialog =
        gui::WaitForWindow(program->pid(), "^Enable or Disable Compiled Applications$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "Application > Enable/Disable Applications opens it";
    gui::Screenshot("admin-enable-disable-opened");

    // The top row of the disabled list, then "Enable -->", the next control in Tab order.
    gui::Click(*dialog, 45, 70);
    gui::Keys(*dialog, "Tab space");
    // Passes if no DSN Error window appears within one second of the move.
    EXPECT_TRUE(
        gui::WaitFor([&] { return gui::Windows(program->pid(), "^DSN Error$").empty(); }, 1s));
    gui::Screenshot("admin-enable-disable-moved");
    EXPECT_EQ(Query("select App_Status from SMS_Application order by App_id"), "d;d;")
        << "nothing is committed before OK";

    // The OK button is located from the window size, so the click does not depend on a fixed
    // dialog size.
    const std::optional<gui::Geometry> size = gui::WindowGeometry(*dialog);
    ASSERT_TRUE(size.has_value());
    const int width = size->width;
    const int height = size->height;
    gui::Click(*dialog, width / 2 - 46, height - 27);  // OK, left of Cancel under the lists
    EXPECT_TRUE(
        gui::WaitForNoWindow(program->pid(), "^Enable or Disable Compiled Applications$", 10s))
        << "OK ends the dialog";
    // Only News moved, which shows the top row of the disabled list is the last row the statement
    // returned.
    EXPECT_EQ(Query("select App_name from SMS_Application where App_Status = 'e'"), "News;")
        << "the top row of the disabled list (the statement's last row) is enabled";
    EXPECT_EQ(Query("select Reload from App_Reload"), "true;") << "the server is told";
    // An empty log means the whole run showed no message box.
    EXPECT_EQ(gui::MessageLog(dir_ / "messages.log").Text(), "");

    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0) << "Exit ends the program";
}

TEST_F(AdminDialogsGui, AllRegisteredToAnonymousRefusesIdentityVariables) {
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main window";

    gui::Focus(*main);
    gui::Keys("alt+a");
    // S picks the access-mode entry on the Application menu.
    gui::Keys("s");
    auto dialog = gui::WaitForWindow(program->pid(), AccessModeTitle, 10s);
    ASSERT_TRUE(dialog.has_value()) << "Application > Switch Application Access Mode opens it";
    gui::Screenshot("admin-access-mode-opened");

    // Into the blank part of the registered list, then back to "<<-- Anonymous User Mode", the
    // control before it in Tab order.
    const std::optional<gui::Geometry> size = gui::WindowGeometry(*dialog);
    ASSERT_TRUE(size.has_value());
    const int width = size->width;
    const int height = size->height;
    // A click in the empty part of the registered list puts the focus there without selecting a
    // row.
    gui::Click(*dialog, width - 100, height - 100);
    gui::Keys(*dialog, "shift+Tab space");
    gui::MessageLog log(dir_ / "messages.log");
    auto refusal = log.WaitForLine("identity variables", 10s);
    ASSERT_TRUE(refusal.has_value()) << "Quiz's query uses an identity variable";
    EXPECT_NE(refusal->find("application(s) \"Quiz\" contain(s)"), std::string::npos) << *refusal;
    // The message box carries the main window's caption.
    const std::string box = MessageBoxOf(*program, *main);
    ASSERT_FALSE(box.empty()) << "the refusal's message box";
    gui::Screenshot("admin-access-mode-refusal");
    gui::Focus(box);
    gui::Keys("Return");
    // Waits until at most one window has that caption, meaning the box has closed and only the
    // main window remains.
    ASSERT_TRUE(gui::WaitFor(
        [&] { return gui::Windows(program->pid(), "^VPX Statewright$").size() <= 1; }, 10s));

    ASSERT_TRUE(Showing(*program, *dialog, AccessModeTitle));
    gui::Click(*dialog, width / 2 - 46, height - 27);  // OK
    EXPECT_TRUE(gui::WaitForNoWindow(program->pid(), AccessModeTitle, 10s));
    // Quiz (id 1) stays at 0, registered, and News (id 2) is at 1, anonymous.
    EXPECT_EQ(Query("select Access_Mode from SMS_Application order by App_id"), "0;1;")
        << "News became anonymous, Quiz stayed registered";
    EXPECT_EQ(Query("select Access_Mode from App_Reload"), ";")
        << "disabled applications do not mark the reload row";

    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0) << "Exit ends the program";
}

TEST_F(AdminDialogsGui, FailedBatchCommitIsShownAndTheDesignerGoesOn) {
    {
        vpx::odbc::Connection c;
        c.open(vpx::document::ConfigConnectionString());
        // Without its transition row, Quiz is not listed, so News is the only application the
        // dialog can move.
        c.execute("delete from State_Transition where App_id = 1");  // Quiz is not listed
        c.execute("update SMS_Application set App_Status = 'e' where App_id = 2");
        c.execute("update App_Reload set Access_Mode = 'none'");
    }
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main window";
    gui::Focus(*main);
    gui::Keys("alt+a");
    gui::Keys("s");
    auto dialog = gui::WaitForWindow(program->pid(), AccessModeTitle, 10s);
    ASSERT_TRUE(dialog.has_value());
    const std::optional<gui::Geometry> size = gui::WindowGeometry(*dialog);
    ASSERT_TRUE(size.has_value());
    const int width = size->width;
    const int height = size->height;

    // The one enabled "all" button is the control before the registered list in Tab order:
    // News goes to anonymous and back, each move two counted statements, until the reload mark
    // of the eighth move brings the batch question.
    gui::MessageLog log(dir_ / "messages.log");
    // Eight round trips between the lists, each by the same click and Shift+Tab keystroke.
    for (int move = 1; move <= 8; ++move) {
        gui::Click(*dialog, width - 100, height - 100);
        gui::Keys(*dialog, "shift+Tab space");
    }
    ASSERT_TRUE(log.WaitForLine("Maximum database operation limit", 10s).has_value()) << log.Text();
    // Another program reading the database file (as the server does, in a transaction begun by
    // statement) holds it: the commit the user asks for cannot be made.
    vpx::odbc::Connection reader;
    reader.open(vpx::document::ConfigConnectionString());
    // The raw "begin" is sent unchanged (AsWritten). Together with the read that follows, it holds
    // the database, so the dialog's commit cannot be made.
    reader.execute("begin", {}, vpx::odbc::Rewrite::AsWritten);
    // A separate reader can still read while the reader transaction is open.
    EXPECT_EQ(Query("select count(*) from SMS_Application"), "2;");
    {
        vpx::odbc::ResultSet rows = reader.query("select count(*) from SMS_Application");
        rows.next();
    }
    // Return answers the batch question and starts the commit that must fail.
    gui::Keys("Return");
    auto error = log.WaitForLine("DSN Error", 30s);
    ASSERT_TRUE(error.has_value()) << log.Text();
    // Ending the reader's transaction lets later statements, including the final checks, reach the
    // database.
    reader.execute("rollback", {}, vpx::odbc::Rewrite::AsWritten);
    reader.close();
    gui::Screenshot("admin-access-mode-commit-failed");
    EXPECT_TRUE(program->Running()) << "the error did not end the designer";
    // Closes the error box so the dialog can be used again.
    gui::Keys("Return");

    ASSERT_TRUE(Showing(*program, *dialog, AccessModeTitle));
    gui::Click(*dialog, width / 2 - 46, height - 27);  // OK
    EXPECT_TRUE(gui::WaitForNoWindow(program->pid(), AccessModeTitle, 10s));
    EXPECT_EQ(Query("select Access_Mode from SMS_Application where App_id = 2"), "0;")
        << "the session's moves were rolled back";
    // The mark keeps its starting value 'none' because the failed commit rolled back the reload
    // write too.
    EXPECT_EQ(Query("select Access_Mode from App_Reload"), "none;");

    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0) << "Exit ends the program";
}

}  // namespace
