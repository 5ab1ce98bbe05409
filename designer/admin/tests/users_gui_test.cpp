// The real statewright under the test run's X display, on a SQLite configuration database of its
// own: the User menu's Add New User, Provision Applications (with the Compiled Applications
// picker) and Delete Existing Users.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <thread>

#include "designer_gui_fixture.h"
#include "vpx/odbc/connection.h"
#include "vpx/ui/testing/x_driver.h"

using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;

namespace {

class UsersGui : public DesignerGuiTest {
  protected:
    // Runs the User menu's entry `key` and waits for the dialog `title`; nullopt when it does not
    // open.
    static std::optional<std::string> OpenFromUserMenu(gui::Program& program,
                                                       const std::string& main,
                                                       const std::string& key,
                                                       const std::string& title) {
        gui::Focus(main);
        gui::Keys("alt+u");
        gui::Keys(key);
        return gui::WaitForWindow(program.pid(), "^" + title + "$", 10s);
    }

    static long Count(vpx::odbc::Connection& c, const std::string& sql) {
        vpx::odbc::ResultSet rows = c.query(sql);
        return rows.next() ? static_cast<long>(rows.integer(0).value_or(-1)) : -1;
    }

    // The data source row 1 and, on it, an application for each "(name, 1, synopsis, keyword,
    // status, compiled, access mode)".
    static void AddApplications(vpx::odbc::Connection& c,
                                std::initializer_list<const char*> applications) {
        c.execute(
            "insert into SMS_App_DataBase (APP_DB_USERID, App_DSN, APP_DB_PASSWORD) values ('u', "
            "'AppDsn', 'p')");
        for (const char* app : applications) {
            c.execute(std::string("insert into SMS_Application (APP_NAME, APP_DB_ID, "
                                  "APP_SYNOPSIS, APP_KEYWORD, APP_STATUS, COMPILED, "
                                  "ACCESS_MODE) values ") +
                      app);
        }
    }

    // Users, each "(first name, last name, mobile number)", their keys given by the engine.
    static void AddUsers(vpx::odbc::Connection& c, std::initializer_list<const char*> users) {
        for (const char* user : users) {
            c.execute(std::string("insert into APP_USER (App_User_First_Name, "
                                  "App_User_Sur_Name, App_User_Mobile_No) values ") +
                      user);
        }
    }

    // Ann One and Bob Two of one number, 5550 (the "Access" schema lets them), Ann added first:
    // Ann has News, Bob has Bank, each as his default.
    static void AddTwoUsersOfOneNumber(vpx::odbc::Connection& c) {
        AddApplications(c, {"('News', 1, 'Headlines', 'news', 'e', 'y', 0)",
                            "('Bank', 1, 'Balance', 'bank', 'e', 'y', 0)"});
        AddUsers(c, {"('Ann', 'One', '5550')", "('Bob', 'Two', '5550')"});
        c.execute(
            "insert into SMS_APPLICATION_APP_USER select a.APP_ID, u.APP_USER_ID, 'y' from "
            "SMS_Application a, APP_USER u where (a.APP_NAME = 'News' and u.App_User_First_Name = "
            "'Ann') or (a.APP_NAME = 'Bank' and u.App_User_First_Name = 'Bob')");
    }

