// The edits that reach the application's document file: a new name is written into the file the
// user picks (only when it is the application's own), and a new data source marks every Query
// Box untested and uncompiles an application that has Query Boxes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include "control_call.h"
#include "users_db_fixture.h"
#include "vpx/admin/admin_rules.h"
#include "vpx/admin/app_edit.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/files/fault.h"
#include "vpx/odbc/fault.h"
#include "vpx/odbc/testing.h"

namespace vpx::admin::testing {
namespace {

// File Open as the designer runs it, without its window: the picked file is opened headless.
class HeadlessFiles : public AppFileAccess {
  public:
    // Counts every call, cancelled ones too, and returns no path when pick is unset. Otherwise it
    // opens the picked file into a fresh document. On a failed open it drops that document and
    // returns no path, so CloseAppFile then has nothing to close.
    std::optional<std::string> OpenAppFile() override {
        ++opened;
        if (!pick) {
            return std::nullopt;  // the user cancelled
        }
        // Cleared first so the name afterwards is the one this file stores, not one left behind by
        // WriteDocument or Stored.
        document::CurrentAppName.clear();
        document = std::make_unique<document::CStatewrightDoc>();
        if (!document->OnOpenDocument(*pick)) {
            document.reset();
            return std::nullopt;
        }
        return *pick;
    }
    // Does nothing when no document is open, so it may be called after a cancelled or failed open.
    void CloseAppFile() override {
        if (document) {
            document->OnCloseDocument();
            document.reset();
        }
    }
    // The path File Open returns; unset stands for the user cancelling.
    std::optional<std::string> pick;
    // Held open from OpenAppFile until CloseAppFile.
    std::unique_ptr<document::CStatewrightDoc> document;
    // Lets tests tell whether the edit asked for a file at all.
    int opened = 0;
};

class AppFileDb : public UsersDbTest {
  protected:
    // Returns early on a skip or fatal failure so no rows are added. Weather is added enabled with
    // a synopsis and Traffic disabled. The update has no where clause, so every data-source row
    // gets the configuration account. Weather's details are then read as the edit's starting
    // values.
    void SetUp() override {
        UsersDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        appId_ = AddApplication("Weather", "weather", true, "Forecasts");
        AddApplication("Traffic", "traffic", false);
        odbc::Connection db = Connect();
        db.execute(
            "update SMS_App_DataBase set App_DSN = ?, APP_DB_USERID = ?, APP_DB_PASSWORD = ?",
            {document::GetConfigDsn(), document::ConfigAccountName(),
             document::ConfigAccountPassword()});
        std::optional<AppDetails> read = ReadAppForEdit(*db_, "Weather");
        ASSERT_TRUE(read);
        EditAppOriginalValues = *read;
    }

    // A document of the application with a Message Box and queryBoxes tested Query Boxes.
    std::string WriteDocument(const std::string& app, int queryBoxes) {
        // The document is written under the name in CurrentAppName. The name is set before the
        // items are made and cleared after writing, so later opens start blank. For example,
        // WriteDocument("Weather", 2) later reads back through Stored as "Weather tested tested".
        const std::string path = files.File(app + ".sdg");
        document::CStatewrightDoc doc;
        document::CurrentAppName = app;
        EXPECT_NE(doc.CreateMessageBoxItem(), nullptr);
        for (int i = 0; i < queryBoxes; ++i) {
            // Each Query Box is marked tested through its control, so a later untesting shows in
            // Stored.
            document::CStatewrightCntrItem* query = doc.CreateQueryBoxItem();
            ole::Variant result;
            EXPECT_TRUE(query != nullptr && document::CallControlMethod(*query->GetControl(),
                                                                        "MarkTested", result, {}));
        }
        doc.WriteFile(path);
        document::CurrentAppName.clear();
        return path;
    }

