// The real statewright under the test run's X display, against a SQLite configuration database
// of its own: start-up, a new application through both dialogs, save, reopen, the registry of
// rows it leaves, the second instance and the missing configuration database.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "designer_gui_fixture.h"
#include "vpx/app/recent_files.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/odbc/connection.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry.h"
#include "vpx/ui/testing/x_driver.h"

using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;

namespace {

// Runs the built designer as a child process and drives it with keys and window lookups. Window
// titles are regular expressions.
class StatewrightGui : public DesignerGuiTest {
  protected:
    // Waits for the main frame and for the splash to close.
    std::string MainWindow(gui::Program& program, const std::string& title) {
        // Waits up to 20 s for the frame and then 10 s for the splash to go; returns an empty
        // string when no frame came, so callers assert it is non-empty.
        auto window = gui::WaitForWindow(program.pid(), title, 20s);
        EXPECT_TRUE(window.has_value()) << "no window '" << title << "'";
        EXPECT_TRUE(gui::WaitForNoWindow(program.pid(), "^Statewright splash$", 10s))
            << "the splash window stays";
        return window.value_or("");
    }

    // Each line is tab-separated: caption, icon, buttons, text, as the expected lines below show.
    std::vector<std::string> MessageLog() const { return gui::MessageLog(messageLog_).Lines(); }

