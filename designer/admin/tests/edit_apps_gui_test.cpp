// The real statewright under the test run's X display, on a SQLite configuration database of its
// own: Application > Edit > Uncompiled Applications, editing one application's keyword.
#include <gtest/gtest.h>

#include <cstdlib>

#include "designer_gui_fixture.h"
#include "vpx/odbc/connection.h"
#include "vpx/ui/testing/x_driver.h"

using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;

namespace {

// Each test gets its own designer process and SQLite configuration database.
class EditAppsGui : public DesignerGuiTest {
  protected:
    // The "<no row>" marker makes a missing row show up differently from an empty value in a
    // failed comparison.
    static std::string Text(vpx::odbc::Connection& c, const std::string& sql) {
        vpx::odbc::ResultSet rows = c.query(sql);
        return rows.next() ? rows.textOrEmpty(0) : "<no row>";
    }
};

TEST_F(EditAppsGui, KeywordTypedInCapitalsIsStoredInLowerCaseAndSignalled) {
    Record();
    {
        // The block ends this connection's scope before the designer starts.
        vpx::odbc::Connection c;
        c.open(vpx::document::ConfigConnectionString());
        c.execute(
            "insert into SMS_App_DataBase (APP_DB_USERID, App_DSN, APP_DB_PASSWORD) values "
            "('u', ?, 'p')",
            {std::string(Dsn)});
        // APP_DB_ID 1 refers to the database row inserted just above. COMPILED 'n' makes News the
        // only application in the uncompiled list that the test edits.
        c.execute(
            "insert into SMS_Application (APP_NAME, APP_DB_ID, APP_SYNOPSIS, APP_KEYWORD, "
            "APP_STATUS, COMPILED, ACCESS_MODE) values ('News', 1, 'Headlines', 'news', 'e', "
            "'n', 0)");
    }
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";

    gui::Focus(*main);
    // alt+a opens the Application menu and "d" picks Edit. "u" then picks Uncompiled Applications
    // in the submenu.
    gui::Keys("alt+a");
    gui::Keys("d");
    gui::Keys("Right");  // into the submenu
    gui::Keys("u");
    auto list = gui::WaitForWindow(program->pid(), "^Edit Uncompiled Applications$", 10s);
    gui::Screenshot("edit-uncompiled-menu");
    // The screenshot is taken before the assertion, so the screen is captured even when the window
    // never appears.
    ASSERT_TRUE(list.has_value()) << "Application > Edit > Uncompiled Applications: "
                                  << gui::MessageLog(messageLog_).Text();
    gui::Screenshot("edit-uncompiled-list");
    gui::Focus(*list);
    gui::Keys("Tab space");  // "&Edit" with the first row selected
    auto details = gui::WaitForWindow(program->pid(), "^Edit Application Details$", 10s);
    ASSERT_TRUE(details.has_value()) << "Edit opens the details of the selected application";
    gui::Focus(*details);
    // Tab reaches the keyword field, and ctrl+a selects "news" so that typing replaces it.
    gui::Keys("Tab ctrl+a");
    gui::Type("Rain");
    gui::Screenshot("edit-details-keyword");
    gui::Keys("Return");  // OK
    // The details window closing shows that OK was accepted. On failure, the message log explains
    // why it stayed open.
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^Edit Application Details$", 15s))
        << gui::MessageLog(messageLog_).Text();

    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    EXPECT_EQ(Text(c, "select APP_KEYWORD from SMS_Application"), "rain")
        << "the keyword edit takes letters in lower case";
    EXPECT_EQ(Text(c, "select APP_SYNOPSIS from SMS_Application"), "Headlines");
    // The app_reload row records that a keyword changed. Its reload flag stays empty.
    EXPECT_EQ(Text(c, "select appkeyword from app_reload"), "changed");
    EXPECT_EQ(Text(c, "select reload from app_reload"), "");
    c.close();

    ASSERT_FALSE(gui::Windows(program->pid(), "^Edit Uncompiled Applications$").empty())
        << "the list stays, refilled";
    gui::Screenshot("edit-uncompiled-refilled");
    ASSERT_TRUE(CloseWithEscape(*program, *list, "^Edit Uncompiled Applications$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
    EXPECT_EQ(gui::MessageLog(messageLog_).Text(), "") << "no message on the way";
}

}  // namespace