    // The application name stored in the file, and the "tested" flag of each Query Box.
    std::string Stored(const std::string& path) {
        // The result is the stored name, then for each Query Box in item order the text after the
        // last '|' of its description, e.g. "Climate tested". With no '|' in a description, rfind
        // gives npos and npos + 1 wraps to 0, so the whole description is used.
        document::CStatewrightDoc doc;
        document::CurrentAppName.clear();
        doc.ReadFile(path);
        std::string out = document::CurrentAppName;
        for (const auto& item : doc.Items()) {
            if (item->Kind() == document::ItemKind::QueryBox) {
                const std::string described = Describe(*item);
                out += " " + described.substr(described.rfind('|') + 1);
            }
        }
        document::CurrentAppName.clear();
        return out;
    }

    std::string NameOfEditedRow() {
        return Text("select App_name from SMS_Application where App_Db_Id = ?", EditAppDbId);
    }
    // Returns the first column of the first row, or "<no row>" when the query finds none.
    std::string Text(const std::string& sql, std::int64_t key) {
        odbc::Connection db = Connect();
        odbc::ResultSet rows = db.query(sql, {key});
        return rows.next() ? rows.textOrEmpty(0) : "<no row>";
    }

    // A fresh edit object for each call, over the fixture's connection and the headless File Open.
    EditOutcome Apply(const AppDetails& edited) {
        AppDetailsEdit edit(*db_, files_);
        return edit.Apply(edited);
    }

    // The file writer's temporaries beside the documents.
    int Temporaries() const {
        // Counts the names in the documents' folder that contain ".vpx-save-"; each bool match
        // adds 1 or 0. Tests require 0 after each edit, and take 1 as the sign the killed child's
        // new file is written.
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(files.path())) {
            count += entry.path().filename().string().find(".vpx-save-") != std::string::npos;
        }
        return count;
    }

    // Weather's App_id, used for transitions, provisioning and status; the App_Db_Id lookups use
    // EditAppDbId instead.
    std::int64_t appId_ = 0;
    HeadlessFiles files_;
};

TEST_P(AppFileDb, NewNameIsWrittenIntoTheApplicationsOwnFileAndRows) {
    // One tested Query Box shows whether a rename leaves the test flag alone.
    const std::string path = WriteDocument("Weather", 1);
    files_.pick = path;
    AppDetails edited = EditAppOriginalValues;
    edited.name = "Climate";
    EXPECT_EQ(Apply(edited), EditOutcome::Accepted);
    EXPECT_EQ(files_.opened, 1);
    EXPECT_EQ(document::CurrentDocument, nullptr) << "the document is closed again";
    EXPECT_EQ(NameOfEditedRow(), "Climate");
    EXPECT_EQ(Stored(path), "Climate tested") << "the Query Box keeps its test";
    EXPECT_EQ(ReloadRow(), "|||") << "a rename tells the server nothing";
    // The application's transition row survives a rename.
    EXPECT_EQ(Count("select count(*) from state_transition where app_id = ?", {appId_}), 1)
        << "still compiled";
}

TEST_P(AppFileDb, FailureAtAnyCallOfARenameLeavesFileAndRowsAgreeing) {
    AppDetails edited = EditAppOriginalValues;
    edited.name = "Climate";
    // The nth ODBC call of the edit fails, for nth = 1, 2, … in turn. A refused edit must leave
    // file and row as before, and an accepted one must show both renamed. The sweep stops at the
    // first pass where no fault fired, since that pass ran every call. The cap of 300 bounds it.
    odbc::fault::Scope faults;
    long failures = 0;
    for (long nth = 1; nth < 300; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        // The document is rewritten on every pass, so only the row needs putting back after an
        // accepted pass.
        const std::string path = WriteDocument("Weather", 1);
        files_.pick = path;
        odbc::fault::FailAt(nth);
        const EditOutcome outcome = Apply(edited);
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        const std::string file = Stored(path);
        const std::string row = NameOfEditedRow();
        // Checked before the outcome branch, so it holds for refused and accepted passes alike.
        ASSERT_EQ(Temporaries(), 0) << "a failed commit drops the new file";
        if (outcome == EditOutcome::Refused) {
            ASSERT_TRUE(fired);
            ASSERT_EQ(file + "/" + row, "Weather tested/Weather") << "as before";
            ++failures;
            continue;
        }
        ASSERT_EQ(file + "/" + row, "Climate tested/Climate") << "as after";
        if (!fired) {
            break;
        }
        // An accepted pass whose fault still fired hit a call whose failure the edit survives. The
        // row goes back to Weather for the next pass.
        Connect().execute("update SMS_Application set App_name = 'Weather' where App_Db_Id = ?",
                          {std::int64_t{EditAppDbId}});
    }
    // At least six calls must have been ones whose failure refuses the edit.
    EXPECT_GT(failures, 5);
    EXPECT_EQ(document::CurrentDocument, nullptr);
}

TEST_P(AppFileDb, FailureAtAnyFileCallOfARenameIsReportedAndLeavesFileAndRowsAgreeing) {
    AppDetails edited = EditAppOriginalValues;
    edited.name = "Climate";
    // The same sweep over file-system calls, with no cap: it ends only at the first pass where no
    // fault fired.
    files::fault::Scope faults;
    std::set<std::string> failedCalls;
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE("file call " + std::to_string(nth));
        const std::string path = WriteDocument("Weather", 1);
        files_.pick = path;
        // Shown() keeps every message of the test, so its size before this pass is kept to check
        // that exactly one is added.
        const std::size_t shown = Shown().size();
        files::fault::FailAt(nth);
        const EditOutcome outcome = Apply(edited);
        const bool fired = files::fault::Fired();
        const std::string call = files::fault::FiredCall();
        files::fault::Clear();
        ASSERT_EQ(Temporaries(), 0);
        if (outcome == EditOutcome::Refused) {
            ASSERT_TRUE(fired);
            failedCalls.insert(call);
            // The rename, the one call after the commit, has the rows put back as they were.
            ASSERT_EQ(Stored(path) + "/" + NameOfEditedRow(), "Weather tested/Weather") << call;
            ASSERT_EQ(Shown().size(), shown + 1);
            // rfind from position 0 matches only at the start, so 0 means the last message begins
            // with this text and the document's path.
            EXPECT_EQ(Shown().back().rfind("Failed to save document.\nCannot write \"" + path, 0),
                      0u)
                << Shown().back();
            continue;
        }
        ASSERT_EQ(Stored(path) + "/" + NameOfEditedRow(), "Climate tested/Climate");
        if (!fired) {
            break;
        }
        Connect().execute("update SMS_Application set App_name = 'Weather' where App_Db_Id = ?",
                          {std::int64_t{EditAppDbId}});
    }
    // A set, so each call name counts once however many passes failed in it. All six must have
    // refused the edit.
    EXPECT_EQ(failedCalls,
              (std::set<std::string>{"open", "mkstemp", "write", "fchmod", "fsync", "rename"}));
    EXPECT_EQ(document::CurrentDocument, nullptr);
}

