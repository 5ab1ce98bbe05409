// Deleting an application with its document file, on every engine.
#include "vpx/admin/app_deletion.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "config_rows.h"
#include "vpx/admin/admin.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry.h"

namespace vpx::admin {
namespace {

namespace fs = std::filesystem;
using compiler::testing::TestApp;

// Takes the place of the file dialog: AskDocumentFile returns whatever path the test set, an empty
// optional meaning the dialog was cancelled, and asked counts how often the deletion asked.
class ScriptedFiles : public DeletionUi {
  public:
    std::optional<std::string> AskDocumentFile() override {
        ++asked;
        return path;
    }
    std::optional<std::string> path;
    int asked = 0;
};

class AppDeletionTest : public compiler::testing::ConfigRowsTest {
  protected:
    // Quiz is compiled and enabled ('e'), Bank compiled and disabled ('d'), Draft uncompiled; one
    // user is provisioned to Quiz and Bank so a compiled deletion has provisioning rows to remove.
    void SetUp() override {
        ConfigRowsTest::SetUp();
        // When the base fixture skipped this engine or failed, there is no database to fill.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AddApp({.id = 1, .name = "Quiz", .keyword = "quiz", .status = 'e'});
        AddApp({.id = 2, .name = "Bank", .keyword = "bank", .status = 'd'});
        AddApp({.id = 3, .name = "Draft", .keyword = "draft", .compiled = false});
        odbc::Connection db = Connect();
        db.execute(
            "insert into App_User (App_User_Id, App_User_First_Name, App_User_Sur_Name, "
            "App_User_Mobile_No) values (1, 'Ann', 'Lee', '0700')");
        for (std::int64_t app : {1, 2}) {
            db.execute(
                "insert into SMS_Application_App_User (App_id, App_User_Id, App_Default) values "
                "(?, 1, 'n')",
                {app});
        }
    }
    void TearDown() override {
        // The shared configuration connection is released before the base tears down, so no test
        // inherits one left open or inside a transaction.
        document::ReleaseConfigDatabase();
        ConfigRowsTest::TearDown();
    }

    // The application's document, as the designer saves it.
    std::string Document(const std::string& appName, const std::string& file) {
        std::string path = files.File(file);
        // The application name is set only while the file is written and cleared right after, so
        // the file records this name and later code sees none.
        document::CurrentAppName = appName;
        document::CStatewrightDoc doc;
        // The designer's signature lets the deletion take the file for a Statewright document.
        doc.m_strSignature = document::DocumentSignature;
        doc.WriteFile(path);
        document::CurrentAppName.clear();
        return path;
    }

    long Rows(const std::string& table, int appId) const { return Count(table, appId); }
    long DataSourceRows(int id) const {
        odbc::Connection db = Connect();
        odbc::ResultSet rows = db.query("select count(*) from SMS_App_DataBase where App_Db_Id = ?",
                                        {std::int64_t{id}});
        rows.next();
        // A count that reads as NULL gives -1, which fails every comparison with 0 or 1.
        return static_cast<long>(rows.integer(0).value_or(-1));
    }
    // An application counts as kept only when both its row and its data-source row remain; the
    // data-source row is looked up with the application's id as App_Db_Id.
    void ExpectAppKept(int id) {
        EXPECT_EQ(Rows("SMS_Application", id), 1) << id;
        EXPECT_EQ(DataSourceRows(id), 1) << id;
    }

    ScriptedFiles ui;
};

TEST_P(AppDeletionTest, ListsTheCompiledOrUncompiledApplications) {
    // Bank is listed although disabled: the compiled list holds both enabled and disabled
    // applications.
    AppDeletion compiled(DeleteKind::Compiled, ui);
    DeleteList list = compiled.LoadList();
    EXPECT_TRUE(list.show && list.columns);
    std::vector<std::string> names;
    for (const AppRow& row : list.rows) {
        names.push_back(row.name);
    }
    // Sorted, because the list's row order is not what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Bank", "Quiz"}));
    AppDeletion uncompiled(DeleteKind::Uncompiled, ui);
    list = uncompiled.LoadList();
    ASSERT_EQ(list.rows.size(), 1U);
    // Only Draft is uncompiled; the row's third field is the synopsis the fixture gave it.
    EXPECT_EQ(list.rows[0], (AppRow{"Draft", "draft", "about Draft"}));
    EXPECT_FALSE(AdminDatabase()->isOpen()) << "the list dialogs close their connection";
}

TEST_P(AppDeletionTest, NoConfigurationDataSourceClosesWithItsOwnWording) {
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, document::DesignerRegistryKey,
                                    document::UserDsnValue, ""),
              registry::Status::Ok);
    // With the user DSN value empty, neither list opens.
    EXPECT_FALSE(AppDeletion(DeleteKind::Compiled, ui).LoadList().show);
    EXPECT_FALSE(AppDeletion(DeleteKind::Uncompiled, ui).LoadList().show);
    // The compiled list closes with its own wording and the uncompiled one with the general
    // wording; the first is shown with an information icon.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{NotSetUpDeleteCompiledMessage, NotSetUpMessage}));
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Information);
}