    // How many rows provision the application `app` to the user of first name `first`.
    static long Provisioned(vpx::odbc::Connection& c, const std::string& first,
                            const std::string& app) {
        return Count(c,
                     "select count(*) from APP_USER u, SMS_APPLICATION_APP_USER p, "
                     "SMS_Application a where u.App_User_First_Name = '" +
                         first +
                         "' and p.APP_USER_ID = u.APP_USER_ID and p.APP_ID = a.APP_ID and "
                         "a.APP_NAME = '" +
                         app + "'");
    }
};

TEST_F(UsersGui, UserMenuAddsAUserAndTheDialogStaysForTheNext) {
    Record();
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";

    auto dialog = OpenFromUserMenu(*program, *main, "a", "Add New User");
    ASSERT_TRUE(dialog.has_value()) << "User > Add New User opens the dialog";
    gui::Focus(*dialog);
    gui::Type("Ann");
    gui::Keys("Tab");
    gui::Type("Lee");
    gui::Keys("Tab");
    gui::Type("44x7973123123");  // the mobile number takes digits only
    gui::Screenshot("add-user-filled");
    gui::Keys("Return");  // "&Add" is the default button

    gui::MessageLog log(messageLog_);
    auto added = log.WaitForLine("added successfully", 15s);
    ASSERT_TRUE(added.has_value()) << log.Text();
    EXPECT_EQ(*added, "VPX Statewright.\tinformation\tok\tUser 'Ann Lee' added successfully.");
    auto box = gui::WaitForWindow(program->pid(), "^VPX Statewright\\.$", 10s);
    ASSERT_TRUE(box.has_value());
    gui::Screenshot("add-user-added");
    gui::Focus(*box);
    gui::Keys("Return");
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^VPX Statewright\\.$", 10s));

    {
        vpx::odbc::Connection c;
        c.open(vpx::document::ConfigConnectionString());
        vpx::odbc::ResultSet rows = c.query(
            "select APP_USER_FIRST_NAME, APP_USER_SUR_NAME, APP_USER_MOBILE_NO from APP_USER");
        ASSERT_TRUE(rows.next()) << "the user's row";
        EXPECT_EQ(rows.textOrEmpty(0), "Ann");
        EXPECT_EQ(rows.textOrEmpty(1), "Lee");
        EXPECT_EQ(rows.textOrEmpty(2), "447973123123");
        EXPECT_FALSE(rows.next()) << "one row";
        vpx::odbc::ResultSet reload = c.query("select users from app_reload");
        ASSERT_TRUE(reload.next());
        EXPECT_EQ(reload.textOrEmpty(0), "edited") << "the server is told users changed";
    }

    // The dialog stays with its edits emptied: the same user typed again is refused as a
    // duplicate under his own name (left-over text would change the name in the message).
    ASSERT_FALSE(gui::Windows(program->pid(), "^Add New User$").empty());
    gui::Screenshot("add-user-cleared");
    gui::Focus(*dialog);
    gui::Type("Ann");
    gui::Keys("Tab");
    gui::Type("Lee");
    gui::Keys("Tab");
    gui::Type("447973123123");
    gui::Keys("Return");
    auto refused = log.WaitForLine("not unique", 15s);
    ASSERT_TRUE(refused.has_value()) << log.Text();
    EXPECT_EQ(*refused,
              "VPX Statewright\tinformation\tok\tCannot add user 'Ann Lee' as User Mobile No is "
              "not unique.");
    ASSERT_TRUE(AnswerMessageBox(*program, *main)) << "the refusal's message box";
    ASSERT_TRUE(gui::WaitFor(
        [&] { return gui::Windows(program->pid(), "^VPX Statewright$").size() == 1; }, 10s));
    EXPECT_TRUE(CloseWithEscape(*program, *dialog, "^Add New User$"));  // Escape: "&Done"

    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
}

TEST_F(UsersGui, GrantThroughThePickerThenDeleteTheUserWithHisProvisioning) {
    Record();
    {
        vpx::odbc::Connection c;
        c.open(vpx::document::ConfigConnectionString());
        AddApplications(c, {"('News', 1, 'Headlines', 'news', 'e', 'y', 0)"});
        c.execute("insert into state_transition values (0, 1, 1, 2)");
        AddUsers(c, {"('Ann', 'Lee', '4401')", "('Bob', 'Stone', '4402')"});
    }
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";

    // The users list shows the last user returned at the top, selected; Grant is after the two
    // lists in the tab order.
    auto provisioning = OpenFromUserMenu(*program, *main, "p", "User Application Provisioning");
    ASSERT_TRUE(provisioning.has_value()) << "User > Provision Applications opens the dialog";
    gui::Focus(*provisioning);
    gui::Keys("Tab Tab space");
    auto picker = gui::WaitForWindow(program->pid(), "^Compiled Applications$", 10s);
    ASSERT_TRUE(picker.has_value()) << "Grant Application opens the picker";
    gui::Screenshot("provisioning-picker");
    gui::Focus(*picker);
    gui::Keys("Tab space");  // OK
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^Compiled Applications$", 10s));
    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    EXPECT_TRUE(gui::WaitFor(
        [&] {
            return Count(c,
                         "select count(*) from SMS_APPLICATION_APP_USER p, APP_USER u where "
                         "p.APP_USER_ID = u.APP_USER_ID and u.APP_USER_MOBILE_NO = '4402' "
                         "and p.APP_DEFAULT = 'y'") == 1;
        },
        10s))
        << "the first application granted to Bob is his default";
    // After the grant (and the pause it makes on Access) the default application's row is
    // drawn in red; nothing else in the dialog is.
    EXPECT_TRUE(gui::WaitFor(
        [&] {
            std::filesystem::path png = gui::Screenshot("provisioning-granted", *provisioning);
            std::string red =
                gui::Shell("convert " + gui::Quote(png.string()) +
                           " -fuzz 15% -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' "
                           "-format '%[fx:mean]' info:");
            return !red.empty() && std::stod(red) > 0;
        },
        15s))
        << "the default application shows in red";
    ASSERT_TRUE(CloseWithEscape(*program, *provisioning, "^User Application Provisioning$"));

    auto remove = OpenFromUserMenu(*program, *main, "d", "Delete Users");
    ASSERT_TRUE(remove.has_value()) << "User > Delete Existing Users opens the dialog";
    gui::Screenshot("delete-users");
    gui::Focus(*remove);
    gui::Keys("Tab space");  // Delete, with the top row selected
    ASSERT_TRUE(AnswerMessageBox(*program, *main)) << "Delete asks first";  // Yes
    EXPECT_TRUE(gui::WaitFor(
        [&] {
            return Count(c, "select count(*) from APP_USER where APP_USER_MOBILE_NO = '4402'") == 0;
        },
        10s))
        << "Bob is deleted";
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 0)
        << "with his provisioning";
    EXPECT_EQ(Count(c, "select count(*) from APP_USER"), 1);
    c.close();
    gui::MessageLog log(messageLog_);
    ASSERT_TRUE(log.WaitForLine("permanently", 5s).has_value()) << log.Text();
    EXPECT_EQ(log.Lines().back(),
              "VPX Statewright\tquestion\tyesno\tThis will permanently remove the user 'Bob "
              "Stone' from Varuno Plexim database. Do you want to proceed?");
    ASSERT_TRUE(CloseWithEscape(*program, *remove, "^Delete Users$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
}

// Ann has News (her default) and Weather; Weather is deleted by another designer while the
// dialog shows it. Make Default on it says so under "Statewright" and leaves News her default.
TEST_F(UsersGui, MakeDefaultOfAnApplicationDeletedSinceTheListWasFilledSaysSoAndKeepsTheDefault) {
    Record();
    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    AddApplications(c, {"('News', 1, 'Headlines', 'news', 'e', 'y', 0)",
                        "('Weather', 1, 'Forecast', 'weather', 'e', 'y', 0)"});
    c.execute("insert into state_transition select 0, 1, APP_ID, 2 from SMS_Application");
    AddUsers(c, {"('Ann', 'Lee', '4401')"});
    c.execute(
        "insert into SMS_APPLICATION_APP_USER select a.APP_ID, u.APP_USER_ID, case a.APP_NAME "
        "when 'News' then 'y' else 'n' end from SMS_Application a, APP_USER u");
    const std::string defaults =
        "select count(*) from SMS_APPLICATION_APP_USER p, SMS_Application a where p.APP_ID = "
        "a.APP_ID and a.APP_NAME = 'News' and p.APP_DEFAULT = 'y'";
    ASSERT_EQ(Count(c, defaults), 1);

    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";
    auto provisioning = OpenFromUserMenu(*program, *main, "p", "User Application Provisioning");
    ASSERT_TRUE(provisioning.has_value()) << "User > Provision Applications opens the dialog";
    // The lists are filled before the dialog shows. Ann is selected; her applications show in
    // the reverse of the order read, Weather at the top, which Home selects (seen only in the
    // screenshot: on News, which stays, or on no row, no message would come).
    gui::Keys(*provisioning, "Tab Home");
    gui::Screenshot("make-default-weather-selected", *provisioning);

    for (const char* sql : {"delete from SMS_APPLICATION_APP_USER where APP_ID = (select APP_ID "
                            "from SMS_Application where APP_NAME = 'Weather')",
                            "delete from state_transition where APP_ID = (select APP_ID from "
                            "SMS_Application where APP_NAME = 'Weather')",
                            "delete from SMS_Application where APP_NAME = 'Weather'"}) {
        c.execute(sql);
    }
    // From the list: Grant, Revoke, then Make Default (enabled with an application selected).
    ASSERT_TRUE(Showing(*program, *provisioning, "^User Application Provisioning$"));
    gui::Keys(*provisioning, "Tab Tab Tab space");

    gui::MessageLog log(messageLog_);
    auto told = log.WaitForLine("no longer provisioned", 10s);
    ASSERT_TRUE(told.has_value()) << log.Text();
    EXPECT_EQ(*told,
              "Statewright\tinformation\tok\tThe selected application is no longer provisioned "
              "for this user. His default application has not been changed.");
    auto box = gui::WaitForWindow(program->pid(), "^Statewright$", 10s);
    ASSERT_TRUE(box.has_value()) << "the message box";
    gui::Screenshot("make-default-no-longer-provisioned");
    gui::Keys(*box, "Return");
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^Statewright$", 10s));

    EXPECT_EQ(Count(c, defaults), 1) << "News stays Ann's default";
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 1);
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER where APP_DEFAULT = 'y'"), 1);
    c.close();
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
    ASSERT_TRUE(CloseWithEscape(*program, *provisioning, "^User Application Provisioning$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
}

// A user whose stored name and number are not UTF-8 (written by a Latin-1 client) and one with a
// 50-character first name: both show whole in Delete Users, and the first is deleted by his
// exact bytes with his provisioning row.
TEST_F(UsersGui, DeleteUsersShowsAndDeletesAUserWhoseTextsAreNotUtf8) {
    Record();
    const std::string first = "\x42\x61\x64\xC3\x28\x78";
    const std::string mobile = "\x34\x34\x37\x39\xFF\x30\x31";
    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    AddApplications(c, {"('News', 1, 'Headlines', 'news', 'e', 'y', 0)"});
    const std::string insert =
        "insert into APP_USER (App_User_First_Name, App_User_Sur_Name, App_User_Mobile_No) "
        "values (?, ?, ?)";
    c.execute(insert, {std::string(50, 'W'), std::string("Lee"), std::string("4401")});
    c.execute(insert, {first, std::string("Bytes"), mobile});
    c.execute(
        "insert into SMS_APPLICATION_APP_USER select 1, APP_USER_ID, 'y' from APP_USER where "
        "APP_USER_MOBILE_NO = ?",
        {mobile});

    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";
    auto remove = OpenFromUserMenu(*program, *main, "d", "Delete Users");
    ASSERT_TRUE(remove.has_value()) << "User > Delete Existing Users opens the dialog";
    std::this_thread::sleep_for(300ms);
    gui::Screenshot("delete-users-latin1-and-long-name", *remove);
    gui::Focus(*remove);
    gui::Keys("Tab space");  // Delete, with the top row (the last user returned) selected
    gui::MessageLog log(messageLog_);
    auto asked = log.WaitForLine("permanently remove", 10s);
    ASSERT_TRUE(asked.has_value()) << log.Text();
    EXPECT_NE(asked->find("the user 'Bad\xC3\x83(x Bytes'"), std::string::npos)
        << "named as the list shows him: " << *asked;
    ASSERT_TRUE(AnswerMessageBox(*program, *main));  // Yes
    EXPECT_TRUE(gui::WaitFor(
        [&] {
            return Count(c, "select count(*) from APP_USER where App_User_Sur_Name = 'Bytes'") == 0;
        },
        10s))
        << "he is deleted";
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 0) << "with his row";
    EXPECT_EQ(Count(c, "select count(*) from APP_USER"), 1);
    c.close();
    gui::Screenshot("delete-users-latin1-deleted", *remove);
    EXPECT_EQ(log.Lines().size(), 1u) << "no failure: " << log.Text();
    ASSERT_TRUE(CloseWithEscape(*program, *remove, "^Delete Users$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
}

// Ann One and Bob Two share the number 5550 (the "Access" schema lets them), each with an
// application of his own. Delete on Bob, the top row, deletes Bob with his row and leaves Ann
// with hers; Delete again, on Ann, now the top row, deletes her.
TEST_F(UsersGui, DeleteUsersDeletesTheChosenOfTwoUsersOfOneNumber) {
    Record();
    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    AddTwoUsersOfOneNumber(c);
    ASSERT_EQ(Provisioned(c, "Ann", "News"), 1);

    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";
    auto remove = OpenFromUserMenu(*program, *main, "d", "Delete Users");
    ASSERT_TRUE(remove.has_value()) << "User > Delete Existing Users opens the dialog";
    gui::Screenshot("delete-users-twins", *remove);
    gui::Focus(*remove);
    gui::Keys("Tab space");  // Delete, with the top row (the last user returned, Bob) selected
    gui::MessageLog log(messageLog_);
    ASSERT_TRUE(log.WaitForLine("'Bob Two'", 10s).has_value())
        << "Bob is asked for: " << log.Text();
    ASSERT_TRUE(AnswerMessageBox(*program, *main));  // Yes
    EXPECT_TRUE(gui::WaitFor(
        [&] {
            return Count(c, "select count(*) from APP_USER where App_User_First_Name = 'Bob'") == 0;
        },
        10s))
        << "Bob is deleted";
    EXPECT_EQ(Provisioned(c, "Ann", "News"), 1) << "Ann stays with her application";
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 1) << "Bob's row went";
    gui::Screenshot("delete-users-twin-deleted", *remove);

    ASSERT_TRUE(Showing(*program, *remove, "^Delete Users$"));
    gui::Focus(*remove);
    gui::Keys("Tab space");  // Delete again, on Ann, now the top row and selected
    ASSERT_TRUE(log.WaitForLine("'Ann One'", 10s).has_value())
        << "Ann is asked for: " << log.Text();
    ASSERT_TRUE(AnswerMessageBox(*program, *main));  // Yes
    EXPECT_TRUE(gui::WaitFor([&] { return Count(c, "select count(*) from APP_USER") == 0; }, 10s))
        << "Ann is deleted";
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 0);
    c.close();
    EXPECT_EQ(log.Lines().size(), 2u) << "the two questions, no failure: " << log.Text();
    ASSERT_TRUE(CloseWithEscape(*program, *remove, "^Delete Users$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
}

// Ann One and Bob Two share the number 5550; Ann, added first, is the first user of that number
// in the database, and Bob, read last, is the provisioning dialog's top row and selected. His
// list shows his Bank, and Revoke on it removes his row alone: Ann keeps her News.
TEST_F(UsersGui, RevokeActsOnTheChosenOfTwoUsersOfOneNumber) {
    Record();
    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    AddTwoUsersOfOneNumber(c);
    ASSERT_EQ(Provisioned(c, "Bob", "Bank"), 1);

    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";
    auto provisioning = OpenFromUserMenu(*program, *main, "p", "User Application Provisioning");
    ASSERT_TRUE(provisioning.has_value()) << "User > Provision Applications opens the dialog";
    // The lists are filled before the dialog shows; Home selects the top (and only) row of Bob's
    // applications.
    gui::Keys(*provisioning, "Tab Home");
    gui::Screenshot("provisioning-twin-application-selected", *provisioning);
    ASSERT_TRUE(Showing(*program, *provisioning, "^User Application Provisioning$"));
    gui::Keys(*provisioning, "Tab Tab space");  // from the list: Grant, then Revoke

    gui::MessageLog log(messageLog_);
    auto asked = log.WaitForLine("want to revoke", 10s);
    ASSERT_TRUE(asked.has_value()) << log.Text();
    ASSERT_EQ(*asked, "VPX Statewright\tquestion\tyesno\tAre you sure you want to revoke 'Bank'.")
        << "Bob's own application is asked for";
    ASSERT_TRUE(AnswerMessageBox(*program, *main));  // Yes
    EXPECT_TRUE(gui::WaitFor([&] { return Provisioned(c, "Bob", "Bank") == 0; }, 10s))
        << "Bob's Bank is revoked";
    EXPECT_EQ(Provisioned(c, "Ann", "News"), 1) << "Ann keeps her application";
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 1);
    c.close();
    gui::Screenshot("provisioning-twin-revoked", *provisioning);
    EXPECT_EQ(log.Lines().size(), 1u) << "the question, no failure: " << log.Text();
    ASSERT_TRUE(CloseWithEscape(*program, *provisioning, "^User Application Provisioning$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
}

// Bob Two (sharing Ann One's number), the provisioning dialog's top row and selected, is deleted
// by another designer while the dialog shows his Bank. Revoke says he changed and keeps the row:
// a second Revoke asks for Bank again and says so again. Grant's picker says so too and closes.
// Nothing is written, and Ann keeps her News.
TEST_F(UsersGui, RevokeAndGrantOnAUserDeletedSinceTheListWasFilledSayHeChanged) {
    Record();
    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    AddTwoUsersOfOneNumber(c);
    c.execute("insert into state_transition select 0, 1, APP_ID, 2 from SMS_Application");

    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";
    auto provisioning = OpenFromUserMenu(*program, *main, "p", "User Application Provisioning");
    ASSERT_TRUE(provisioning.has_value()) << "User > Provision Applications opens the dialog";
    gui::Keys(*provisioning, "Tab Home");  // Bob's Bank, the only row of his list
    c.execute(
        "delete from SMS_APPLICATION_APP_USER where APP_USER_ID in (select APP_USER_ID from "
        "APP_USER where App_User_First_Name = 'Bob')");
    c.execute("delete from APP_USER where App_User_First_Name = 'Bob'");
    const std::string changed =
        "VPX Statewright\tinformation\tok\tThe user 'Bob Two' has been deleted or changed since "
        "the list was filled, so nothing has been done for him. Please open the dialog again to "
        "see the users as they are now.";

    gui::MessageLog log(messageLog_);
    // From the application list: Grant, then Revoke; afterwards from the user list, which has
    // the focus again: the application list, Grant, then Revoke.
    int round = 0;
    for (const char* revoke : {"Tab Tab space", "Tab Tab Tab space"}) {
        SCOPED_TRACE(revoke);
        const std::string shot = "revoke-asked-" + std::to_string(++round);
        const std::size_t before = log.Lines().size();
        ASSERT_TRUE(Showing(*program, *provisioning, "^User Application Provisioning$"));
        gui::Keys(*provisioning, revoke);
        ASSERT_TRUE(gui::WaitFor([&] { return log.Lines().size() == before + 1; }, 10s))
            << "the question: " << log.Text();
        EXPECT_EQ(log.Lines().back(),
                  "VPX Statewright\tquestion\tyesno\tAre you sure you want to revoke 'Bank'.")
            << "his Bank is still listed and selected";
        gui::Screenshot(shot);
        ASSERT_TRUE(AnswerMessageBox(*program, *main));  // Yes
        ASSERT_TRUE(gui::WaitFor([&] { return log.Lines().size() == before + 2; }, 10s))
            << "the answer: " << log.Text();
        EXPECT_EQ(log.Lines().back(), changed);
        ASSERT_TRUE(AnswerMessageBox(*program, *main));  // OK
    }

    ASSERT_TRUE(Showing(*program, *provisioning, "^User Application Provisioning$"));
    gui::Keys(*provisioning, "Tab Tab space");  // from the user list: Grant
    auto picker = gui::WaitForWindow(program->pid(), "^Compiled Applications$", 10s);
    ASSERT_TRUE(picker.has_value()) << "Grant Application opens the picker";
    gui::Keys(*picker, "Tab space");  // OK, with the top application selected
    ASSERT_TRUE(gui::WaitFor([&] { return log.Lines().size() == 5; }, 10s))
        << "the picker's message: " << log.Text();
    EXPECT_EQ(log.Lines().back(), changed);
    ASSERT_TRUE(AnswerMessageBox(*program, *main));  // OK
    EXPECT_TRUE(gui::WaitForNoWindow(program->pid(), "^Compiled Applications$", 10s))
        << "the picker closes";

    EXPECT_EQ(Count(c, "select count(*) from APP_USER"), 1);
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 1) << "nothing granted";
    EXPECT_EQ(Provisioned(c, "Ann", "News"), 1) << "Ann keeps her application";
    c.close();
    ASSERT_TRUE(CloseWithEscape(*program, *provisioning, "^User Application Provisioning$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
}

// With the Grant picker showing News and Bank, another designer deletes both applications. OK
// says that the chosen one has been deleted, grants nothing, and the picker stays open for
// another choice; Escape closes it.
TEST_F(UsersGui, GrantOfAnApplicationDeletedSinceThePickerListedItSaysSoAndThePickerStaysOpen) {
    Record();
    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    AddTwoUsersOfOneNumber(c);
    c.execute("insert into state_transition select 0, 1, APP_ID, 2 from SMS_Application");

    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value()) << "the main frame";
    auto provisioning = OpenFromUserMenu(*program, *main, "p", "User Application Provisioning");
    ASSERT_TRUE(provisioning.has_value()) << "User > Provision Applications opens the dialog";
    gui::Keys(*provisioning, "Tab Tab space");  // from the user list: Grant
    auto picker = gui::WaitForWindow(program->pid(), "^Compiled Applications$", 10s);
    ASSERT_TRUE(picker.has_value()) << "Grant Application opens the picker";
    for (const char* table : {"SMS_APPLICATION_APP_USER", "state_transition", "SMS_Application"}) {
        c.execute(std::string("delete from ") + table);
    }

    gui::MessageLog log(messageLog_);
    gui::Keys(*picker, "Tab space");  // OK, with the top application selected
    ASSERT_TRUE(gui::WaitFor([&] { return log.Lines().size() == 1; }, 10s))
        << "the picker's message: " << log.Text();
    const std::string said = log.Lines().back();
    const std::string head = "VPX Statewright\tinformation\tok\tThe application '";
    const std::string tail =
        "' has been deleted since the list was filled, so it has not been granted. Please open "
        "the dialog again to see the applications as they are now.";
    EXPECT_TRUE(said == head + "News" + tail || said == head + "Bank" + tail) << said;
    ASSERT_TRUE(AnswerMessageBox(*program, *main));  // OK
    gui::Screenshot("grant-application-gone", *picker);
    EXPECT_TRUE(Showing(*program, *picker, "^Compiled Applications$")) << "the picker stays open";
    EXPECT_EQ(Count(c, "select count(*) from SMS_APPLICATION_APP_USER"), 0) << "nothing granted";
    c.close();
    ASSERT_TRUE(CloseWithEscape(*program, *picker, "^Compiled Applications$"));
    ASSERT_TRUE(CloseWithEscape(*program, *provisioning, "^User Application Provisioning$"));
    EXPECT_EQ(ExitFromFileMenu(*program, *main), 0);
}

}  // namespace