TEST_P(AppFileDb, FileOfAnotherApplicationIsRefusedAndNothingWritten) {
    // A Traffic document with no Query Boxes, so Stored reads just "Traffic".
    const std::string other = WriteDocument("Traffic", 0);
    files_.pick = other;
    AppDetails edited = EditAppOriginalValues;
    edited.name = "Climate";
    EXPECT_EQ(Apply(edited), EditOutcome::Refused);
    // The refusal shows only this message, and the file is closed again.
    EXPECT_EQ(Shown(), std::vector<std::string>{NotOriginalFileMessage});
    EXPECT_EQ(document::CurrentDocument, nullptr);
    EXPECT_EQ(NameOfEditedRow(), "Weather");
    EXPECT_EQ(Stored(other), "Traffic");

    files_.pick.reset();  // File Open cancelled: refused without a message
    EXPECT_EQ(Apply(edited), EditOutcome::Refused);
    // Still one message: the cancel added none.
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(NameOfEditedRow(), "Weather");
}

class DataSourceFileDb : public AppFileDb {
  protected:
    // The opening values with a new data source that still accepts the login: the file engine
    // takes any user name, the server takes the account on its own data source.
    AppDetails WithNewDataSource() const {
        AppDetails edited = EditAppOriginalValues;
        // Only one of user or DSN differs from the opening values, chosen by engine.
        if (engine() == document::EngineAccess) {
            edited.user = "reader";
        } else {
            edited.dsn = odbc::testing::TestDb::Dsn(odbc::Dialect::SqlServer);
        }
        return edited;
    }
    // Reads as "dsn|user"; either half is "<no row>" if the row is missing.
    std::string DataSourceOfEditedRow() {
        return Text("select App_DSN from SMS_App_DataBase where App_Db_Id = ?", EditAppDbId) + "|" +
               Text("select APP_DB_USERID from SMS_App_DataBase where App_Db_Id = ?", EditAppDbId);
    }
};