    // File menu, then Exit by its key; a clean exit must return 0.
    void Exit(gui::Program& program, const std::string& window) {
        gui::Focus(window);
        gui::Keys("alt+f");
        gui::Keys("x");
        EXPECT_EQ(program.WaitForExit(10s), 0) << "Exit ends the program";
    }
};

// Answers the message box the program shows with its caption, then waits for the program to end.
void AnswerMessageAndExpectExit(gui::Program& program) {
    // Return answers the box's default button; only the program's ending is checked, not its code.
    auto box = gui::WaitForWindow(program.pid(), "^VPX Statewright$", 15s);
    ASSERT_TRUE(box.has_value()) << "the program shows its message";
    gui::Focus(*box);
    gui::Keys("Return");
    EXPECT_TRUE(program.WaitForExit(10s).has_value()) << "the program ends after its message";
}

TEST_F(StatewrightGui, NewApplicationThroughBothDialogsSavedAndReopened) {
    Record();
    const std::filesystem::path file = dir_ / "Bank Demo.sdg";
    {
        auto program = Start();
        std::string main = MainWindow(*program, "^VPX Statewright$");
        ASSERT_FALSE(main.empty());
        gui::Screenshot("statewright-no-document");

        gui::Focus(main);
        // New first asks for the data source, user and password, in that tab order.
        gui::Keys("ctrl+n");
        auto dbDialog = gui::WaitForWindow(program->pid(), "^Application Database Details$", 10s);
        ASSERT_TRUE(dbDialog.has_value()) << "New opens the database details first";
        gui::Focus(*dbDialog);
        gui::Type(Dsn);
        gui::Keys("Tab");
        gui::Type("appuser");
        gui::Keys("Tab");
        gui::Type("s3cret");
        gui::Keys("Return");

        auto details = gui::WaitForWindow(program->pid(), "^Application Details$", 10s);
        ASSERT_TRUE(details.has_value()) << "then the application details";
        gui::Focus(*details);
        gui::Type("Bank Demo");
        gui::Keys("Tab");
        gui::Type("BANK");  // the keyword edit types lower case
        gui::Keys("Tab");
        gui::Type("Balance by SMS");
        gui::Keys("Tab space Tab Return");  // anonymous mode on, then OK

        auto titled = gui::WaitForWindow(program->pid(), "^VPX Statewright - Bank Demo$", 10s);
        ASSERT_TRUE(titled.has_value()) << "the frame carries the new application's name";
        {
            // Queried while the designer runs and before saving: the table must still be empty.
            // The inner block closes this connection.
            vpx::odbc::Connection c;
            c.open(vpx::document::ConfigConnectionString());
            EXPECT_FALSE(c.query("select * from SMS_Application").next())
                << "a new application is registered only when first saved";
        }

        gui::Focus(main);
        gui::Keys("ctrl+s");
        // The helper asserts inside, so its fatal failures stop this test here.
        ASSERT_NO_FATAL_FAILURE(AnswerSaveAs(*program, file));
        gui::Screenshot("statewright-document");
        Exit(*program, main);
    }

    // Read after the program has exited, when the recent-file list has been written.
    EXPECT_EQ(vpx::registry::ReadString(vpx::registry::Hive::CurrentUser,
                                        vpx::app::RecentFileListKey(), "File1"),
              file.string())
        << "the saved file heads the recent-file list";

    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    vpx::odbc::ResultSet app = c.query(
        "select APP_NAME, APP_KEYWORD, APP_SYNOPSIS, APP_STATUS, ACCESS_MODE, APP_DB_ID from "
        "SMS_Application");
    ASSERT_TRUE(app.next()) << "the save registered the application";
    EXPECT_EQ(app.textOrEmpty("APP_NAME"), "Bank Demo");
    EXPECT_EQ(app.textOrEmpty("APP_KEYWORD"), "bank");
    EXPECT_EQ(app.textOrEmpty("APP_SYNOPSIS"), "Balance by SMS");
    // ACCESS_MODE "1" matches the anonymous mode switched on in the details dialog.
    EXPECT_EQ(app.textOrEmpty("APP_STATUS"), "d");
    EXPECT_EQ(app.textOrEmpty("ACCESS_MODE"), "1");
    // The id links the application row to its data-source row in the query below.
    const std::string dbId = app.textOrEmpty("APP_DB_ID");
    // A second row would mean the save registered the application twice.
    EXPECT_FALSE(app.next()) << "one application row";
    vpx::odbc::ResultSet db = c.query(
        "select APP_DB_USERID, App_DSN, APP_DB_PASSWORD from SMS_App_DataBase where App_Db_Id = " +
        dbId);
    ASSERT_TRUE(db.next()) << "the application row names its data-source row";
    EXPECT_EQ(db.textOrEmpty("App_DSN"), Dsn);
    EXPECT_EQ(db.textOrEmpty("APP_DB_USERID"), "appuser");
    EXPECT_EQ(db.textOrEmpty("APP_DB_PASSWORD"), "s3cret");
    // Closed while the designer reopens the file, then opened again on the same object below.
    c.close();

    {
        // The title pattern has no end anchor; the prefix check below prints the full title on
        // failure.
        auto program = Start({file.string()});
        std::string main = MainWindow(*program, "^VPX Statewright - Bank Demo");
        ASSERT_FALSE(main.empty()) << "the saved file opens from the command line";
        EXPECT_EQ(gui::WindowName(main).rfind("VPX Statewright - Bank Demo", 0), 0u)
            << gui::WindowName(main);
        gui::Screenshot("statewright-reopened");
        Exit(*program, main);
    }
    c.open(vpx::document::ConfigConnectionString());
    vpx::odbc::ResultSet count = c.query("select count(*) as N from SMS_Application");
    ASSERT_TRUE(count.next());
    // Reopening a registered application must leave the count at one.
    EXPECT_EQ(count.textOrEmpty("N"), "1") << "opening a registered application adds no row";
    // front() is only built on failure, when the log is not empty.
    EXPECT_TRUE(MessageLog().empty()) << MessageLog().front();
}

TEST_F(StatewrightGui, ExitAsksBeforeDroppingUnsavedWorkOfAnUnregisteredFile) {
    Record();
    const std::filesystem::path file = dir_ / "Orphan.sdg";
    {
        // A document of an application this configuration database does not know.
        vpx::document::CurrentAppName = "Orphan";
        // An empty document of the application named just above is written, and the global state
        // is reset so the designer started below reads only the file.
        vpx::document::CStatewrightDoc doc;
        doc.WriteFile(file.string());
        vpx::document::ResetAppState();
    }
    auto program = Start({file.string()});
    // An unregistered application sends the designer straight to the database details, so this
    // dialog is the first thing awaited.
    auto dbDialog = gui::WaitForWindow(program->pid(), "^Application Database Details$", 20s);
    ASSERT_TRUE(dbDialog.has_value()) << "an unregistered application is defined anew";
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^Statewright splash$", 10s));
    gui::Focus(*dbDialog);
    gui::Type(Dsn);
    gui::Keys("Tab");
    gui::Type("orphanuser");
    // No password is typed; Return accepts the dialog with it empty.
    gui::Keys("Return");
    auto details = gui::WaitForWindow(program->pid(), "^Application Details$", 10s);
    ASSERT_TRUE(details.has_value());
    gui::Focus(*details);
    gui::Type("orphan");  // the name is given; the keyword edit has the focus
    gui::Keys("Return");
    auto main = gui::WaitForWindow(program->pid(), "^VPX Statewright - Orphan$", 10s);
    ASSERT_TRUE(main.has_value()) << "the frame carries the file's application name";

    // Exit with the unsaved (unregistered) document: the question comes; Cancel keeps it open.
    gui::Focus(*main);
    // Exit through the File menu while the document is unsaved.
    gui::Keys("alt+f");
    gui::Keys("x");
    auto question = gui::WaitForWindow(program->pid(), "^VPX Statewright$", 10s);
    ASSERT_TRUE(question.has_value()) << "Exit asks before dropping unsaved work";
    gui::Focus(*question);
    // Escape cancels the question; the designer must still be running a second later.
    gui::Keys("Escape");
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^VPX Statewright$", 10s));
    EXPECT_FALSE(program->WaitForExit(1s).has_value()) << "Cancel keeps the designer running";
    ASSERT_FALSE(MessageLog().empty());
    // The question uses the warning icon with Yes, No and Cancel, and names the file.
    EXPECT_EQ(MessageLog().back(),
              "VPX Statewright\twarning\tyesnocancel\tSave changes to Orphan.sdg?");

    // Exit again and save: the application is registered on the way out.
    gui::Focus(*main);
    gui::Keys("alt+f");
    gui::Keys("x");
    question = gui::WaitForWindow(program->pid(), "^VPX Statewright$", 10s);
    ASSERT_TRUE(question.has_value());
    gui::Focus(*question);
    // Return takes the default Yes, so the document is saved and registered before the exit.
    gui::Keys("Return");  // Yes
    EXPECT_EQ(program->WaitForExit(10s), 0);

    vpx::odbc::Connection c;
    c.open(vpx::document::ConfigConnectionString());
    vpx::odbc::ResultSet app = c.query("select APP_NAME, APP_KEYWORD from SMS_Application");
    ASSERT_TRUE(app.next()) << "saving on exit registered the application";
    EXPECT_EQ(app.textOrEmpty("APP_NAME"), "Orphan");
    // The keyword is stored in lower case.
    EXPECT_EQ(app.textOrEmpty("APP_KEYWORD"), "orphan");
}

TEST_F(StatewrightGui, SecondInstanceWaitsThenRefusesAndTheFirstGoesOn) {
    Record();
    // The first designer holds the instance lock, so the second must show its one message and end.
    auto first = Start();
    std::string main = MainWindow(*first, "^VPX Statewright$");
    ASSERT_FALSE(main.empty());

    auto second = Start();
    AnswerMessageAndExpectExit(*second);
    ASSERT_EQ(MessageLog().size(), 1u);
    EXPECT_EQ(MessageLog()[0],
              "VPX Statewright\tnone\tok\tAn instance of Statewright is already running.Unable to "
              "run another instance.");
    // Checked after the second has ended: the first keeps running.
    EXPECT_TRUE(first->Running()) << "the first designer is not affected";
    Exit(*first, main);
}

TEST_F(StatewrightGui, WithoutConfigurationDatabaseItSendsTheUserToSchemion) {
    auto program = Start();
    // With no configuration database the only message is the information box sending the user to
    // Schemion.
    AnswerMessageAndExpectExit(*program);
    ASSERT_EQ(MessageLog().size(), 1u);
    EXPECT_EQ(MessageLog()[0],
              "VPX Statewright\tinformation\tok\tUnable to locate VPX database connection "
              "details. Please run VPX Schemion.");
}

}  // namespace