TEST_P(AppDeletionTest, CompiledApplicationGoesWithItsRowsFileAndReloadSignal) {
    const struct {
        int id;
        const char* name;
        const char* reload;  // enabled applications tell the server
    } cases[] = {{2, "Bank", ""}, {1, "Quiz", "true"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own document and queues a Yes to the deletion question before
        // Delete runs.
        ui.path = Document(c.name, std::string(c.name) + ".sdg");
        messages.Push(ui::Answer::Yes);
        AppDeletion deletion(DeleteKind::Compiled, ui);
        EXPECT_TRUE(deletion.Delete(std::string(c.name)));
        for (const char* table : {"SMS_Application", "States", "State_Transition", "Stored_Columns",
                                  "SMS_Application_App_User"}) {
            EXPECT_EQ(Rows(table, c.id), 0) << table;
        }
        EXPECT_EQ(DataSourceRows(c.id), 0);
        EXPECT_FALSE(fs::exists(*ui.path)) << "the document goes with the application";
        EXPECT_EQ(Reload("reload"), c.reload);
        EXPECT_EQ(messages.shown().back().text, RemovedMessage(c.name));
    }
    // Draft, the uncompiled application, keeps its rows and its status through both compiled
    // deletions.
    ExpectAppKept(3);
    EXPECT_EQ(Status("Draft"), "e");
}

TEST_P(AppDeletionTest, FailureAtAnyCallDeletesTheApplicationWholeOrNotAtAll) {
    struct Case {
        DeleteKind kind;
        TestApp app;
        const char* reloadAfter;
    };
    const Case cases[] = {
        {DeleteKind::Compiled, {.id = 1, .name = "Quiz", .keyword = "quiz", .status = 'e'}, "true"},
        {DeleteKind::Uncompiled,
         {.id = 3, .name = "Draft", .keyword = "draft", .compiled = false},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app.name);
        // state joins the counts of the five tables, the data-source rows, whether the file exists
        // and the reload signal, so one string comparison covers all of them.
        auto state = [&] {
            std::string out;
            for (const char* table : {"SMS_Application", "States", "State_Transition",
                                      "Stored_Columns", "SMS_Application_App_User"}) {
                out += std::to_string(Rows(table, c.app.id)) + " ";
            }
            return out + std::to_string(DataSourceRows(c.app.id)) +
                   (fs::exists(*ui.path) ? " file " : " no file ") + Reload("reload");
        };
        ui.path = Document(c.app.name, c.app.name + ".sdg");
        // The signal is cleared first so that a compiled deletion's "true" shows as a change.
        Connect().execute("update App_Reload set Reload = ''");
        const std::string before = state();
        odbc::fault::Scope scope;
        long failures = 0;
        // In round n the nth ODBC call fails. A failed Delete must leave the state exactly as
        // before; a succeeded one must have removed everything. A round that succeeds without the
        // fault firing means n is past the last call, and the loop ends.
        for (long nth = 1; nth < 300; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth));
            // Releasing the shared connection makes each round connect afresh, so the connect's
            // calls are counted too and call n is the same call in every round.
            document::ReleaseConfigDatabase();
            odbc::fault::FailAt(nth);
            AppDeletion deletion(c.kind, ui);
            const bool done = deletion.Delete(c.app.name);
            const bool fired = odbc::fault::Fired();
            odbc::fault::Clear();
            const std::string now = state();
            if (!done) {
                ASSERT_TRUE(fired);
                ASSERT_EQ(now, before) << ::testing::PrintToString(messages.texts());
                ++failures;
                continue;
            }
            // Six zeros: the five tables and the data source, with the file gone.
            ASSERT_EQ(now, std::string("0 0 0 0 0 0 no file ") + c.reloadAfter);
            if (!fired) {
                break;
            }
            // The fault fired but the deletion still completed, so the application, its
            // provisioning row and its file are restored for the next round.
            Connect().execute("update App_Reload set Reload = ''");
            AddApp(c.app);
            if (c.app.compiled) {
                Connect().execute(
                    "insert into SMS_Application_App_User (App_id, App_User_Id, App_Default) "
                    "values (?, 1, 'n')",
                    {std::int64_t{c.app.id}});
            }
            ui.path = Document(c.app.name, c.app.name + ".sdg");
        }
        // More than three refused rounds show that the fault reached the deletion's own statements
        // and not only its connect.
        EXPECT_GT(failures, 3);
    }
}