TEST_P(DataSourceFileDb, NewDataSourceUntestsQueriesAndUncompilesTheApplication) {
    // Ann is provisioned so the test can see the change remove her.
    const std::int64_t user = AddUserRow("Ann", "Lee", "447700900001");
    Provision(appId_, user, "Y");
    const std::string path = WriteDocument("Weather", 2);
    files_.pick = path;
    const AppDetails edited = WithNewDataSource();
    // Queued before Apply, because the data-source question is asked during it.
    messages.Push(ui::Answer::Yes);
    EXPECT_EQ(Apply(edited), EditOutcome::AcceptedThroughDataSource);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0].text, DataSourceChangeQuestion);
    EXPECT_EQ(Stored(path), "Weather untested untested") << "both Query Boxes are untested";
    EXPECT_EQ(DataSourceOfEditedRow(), edited.dsn + "|" + edited.user);
    // The change deletes the application's transitions, removes its provisioning, sets its status
    // to "d" and signals the server.
    EXPECT_EQ(Count("select count(*) from state_transition where app_id = ?", {appId_}), 0);
    EXPECT_EQ(Provisioned("447700900001"), std::vector<std::string>{});
    EXPECT_EQ(Text("select App_Status from SMS_Application where App_id = ?", appId_), "d");
    EXPECT_EQ(ReloadRow(), "|true||");
    EXPECT_EQ(document::CurrentDocument, nullptr);
}

TEST_P(DataSourceFileDb, WithoutQueryBoxesOnlyTheRowsChangeAndNoMeansNothing) {
    const std::string path = WriteDocument("Weather", 0);
    files_.pick = path;
    const AppDetails edited = WithNewDataSource();
    // Answering No refuses before File Open is called and signals nothing.
    messages.Push(ui::Answer::No);
    EXPECT_EQ(Apply(edited), EditOutcome::Refused);
    EXPECT_EQ(files_.opened, 0) << "No opens no file";
    EXPECT_EQ(ReloadRow(), "|||");

    messages.Push(ui::Answer::Yes);
    EXPECT_EQ(Apply(edited), EditOutcome::AcceptedThroughDataSource);
    EXPECT_EQ(DataSourceOfEditedRow(), edited.dsn + "|" + edited.user);
    EXPECT_EQ(Count("select count(*) from state_transition where app_id = ?", {appId_}), 1)
        << "nothing is deleted";
    // Without Query Boxes the status stays "e" and the transitions stay, but the server is still
    // signalled.
    EXPECT_EQ(Text("select App_Status from SMS_Application where App_id = ?", appId_), "e");
    EXPECT_EQ(ReloadRow(), "|true||") << "the enabled application's server reloads";
}