namespace {

TEST_F(StatewrightGui, TwoMessageBoxesPlacedOneMovedLinkedAndSaved) {
    Record();
    // The box and link servers are registered and Popup is set to "false" before the designer
    // starts; the link tool's hint is off.
    ASSERT_EQ(vpx::ole::RegisterServer(MESSAGE_BOX_MODULE), vpx::ole::HrOk);
    ASSERT_EQ(vpx::ole::RegisterServer(LINK_MODULE), vpx::ole::HrOk);
    ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                         vpx::document::DesignerRegistryKey, "Popup", "false"),
              vpx::registry::Status::Ok);
    const std::filesystem::path file = dir_ / "Boxes.sdg";
    auto program = Start();
    std::string main = MainWindow(*program, "^VPX Statewright$");
    ASSERT_FALSE(main.empty());
    // The screenshot is taken before the assert so that a failure leaves a picture.
    const bool created = NewApplication(*program, main, Dsn, "Boxes").has_value();
    if (!created) {
        gui::Screenshot("diagram-new-application-failed");
    }
    ASSERT_TRUE(created) << "a new application through both dialogs";

    // Two clicks with the Message Box tool, each placing a 100 x 100 box centred on the click.
    for (int x : {250, 500}) {
        // Focus and the Tools menu are chosen again on each pass, since the tool returns to
        // selection after a box is placed.
        gui::Focus(main);
        gui::Keys("alt+t");
        gui::Keys("m");
        gui::Click(main, x, 250);
    }
    gui::Screenshot("diagram-two-boxes");
    // The tool is back to selection: a drag on the second box moves it.
    gui::Drag(main, 500, 250, 560, 330);
    gui::Screenshot("diagram-box-moved");

    // A link from the first box to the moved one ("&Link States"; its hint is switched off).
    gui::Focus(main);
    gui::Keys("alt+t");
    gui::Keys("l");
    // Drawn from the first box's centre to the moved box's centre.
    gui::Drag(main, 250, 250, 560, 330);
    gui::Screenshot("diagram-linked");

    gui::Focus(main);
    gui::Keys("ctrl+s");
    ASSERT_NO_FATAL_FAILURE(AnswerSaveAs(*program, file));
    Exit(*program, main);

    vpx::document::CStatewrightDoc doc;
    // The saved file is read back in the test process, after the designer has exited.
    doc.ReadFile(file.string());
    ASSERT_EQ(doc.Items().size(), 3u) << "two boxes and a link were made";
    const vpx::ole::Rect first = doc.Items()[0]->m_rect;
    const vpx::ole::Rect second = doc.Items()[1]->m_rect;
    EXPECT_EQ(first.Width(), 100);
    EXPECT_EQ(first.Height(), 100);
    EXPECT_EQ(second.Width(), 100) << "a move keeps the size";
    // Worked numbers: boxes centred on x 250 and 500 have lefts 200 and 450; the drag moves the
    // second to 510, and 510 - 200 = 310. Both tops start at 200, the second moves to 280, a
    // difference of 80.
    EXPECT_EQ(second.left - first.left, 250 + 60) << "placed 250 apart, then dragged 60 right";
    EXPECT_EQ(second.top - first.top, 80) << "and 80 down";
    // Two boxes were placed, so the document's count is 2.
    EXPECT_EQ(doc.m_nMessageBoxCount, 2);
    const vpx::document::CStatewrightCntrItem& link = *doc.Items()[2];
    EXPECT_TRUE(link.IsLink());
    // The link's end centres must match the boxes' centres as saved, the second one after its
    // move.
    EXPECT_EQ(link.m_ptStartCentre, vpx::document::CentreOf(first)) << "it leaves the first box";
    EXPECT_EQ(link.m_ptEndCentre, vpx::document::CentreOf(second)) << "and enters the moved one";
    EXPECT_TRUE(MessageLog().empty()) << MessageLog().front();
}

}  // namespace