TEST_P(AppDeletionTest, UncompiledApplicationGoesWithoutSignal) {
    ui.path = Document("Draft", "draft.sdg");
    messages.Push(ui::Answer::Yes);
    EXPECT_TRUE(AppDeletion(DeleteKind::Uncompiled, ui).Delete(std::string("Draft")));
    EXPECT_EQ(Rows("SMS_Application", 3), 0);
    EXPECT_EQ(DataSourceRows(3), 0);
    EXPECT_FALSE(fs::exists(*ui.path));
    // An uncompiled deletion never signals the server, and shows only its question and the removal
    // notice.
    EXPECT_EQ(Reload("reload"), "");
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{DeleteUncompiledQuestion, RemovedMessage("Draft")}));
}

TEST_P(AppDeletionTest, RefusedFilesAndAnswersKeepFileAndRows) {
    const std::string quiz = Document("Quiz", "quiz.sdg");
    // The same document under a capital extension is refused, so the extension is compared with
    // letter case.
    const std::string upper = Document("Quiz", "QUIZ.SDG");
    // A real document written under Bank's name: refused as not Quiz's file.
    const std::string bank = Document("Bank", "bank.sdg");
    const struct {
        const char* what;
        ui::Answer answer;
        std::optional<std::string> path;
        const char* message;  // after the question
    } cases[] = {
        {"No to the question", ui::Answer::No, quiz, nullptr},
        {"file dialog cancelled", ui::Answer::Yes, std::nullopt, nullptr},
        {"capital extension", ui::Answer::Yes, upper, NotStatewrightFileMessage},
        {"another application's file", ui::Answer::Yes, bank, NotOriginalFileMessage},
    };
    // None of the four deletes; each leaves the shared connection outside any transaction and no
    // document current.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedMessages script({c.answer});
        ui.path = c.path;
        EXPECT_FALSE(AppDeletion(DeleteKind::Compiled, ui).Delete(std::string("Quiz")));
        std::vector<std::string> expected{DeleteCompiledQuestion};
        if (c.message != nullptr) {
            expected.push_back(c.message);
        }
        // The question always comes first; a No or a cancelled dialog adds nothing after it.
        EXPECT_EQ(script.texts(), expected);
        ASSERT_TRUE(document::ConfigDatabase());
        EXPECT_FALSE(document::ConfigDatabase()->inTransaction()) << "no transaction stays open";
        EXPECT_EQ(document::CurrentDocument, nullptr);
    }
    for (const std::string& path : {quiz, upper, bank}) {
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    ExpectAppKept(1);
    ExpectAppKept(2);
    // Quiz still has both its states, so nothing was partly deleted.
    EXPECT_EQ(Rows("States", 1), 2);
}

TEST_P(AppDeletionTest, DatabaseErrorKeepsTheRowsAndTheFile) {
    ui.path = Document("Quiz", "quiz.sdg");
    messages.Push(ui::Answer::Yes);
    odbc::fault::Scope scope;
    // The fourth statement of the deletion's transaction (after the id and status reads and the
    // transitions' delete) fails.
    struct Armed : ScriptedFiles {
        // The fault is armed only after the file's application name is read, so the count of
        // SQLExecDirect calls starts inside the deletion and not in the file check.
        std::optional<std::string> OpenedAppName(const std::string& path) override {
            std::optional<std::string> name = DeletionUi::OpenedAppName(path);
            odbc::fault::FailAt(4, "SQLExecDirect");
            return name;
        }
    } armed;
    armed.path = ui.path;
    EXPECT_FALSE(AppDeletion(DeleteKind::Compiled, armed).Delete(std::string("Quiz")));
    ASSERT_EQ(messages.shown().size(), 2U) << ::testing::PrintToString(messages.texts());
    // The driver's text is shown as it is, under the designer's caption.
    EXPECT_EQ(messages.shown()[1].text, "Injected failure in SQLExecDirect");
    EXPECT_EQ(messages.shown()[1].caption, "VPX Statewright");
    EXPECT_TRUE(fs::exists(*ui.path)) << "the file stays while the rows stay";
    ExpectAppKept(1);
    EXPECT_EQ(Rows("State_Transition", 1), 1) << "the transaction was rolled back";
    EXPECT_FALSE(document::ConfigDatabase()->isOpen()) << "closed after the error";
    EXPECT_EQ(Reload("reload"), "");
}