TEST_P(DataSourceFileDb, FailureAtAnyCallOfADataSourceChangeLeavesAllAsBeforeOrAllAsAfter) {
    const std::int64_t user = AddUserRow("Ann", "Lee", "447700900001");
    // The rows as the edited application's row shows them: Rows() of these details.
    auto rows = [](const AppDetails& d, const char* status) {
        // Fields in the order Rows() joins them, with the status passed in.
        return d.name + "|" + d.keyword + "|" + d.synopsis + "|" + status + "|" + d.dsn + "|" +
               d.user + "|" + d.password;
    };
    const AppDetails original = EditAppOriginalValues;
    struct Case {
        const char* name;
        int queryBoxes;
        AppDetails edited;
        std::string before;
        std::string after;
    };
    AppDetails renamed = WithNewDataSource();
    renamed.name = "Climate";
    AppDetails rekeyed = WithNewDataSource();
    rekeyed.keyword = "climate";
    // file / rows / compiled rows, provisioning / the server's signal
    const Case cases[] = {
        {"uncompiled with its Query Boxes, renamed", 2, renamed,
         "Weather tested tested / " + rows(original, "e") + " / 1 Weather=Y / |||",
         "Climate untested untested / " + rows(renamed, "d") + " / 0  / |true||"},
        {"without Query Boxes, new keyword", 0, rekeyed,
         "Weather / " + rows(original, "e") + " / 1 Weather=Y / |||",
         "Weather / " + rows(rekeyed, "e") + " / 1 Weather=Y / changed|true||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        // Puts rows, status, one transition row, provisioning, the reload row and the document
        // back as in the opening state. SMS_APPLICATION_APP_USER is emptied with no where clause.
        // An ASSERT inside this lambda returns only from the lambda, hence ASSERT_NO_FATAL_FAILURE
        // where it is called.
        auto restore = [&] {
            ASSERT_TRUE(UpdateAppDetails(*db_, original));
            odbc::Connection db = Connect();
            db.execute("update SMS_Application set App_Status = 'e' where App_id = ?", {appId_});
            db.execute("delete from state_transition where app_id = ?", {appId_});
            db.execute("insert into state_transition values (0,1,?,2)", {appId_});
            db.execute("delete from SMS_APPLICATION_APP_USER");
            db.execute("update app_reload set appkeyword = NULL, reload = NULL");
            Provision(appId_, user, "Y");
            path = WriteDocument("Weather", c.queryBoxes);
            files_.pick = path;
        };
        auto state = [&] {
            std::vector<std::string> provisioned = Provisioned("447700900001");
            // An empty provisioning list adds nothing, which gives the "0  / " in the uncompiled
            // case's expected text.
            return Stored(path) + " / " + Rows() + " / " +
                   std::to_string(
                       Count("select count(*) from state_transition where app_id = ?", {appId_})) +
                   " " + (provisioned.empty() ? "" : provisioned[0]) + " / " + ReloadRow();
        };
        odbc::fault::Scope faults;
        long failures = 0;
        bool finished = false;
        for (long nth = 1; nth < 400 && !finished; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth));
            ASSERT_NO_FATAL_FAILURE(restore());
            // Shows that restore really rebuilt the before state, so a pass cannot pass on
            // leftovers.
            ASSERT_EQ(state(), c.before);
            odbc::fault::FailAt(nth);
            const EditOutcome outcome = Apply(c.edited);  // the question is answered Yes
            const bool fired = odbc::fault::Fired();
            odbc::fault::Clear();
            ASSERT_EQ(document::CurrentDocument, nullptr) << "the document is closed again";
            const std::string now = state();
            if (outcome == EditOutcome::Refused) {
                ASSERT_TRUE(fired);
                ASSERT_EQ(now, c.before) << "refused: nothing changed";
                ++failures;
                continue;
            }
            ASSERT_EQ(outcome, EditOutcome::AcceptedThroughDataSource);
            ASSERT_EQ(now, c.after) << "reported done: all of it";
            // A pass where the fault never fired ran every call, so the sweep for this case is
            // done.
            finished = !fired;
        }
        EXPECT_TRUE(finished) << "done once no call fails";
        EXPECT_GT(failures, 5);
    }
}

// Holds what another designer's edit needs to finish: on "Access" a read of the database file
// (the edit's commit waits for the busy timeout), on the servers the edited application's row
// (the edit's first read of it waits for the lock).
class LockHolder {
  public:
    // On Access, a transaction begun by a statement sent as written and a read whose result set is
    // kept open hold the read lock. On the other engines, a no-op update inside a transaction
    // locks the edited application's row.
    LockHolder(odbc::Connection connection, bool access, std::int64_t dbId)
        : db_(std::move(connection)), access_(access) {
        if (access) {
            // Another program reading the file, as the server does: its read lock stands until
            // its own transaction ends, begun by statement.
            db_.execute("begin", {}, odbc::Rewrite::AsWritten);
            reading_.emplace(db_.query("select count(*) from SMS_Application"));
            EXPECT_TRUE(reading_->next());
        } else {
            db_.beginTrans();
            db_.execute(
                "update SMS_Application set App_Synopsis = App_Synopsis where App_Db_Id = ?",
                {dbId});
        }
    }
    ~LockHolder() {
        // The open read is released first, then the transaction is rolled back; on the servers the
        // rollback also undoes the no-op update.
        reading_.reset();
        if (access_) {
            db_.execute("rollback", {}, odbc::Rewrite::AsWritten);
        } else {
            db_.rollback();
        }
    }

  private:
    odbc::Connection db_;
    bool access_;
    std::optional<odbc::ResultSet> reading_;
};

TEST_P(DataSourceFileDb, KilledWhileTheCommitWaitsLeavesFileAndRowsAgreeing) {
    struct Case {
        const char* name;
        AppDetails edited;
        bool asked;  // the data-source question comes first
        std::string after;
    };
    AppDetails renamed = EditAppOriginalValues;
    renamed.name = "Climate";
    const AppDetails rows = WithNewDataSource();
    const Case cases[] = {
        {"rename", renamed, false, "Climate tested"},
        {"data-source change", rows, true, "Weather untested"},
    };
    // Taken once before the cases, after SetUp and before any edit.
    const std::string before = "Weather tested / " + Rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the rows back for each case, so the second case starts from the opening values.
        ASSERT_TRUE(UpdateAppDetails(*db_, EditAppOriginalValues));
        const std::string path = WriteDocument("Weather", 1);
        files_.pick = path;
        ASSERT_EQ(Stored(path) + " / " + Rows(), before);
        if (c.asked) {
            messages.Push(ui::Answer::Yes);
        }
        // The edit runs in a child of its own, on its own connection, once told to go.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        // All output buffers are flushed before fork, so nothing buffered is written by both
        // processes.
        std::fflush(nullptr);
        // The child returns 1 if the edit is refused, 0 otherwise, and 2 if the go byte cannot be
        // read.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(go[1]);
            char byte = 0;
            // The child blocks here until the lock is held, so its edit cannot finish before then.
            if (::read(go[0], &byte, 1) != 1) {
                ::_exit(2);
            }
            // The child uses this connection rather than the fixture's db_.
            odbc::Connection own;
            AppDetailsEdit edit(own, files_);
            ::_exit(edit.Apply(c.edited) == EditOutcome::Refused ? 1 : 0);
        }
        ::close(go[0]);
        {
            // The lock stands for this block only, so it is released after the child is killed and
            // reaped.
            LockHolder holder(Connect(), engine() == document::EngineAccess, EditAppDbId);
            ASSERT_EQ(::write(go[1], "g", 1), 1);
            ::close(go[1]);
            // Killed once it waits: on "Access" its new file stands flushed beside the document
            // and the commit is next; on the servers its first statement on the application's row
            // is blocked.
            bool waits = false;
            // Polls every 25 ms, up to about 5 s. The processlist query (MySQL syntax) excludes
            // the checking connection and looks for a statement naming SMS_Application.
            for (int i = 0; i < 200 && !waits; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                waits = engine() == document::EngineAccess
                            ? Temporaries() == 1
                            : Count(
                                  "select count(*) from information_schema.processlist "
                                  "where id <> connection_id() "
                                  "and info like ?",
                                  {std::string("%SMS_Application%")}) > 0;
            }
            EXPECT_TRUE(waits) << "the edit never came to wait";
            // Gives the child more time in its wait before the kill.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child that was not signalled ended its edit before the kill.
            EXPECT_TRUE(WIFSIGNALED(status)) << "the edit ended before it was killed";
        }
        EXPECT_EQ(Stored(path) + " / " + Rows(), before) << "file and rows as before";

        // The same edit again goes through, and its save removes what the killed one left.
        if (c.asked) {
            messages.Push(ui::Answer::Yes);
        }
        // Either accepted outcome will do.
        EXPECT_NE(Apply(c.edited), EditOutcome::Refused);
        EXPECT_EQ(Stored(path), c.after);
        EXPECT_EQ(NameOfEditedRow(), c.edited.name);
        // The new save leaves no temporary, including the one the killed child left.
        EXPECT_EQ(Temporaries(), 0);
    }
}

// Each fixture runs once for each engine that AllEngines lists.
INSTANTIATE_TEST_SUITE_P(Engines, AppFileDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);
INSTANTIATE_TEST_SUITE_P(Engines, DataSourceFileDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