// A connection that died under the shared one (the server restarted) refuses the transaction
// with an error: its text is shown and the connection closed, so that the next Delete connects
// afresh and works. The same holds for a roll-back that fails on the way out.
TEST_P(AppDeletionTest, ADeadConnectionIsShownAndTheNextDeleteConnectsAfresh) {
    struct Failing : ScriptedFiles {
        // In the roll-back case the dialog arms a failure of the next SQLEndTran and reports a
        // cancel, so the roll-back that follows the cancel is what fails.
        std::optional<std::string> AskDocumentFile() override {
            if (failRollBack) {
                odbc::fault::FailAt(1, "SQLEndTran");
                return std::nullopt;  // cancelled: the transaction is rolled back
            }
            return ScriptedFiles::AskDocumentFile();
        }
        bool failRollBack = false;
    };
    // The compiled cases show the error with no icon, the uncompiled one with an information icon.
    const struct {
        const char* what;
        DeleteKind kind;
        const char* name;
        int id;
        bool failRollBack;  // else the transaction's begin fails
        const char* failure;
        ui::Icon icon;
    } cases[] = {
        {"begin, compiled", DeleteKind::Compiled, "Quiz", 1, false,
         "Injected failure in SQLSetConnectAttr", ui::Icon::None},
        {"begin, uncompiled", DeleteKind::Uncompiled, "Draft", 3, false,
         "Injected failure in SQLSetConnectAttr", ui::Icon::Information},
        {"roll-back, compiled", DeleteKind::Compiled, "Bank", 2, true,
         "Injected failure in SQLEndTran", ui::Icon::None},
    };
    // On the file engine a transaction begins on the engine at its first statement, after the
    // file is picked; a cancelled pick then has nothing to roll back there.
    const bool beginsAtFirstStatement = engine() == document::EngineAccess;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failRollBack && beginsAtFirstStatement) {
            continue;
        }
        Failing files;
        files.failRollBack = c.failRollBack;
        files.path = Document(c.name, std::string(c.name) + ".sdg");
        // The shared connection is opened before the fault is armed, so the call that fails is the
        // begin or the roll-back and never the connect.
        ASSERT_NE(document::OpenConfigDatabase(), nullptr);
        {
            odbc::fault::Scope scope;
            if (!c.failRollBack) {
                odbc::fault::FailAt(1, "SQLSetConnectAttr");
            }
            ui::ScriptedMessages script({ui::Answer::Yes});
            EXPECT_FALSE(AppDeletion(c.kind, files).Delete(std::string(c.name)));
            EXPECT_TRUE(odbc::fault::Fired());
            ASSERT_EQ(script.shown().size(), 2U) << ::testing::PrintToString(script.texts());
            EXPECT_EQ(script.shown()[1].text, c.failure) << "the driver's text is shown";
            EXPECT_EQ(script.shown()[1].icon, c.icon);
            EXPECT_EQ(script.shown()[1].caption, "VPX Statewright");
            // On the file engine the file is picked before the begin reaches the engine, so one
            // ask is counted; elsewhere the begin fails before any ask, and in the roll-back case
            // the dialog returns without counting.
            const int pickedBeforeTheBegin = beginsAtFirstStatement ? 1 : 0;
            EXPECT_EQ(files.asked, pickedBeforeTheBegin);
            ASSERT_TRUE(document::ConfigDatabase());
            EXPECT_FALSE(document::ConfigDatabase()->isOpen()) << "the next use connects afresh";
        }
        // The failed attempt left the application whole.
        ExpectAppKept(c.id);
        files.failRollBack = false;
        ui::ScriptedMessages script({ui::Answer::Yes});
        files.asked = 0;
        // The next attempt connects afresh and deletes, asking for the file once.
        EXPECT_TRUE(AppDeletion(c.kind, files).Delete(std::string(c.name)));
        EXPECT_EQ(files.asked, 1);
        EXPECT_EQ(Rows("SMS_Application", c.id), 0);
        EXPECT_EQ(script.texts().back(), RemovedMessage(c.name));
    }
}

TEST_P(AppDeletionTest, NothingSelectedAsksForASelection) {
    // An empty optional means no row is selected: a message asks for one and the file dialog is
    // never opened.
    EXPECT_FALSE(AppDeletion(DeleteKind::Compiled, ui).Delete(std::nullopt));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{NoSelectionToDeleteMessage});
    EXPECT_EQ(ui.asked, 0);
}

// Every TEST_P above runs once per engine that AllEngines yields, each run named by
// EngineTestName.
INSTANTIATE_TEST_SUITE_P(Engines, AppDeletionTest, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin
