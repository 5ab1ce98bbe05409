// Editing an application's details against each engine: reading its rows, the checks of OK in
// their order, the two row updates with the typed values bound, the reload signals, and the
// uncompiling that a data-source change brings.
#include <gtest/gtest.h>

#include "designers_at_once.h"
#include "second_designer.h"
#include "users_db_fixture.h"
#include "vpx/admin/app_details.h"
#include "vpx/admin/app_edit.h"
#include "vpx/compiler/compiled_rows.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/fault.h"

namespace vpx::admin::testing {
namespace {

// No document window in these tests: File Open is cancelled.
class NoFiles : public AppFileAccess {
  public:
    // Counts the calls and returns no file, as a cancelled File Open would.
    std::optional<std::string> OpenAppFile() override {
        ++opened;
        return std::nullopt;
    }
    // Nothing is ever opened, so there is nothing to close.
    void CloseAppFile() override {}
    int opened = 0;
};

class EditAppDb : public UsersDbTest {
  protected:
    void SetUp() override {
        UsersDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Weather is enabled and has a synopsis; Traffic is disabled and has none, so its synopsis
        // column is left NULL.
        appId_ = AddApplication("Weather", "weather", true, "Forecasts");
        AddApplication("Traffic", "traffic", false);
        // The application's own data source is one that accepts its account.
        odbc::Connection db = Connect();
        // Points Weather's data-source row at the configuration DSN and account, which the engine
        // accepts, so an edit's connection test can pass.
        db.execute(
            "update SMS_App_DataBase set App_DSN = ?, APP_DB_USERID = ?, APP_DB_PASSWORD = ? "
            "where App_Db_Id = (select App_Db_Id from SMS_Application where App_name = ?)",
            {document::GetConfigDsn(), document::ConfigAccountName(),
             document::ConfigAccountPassword(), "Weather"});
        // The read values become the original ones; the tests keep them equal to the stored rows
        // before each edit.
        std::optional<AppDetails> read = ReadAppForEdit(*db_, "Weather");
        ASSERT_TRUE(read);
        EditAppOriginalValues = *read;
    }

    EditOutcome Apply(const AppDetails& edited) {
        // A new edit object for every call, on the shared connection and the counting file access.
        AppDetailsEdit edit(*db_, files_);
        return edit.Apply(edited);
    }

    std::int64_t appId_ = 0;
    NoFiles files_;
};

TEST_P(EditAppDb, ReadsTheApplicationAndItsDataSource) {
    const AppDetails& read = EditAppOriginalValues;
    EXPECT_EQ(read.name, "Weather");
    EXPECT_EQ(read.keyword, "weather");
    EXPECT_EQ(read.synopsis, "Forecasts");
    EXPECT_EQ(read.dsn, document::GetConfigDsn());
    EXPECT_EQ(read.user, document::ConfigAccountName());
    EXPECT_EQ(Count("select App_Db_Id from SMS_Application where App_name = 'Weather'"),
              EditAppDbId);

    std::optional<AppDetails> traffic = ReadAppForEdit(*db_, "Traffic");
    ASSERT_TRUE(traffic);
    EXPECT_EQ(traffic->synopsis, "") << "a NULL synopsis reads as empty";
    EXPECT_EQ(traffic->dsn, "AppDsn");
    // Reading closes the shared connection and shows no message.
    EXPECT_FALSE(db_->isOpen());
    EXPECT_TRUE(Shown().empty());
}

TEST_P(EditAppDb, SynopsisAloneUpdatesBothRowsAndSignalsNothing) {
    AppDetails edited = EditAppOriginalValues;
    // The synopsis holds quotes and SQL; stored verbatim, it shows the typed values are bound and
    // not spliced into the statement.
    edited.synopsis = "Rain \"today\"); drop table SMS_Application; --";
    EXPECT_EQ(Apply(edited), EditOutcome::Accepted);
    // Rows joins name, keyword, synopsis, status, DSN, user and password with '|'.
    EXPECT_EQ(Rows(), "Weather|weather|" + edited.synopsis + "|e|" + edited.dsn + "|" +
                          edited.user + "|" + edited.password);
    // "|||" means every reload field is empty.
    EXPECT_EQ(ReloadRow(), "|||") << "a synopsis edit tells the server nothing";
    EXPECT_EQ(files_.opened, 0) << "no file dialog";
    EXPECT_TRUE(Shown().empty());
}

TEST_P(EditAppDb, NewKeywordOfAnEnabledApplicationIsStoredAndSignalled) {
    AppDetails edited = EditAppOriginalValues;
    edited.keyword = "rain";
    EXPECT_EQ(Apply(edited), EditOutcome::Accepted);
    // An enabled application's new keyword is written, and "changed" goes into the first reload
    // field.
    EXPECT_EQ(Rows().substr(0, 18), "Weather|rain|Forec");
    EXPECT_EQ(ReloadRow(), "changed|||");

    // Only the letter case differs: no uniqueness check, but written and signalled again.
    EditAppOriginalValues = edited;
    AddApplication("Other", "RAINY", false);
    edited.keyword = "Rain";
    EXPECT_EQ(Apply(edited), EditOutcome::Accepted);
    EXPECT_EQ(Rows().substr(0, 13), "Weather|Rain|");
}

TEST_P(EditAppDb, RefusalsShowTheirMessageAndWriteNothing) {
    struct Case {
        const char* what;
        void (*change)(AppDetails&);
        std::string message;
    };
    // The cases follow the order of OK's checks, each changing one field of the original.
    const Case cases[] = {
        {"empty name", [](AppDetails& d) { d.name.clear(); }, NoAppNameMessage},
        {"empty keyword", [](AppDetails& d) { d.keyword.clear(); }, NoAppKeywordMessage},
        {"empty data source", [](AppDetails& d) { d.dsn.clear(); }, NoDsnMessage},
        {"reserved keyword", [](AppDetails& d) { d.keyword = "Go"; },
         "'Go' cannot be specified as an application's keyword. Please specify a different "
         "keyword."},
        {"keyword of another application", [](AppDetails& d) { d.keyword = "traffic"; },
         KeywordExistsMessage},
        {"name of another application", [](AppDetails& d) { d.name = "Traffic"; },
         NameExistsMessage},
    };
    const std::string before = Rows();
    for (const Case& c : cases) {
        AppDetails edited = EditAppOriginalValues;
        c.change(edited);
        const std::size_t shownBefore = messages.shown().size();
        // Each refusal shows exactly one message, with the designer's caption.
        EXPECT_EQ(Apply(edited), EditOutcome::Refused) << c.what;
        ASSERT_EQ(messages.shown().size(), shownBefore + 1) << c.what;
        EXPECT_EQ(messages.shown().back().text, c.message) << c.what;
        EXPECT_EQ(messages.shown().back().caption, "VPX Statewright") << c.what;
    }
    // After all six refusals the rows are as before, nothing is signalled and no file dialog
    // opened.
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(ReloadRow(), "|||");
    EXPECT_EQ(files_.opened, 0);
}

AppDetails NameAndKeyword(const std::string& name, const std::string& keyword) {
    AppDetails details;
    details.name = name;
    details.keyword = keyword;
    return details;
}

TEST_P(EditAppDb, UniquenessComparesAsTheEngineAndOnlyWhatItIsAskedFor) {
    // Where the engine's name column ignores letter case another case would make a twin.
    const bool ignoresCase = engine() != document::EngineOracle;
    EXPECT_EQ(CheckAppNameKeywordUnique(CheckAppName, NameAndKeyword("TRAFFIC", "x")),
              !ignoresCase);
    EXPECT_EQ(CheckAppNameKeywordUnique(CheckAppKeyWord, NameAndKeyword("x", "TRAFFIC")),
              !ignoresCase);
    // "WEATHER" equals Weather's own keyword apart from case; the edited row is left out of the
    // check, so this passes on every engine.
    EXPECT_TRUE(CheckAppNameKeywordUnique(CheckBoth, NameAndKeyword("Rain", "WEATHER")))
        << "the edited application's own row is no clash";
    if (ignoresCase) {
        // On case-ignoring engines each of the two clashing calls above showed one message.
        EXPECT_EQ(Shown(), (std::vector<std::string>{NameExistsMessage, KeywordExistsMessage}));
    }
    const std::size_t seen = Shown().size();
    // CheckAppName looks at the name only, so the clashing keyword "traffic" goes unnoticed.
    EXPECT_TRUE(CheckAppNameKeywordUnique(CheckAppName, NameAndKeyword("Rain", "traffic")))
        << "the keyword is not looked at";
    EXPECT_TRUE(CheckAppNameKeywordUnique(CheckAppKeyWord, NameAndKeyword("Traffic", "rain")))
        << "the name is not looked at";
    // CheckBoth stops at the first clash: name and keyword both clash, yet only the name message
    // appears; the next call then adds the keyword message.
    EXPECT_FALSE(CheckAppNameKeywordUnique(CheckBoth, NameAndKeyword("Traffic", "traffic")));
    EXPECT_FALSE(CheckAppNameKeywordUnique(CheckAppKeyWord, NameAndKeyword("Rain", "traffic")));
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(seen), shown.end()),
              (std::vector<std::string>{NameExistsMessage, KeywordExistsMessage}))
        << "the name is tested first";

    struct Case {
        const char* name;
        const char* keyword;
        std::optional<std::string_view> mode;
    };
    // Against the original A and k: a with K differs only in letter case and needs no check; B
    // with K is a new name, a with j a new keyword, B with j both.
    const Case cases[] = {{"a", "K", std::nullopt},
                          {"B", "K", CheckAppName},
                          {"a", "j", CheckAppKeyWord},
                          {"B", "j", CheckBoth}};
    for (const Case& c : cases) {
        EXPECT_EQ(UniquenessMode(NameAndKeyword("A", "k"), NameAndKeyword(c.name, c.keyword)),
                  c.mode)
            << c.name << " " << c.keyword;
    }
}

// Two designers give two applications one keyword at once: one edits Weather, the other Traffic,
// each after his dialog's check passed. The second writes before the first's transaction, or
// between the first's check in that transaction and his write. One keyword is changed; the
// other designer is told it is taken, and his rows stay as they were.
TEST_P(EditAppDb, KeywordRaceHasOneWinnerAndTheOtherIsTold) {
    const auto keywordOf = [&](const std::string& name) {
        odbc::Connection db = Connect();
        odbc::ResultSet rows =
            db.query("select App_name, App_KeyWord from SMS_Application where App_name = ?",
                     {name});
        return rows.next() ? rows.textOrEmpty(1) : std::string("<none>");
    };
    // A keyword change as the dialog's OK writes it, its calls counted: the check, then the
    // updates of the application row and of its data-source row.
    AppDetails edited = EditAppOriginalValues;
    edited.keyword = "counting";
    odbc::fault::Scope faults;
    // A fault at the millionth call never fires; it only makes the layer count this update's
    // SQLExecDirect calls.
    odbc::fault::FailAt(1'000'000, "SQLExecDirect");
    ASSERT_TRUE(UpdateAppDetails(*db_, edited));
    // If the check and the two updates named above are the three calls counted, write is 2, so the
    // second designer runs between the check and the application row's update.
    const long write = odbc::fault::CallCount() - 1;
    odbc::fault::Clear();
    // The counting update changed the keyword, so the original moves with it.
    EditAppOriginalValues = edited;

    struct Case {
        const char* name;
        long secondStartsBefore;
    };
    // Starting before call 1 puts the second designer ahead of any statement of the first's
    // transaction; starting before write puts him between the first's check and its write.
    for (const Case& c : {Case{"before the transaction", 1}, Case{"before the write", write}}) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"Weather", "Traffic"}) {
            // Both keywords are reset to distinct values so each case begins from the same rows.
            Connect().execute("update SMS_Application set App_KeyWord = ? where App_name = ?",
                              {std::string("k") + name, std::string(name)});
        }
        std::optional<AppDetails> weather = ReadAppForEdit(*db_, "Weather");
        ASSERT_TRUE(weather);
        EditAppOriginalValues = *weather;
        edited = *weather;
        edited.keyword = "samekw";
        const std::size_t seen = messages.shown().size();
        // The first designer's dialog check passes before the second starts.
        ASSERT_TRUE(CheckAppNameKeywordUnique(CheckAppKeyWord, edited));
        // The second designer works on his own connection and returns 0 when written, 1 when
        // refused with the keyword message, 2 for another refusal, 3 when Traffic cannot be read
        // and 4 when his dialog check fails.
        document::testing::SecondDesigner second([&] {
            odbc::Connection db;
            std::optional<AppDetails> traffic = ReadAppForEdit(db, "Traffic");
            if (!traffic) {
                return 3;
            }
            EditAppOriginalValues = *traffic;
            traffic->keyword = "samekw";
            if (!CheckAppNameKeywordUnique(CheckAppKeyWord, *traffic)) {
                return 4;
            }
            if (UpdateAppDetails(db, *traffic)) {
                return 0;
            }
            return Shown().back() == KeywordExistsMessage ? 1 : 2;
        });
        second.GoBefore(c.secondStartsBefore, "SQLExecDirect");
        const bool first = UpdateAppDetails(*db_, edited);
        const int secondOutcome = second.Finish();
        odbc::fault::Clear();
        document::testing::ExpectOneWinner(first, secondOutcome, messages, seen,
                                           KeywordExistsMessage);
        // Whatever the order, exactly one side's keyword is samekw and the other keeps its reset
        // value.
        EXPECT_EQ(keywordOf("Weather"), first ? "samekw" : "kWeather");
        EXPECT_EQ(keywordOf("Traffic"), first ? "kTraffic" : "samekw");
        // The shared connection is closed again after the update, won or lost.
        EXPECT_FALSE(db_->isOpen());
    }
}

// Four designers at the same moment, again and again: two change the keywords of applications
// of their own, two register new applications. Each checks the others' names and keywords where
// he writes, and none is refused for another's work.
TEST_P(EditAppDb, EditingAndRegisteringAtOnceAreNeverRefused) {
    constexpr int kDesigners = 4;
    constexpr int kRounds = 60;
    const auto name = [](int i) { return "Edited" + std::to_string(i); };
    // Keywords carry designer and round, so no two designers ever want the same keyword.
    const auto keyword = [](int i, int round) {
        return "e" + std::to_string(i) + "r" + std::to_string(round);
    };
    // Applications exist only for the even designers, the editors; designer 0's is enabled and
    // designer 2's disabled.
    for (int i = 0; i < kDesigners; i += 2) {
        AddApplication(name(i), keyword(i, -1), i % 4 == 0);
    }
    const auto edit = [&](int i) {
        odbc::Connection db;
        for (int round = 0; round < kRounds; ++round) {
            // Each round reads the application afresh and makes it the original before changing
            // the keyword.
            std::optional<AppDetails> details = ReadAppForEdit(db, name(i));
            if (!details) {
                return 2;
            }
            EditAppOriginalValues = *details;
            details->keyword = keyword(i, round);
            if (!UpdateAppDetails(db, *details)) {
                return 1;
            }
        }
        return 0;
    };
    const auto registerNew = [&](int i) {
        for (int round = 0; round < kRounds; ++round) {
            if (!document::testing::RegisterApplication(name(i) + "n" + std::to_string(round),
                                                        keyword(i, round))) {
                return 1;
            }
        }
        return 0;
    };
    // Even designers edit, odd designers register new applications.
    document::testing::DesignersAtOnce designers(
        kDesigners, [&](int i) { return i % 2 == 0 ? edit(i) : registerNew(i); });
    designers.Go();
    const std::vector<document::testing::DesignersAtOnce::Outcome> outcomes = designers.Finish();
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kDesigners));
    for (int i = 0; i < kDesigners; ++i) {
        SCOPED_TRACE(name(i));
        // Every designer finishes with status 0 and no message: none was refused because of
        // another's concurrent work.
        EXPECT_EQ(outcomes[i].status, 0) << "some of his work failed";
        EXPECT_EQ(outcomes[i].messages, std::vector<std::string>{});
    }
    // Weather and Traffic, the two edited applications, and kRounds new ones from each of the two
    // registrants: 2 + 2 + 120 = 124.
    EXPECT_EQ(Count("select count(*) from SMS_Application"), 2 + 2 + 2 * kRounds);
}

TEST_P(EditAppDb, DataSourceThatCannotBeOpenedIsReportedAndNothingWritten) {
    struct Case {
        const char* what;
        void (*change)(AppDetails&);
    };
    std::vector<Case> cases{{"unknown data source", [](AppDetails& d) { d.dsn = "NoSuchSource"; }}};
    // The wrong-password case runs only where the engine checks passwords.
    if (engine() != document::EngineAccess) {  // the file engine takes any password
        // A password that tries to add an attribute stays a wrong password.
        cases.push_back(
            {"wrong password", [](AppDetails& d) { d.password += "x;DSN=NoSuchSource"; }});
    }
    const std::string before = Rows();
    for (const Case& c : cases) {
        AppDetails edited = EditAppOriginalValues;
        c.change(edited);
        const std::size_t shownBefore = messages.shown().size();
        // The failed connection test refuses the edit with one warning under the designer's
        // caption.
        EXPECT_EQ(Apply(edited), EditOutcome::Refused) << c.what;
        ASSERT_EQ(messages.shown().size(), shownBefore + 1) << c.what;
        const ui::ShownMessage& shown = messages.shown().back();
        EXPECT_EQ(shown.icon, ui::Icon::Warning) << c.what;
        EXPECT_EQ(shown.caption, "VPX Statewright") << c.what;
        EXPECT_EQ(shown.text.rfind("Failed to connect to the database.", 0), 0u) << shown.text;
        EXPECT_NE(shown.text.find("Please verify that correct username and password was given."),
                  std::string::npos)
            << shown.text;
    }
    // A failed connection test stops OK before any question or file dialog.
    EXPECT_EQ(files_.opened, 0) << "no question and no file dialog after a failed test";
    EXPECT_EQ(Rows(), before);
}

TEST(AppConnectionFailure, OracleLoginErrorsGetTheShortMessage) {
    for (const char* text : {"ORA-01017: invalid username/password", "ORA-01005: null password",
                             "[unixODBC] SQLSetConnectAttr failed"}) {
        // Two Oracle login errors and a failed connect attribute all get the short
        // BadLoginMessage.
        EXPECT_EQ(AppConnectionFailureMessage(text), BadLoginMessage) << text;
    }
    // Other text is placed after "returned:\n" and its own trailing newline separates it from the
    // last sentence, giving "...returned:\nAccess denied\nPlease verify...".
    EXPECT_EQ(AppConnectionFailureMessage("Access denied\n"),
              "Failed to connect to the database. The following error was returned:\nAccess "
              "denied\nPlease verify that correct username and password was given.");
}

TEST_P(EditAppDb, FailedSecondUpdateTakesTheFirstBackAndIsShown) {
    AppDetails edited = EditAppOriginalValues;
    edited.synopsis = "Changed";
    // Sixty characters exceed APP_DB_USERID on every engine but the file engine.
    edited.user = std::string(60, 'u');                    // longer than the column
    const bool fits = engine() == document::EngineAccess;  // the file engine takes any length
    const std::string before = Rows();
    // The synopsis is written to the application row first; the too-long user then fails the
    // data-source row's update.
    EXPECT_EQ(UpdateAppDetails(*db_, edited), fits);
    EXPECT_FALSE(db_->isOpen());
    if (!fits) {
        // The first update is rolled back with the second, and the shown error names the column.
        EXPECT_EQ(Rows(), before) << "both rows or neither";
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
        EXPECT_NE(messages.shown()[0].text.find("APP_DB_USERID"), std::string::npos)
            << messages.shown()[0].text;
    }
}

TEST_P(EditAppDb, FailureAtAnyCallOfAnEditLeavesRowsAndSignalAsBeforeOrAsAfter) {
    AppDetails edited = EditAppOriginalValues;
    edited.synopsis = "Changed";
    edited.keyword = "climate";
    // The rows and the keyword's signal to the server.
    auto state = [&] { return Rows() + " " + ReloadRow(); };
    // reset writes the original values back and clears the keyword signal, so each round starts
    // from before.
    auto reset = [&] {
        ASSERT_TRUE(UpdateAppDetails(*db_, EditAppOriginalValues));
        Connect().execute("update App_Reload set AppKeyword = NULL");
    };
    const std::string before = state();
    // One clean run records after, which must carry the "changed" signal.
    ASSERT_EQ(Apply(edited), EditOutcome::Accepted);
    const std::string after = state();
    ASSERT_NE(after.find("changed"), std::string::npos);
    reset();
    odbc::fault::Scope faults;
    long failures = 0;
    // Call nth fails: a refused edit must equal before and an accepted one after; an accepted edit
    // without the fault firing means nth is past the last call.
    for (long nth = 1; nth < 300; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        odbc::fault::FailAt(nth);
        const EditOutcome outcome = Apply(edited);
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        const std::string now = state();
        if (outcome == EditOutcome::Refused) {
            ASSERT_TRUE(fired);
            ASSERT_EQ(now, before);
            ++failures;
            continue;
        }
        ASSERT_EQ(now, after) << "reported done: all of it";
        if (!fired) {
            break;
        }
        reset();
    }
    // More than five refused rounds show that the fault reached the edit's statements and not only
    // its connect.
    EXPECT_GT(failures, 5);
}

TEST_P(EditAppDb, UncompilingDeletesCompiledAndProvisioningRowsAndDisables) {
    // A provisioned user and one state give the uncompiling rows to delete.
    const std::int64_t user = AddUserRow("Ann", "Lee", "447700900001");
    Provision(appId_, user, "Y");
    odbc::Connection db = Connect();
    db.execute(
        "insert into States (State_ID, State_Name, App_id, Contents_Type, Message) values "
        "(1, 'Start', ?, 1, 'Hello')",
        {appId_});

    // Uncompiling runs inside the details update's transaction, between its begin and its commit.
    ASSERT_TRUE(BeginAppDetailsUpdate(*db_, EditAppOriginalValues));
    ASSERT_TRUE(UncompileAndDisableApp(*db_, "Weather"));
    ASSERT_TRUE(CommitAppDetailsUpdate(*db_));

    EXPECT_EQ(Count("select count(*) from state_transition where app_id = ?", {appId_}), 0);
    EXPECT_EQ(Count("select count(*) from STATES where app_id = ?", {appId_}), 0);
    EXPECT_EQ(Provisioned("447700900001"), std::vector<std::string>{});
    EXPECT_EQ(Rows().substr(0, 28), "Weather|weather|Forecasts|d|");
    // The second reload field carries "true"; the keyword field stays empty.
    EXPECT_EQ(ReloadRow(), "|true||");
    EXPECT_TRUE(Shown().empty());
}

TEST_P(EditAppDb, UncompilingFailureAtAnyCallCommitsNothingAndIsShown) {
    const std::int64_t user = AddUserRow("Ann", "Lee", "447700900001");
    // Puts back what an uncompiling removes: the provisioning, one state and status 'e'.
    auto compiledAndProvisioned = [&] {
        Provision(appId_, user, "Y");
        odbc::Connection db = Connect();
        db.execute(
            "insert into States (State_ID, State_Name, App_id, Contents_Type, Message) values "
            "(1, 'Start', ?, 1, 'Hello')",
            {appId_});
        db.execute("update SMS_Application set App_Status = 'e' where App_id = ?", {appId_});
    };
    // state takes the rows' first 28 characters (name, keyword, synopsis, status), the
    // provisioning list and the count of states.
    auto state = [&] {
        return Rows().substr(0, 28) + " " + ::testing::PrintToString(Provisioned("447700900001")) +
               " " +
               std::to_string(Count("select count(*) from STATES where app_id = ?", {appId_}));
    };
    compiledAndProvisioned();
    const std::string before = state();
    // Disabled, nothing provisioned and no states left.
    const std::string after = "Weather|weather|Forecasts|d| {} 0";
    odbc::fault::Scope faults;
    long failures = 0;
    for (long nth = 1; nth < 200; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        // Releasing the shared connection makes each round connect afresh, so call nth is the same
        // call every round.
        document::ReleaseConfigDatabase();
        const std::size_t seen = messages.shown().size();
        // The && chain stops at the first step that fails, so no later step runs after a failure.
        odbc::fault::FailAt(nth);
        (void)(BeginAppDetailsUpdate(*db_, EditAppOriginalValues) &&
               UncompileAndDisableApp(*db_, "Weather") && CommitAppDetailsUpdate(*db_));
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        const std::string now = state();
        // Here success is judged from the rows alone: unchanged rows must come with a fired fault
        // and a newly shown message.
        if (now == before) {
            ASSERT_TRUE(fired);
            EXPECT_GT(messages.shown().size(), seen) << "the failure is shown";
            ++failures;
            continue;
        }
        ASSERT_EQ(now, after) << "all of it or nothing";
        if (!fired) {
            break;
        }
        // A success that still fired a fault is followed by restoring the compiled rows for the
        // next round.
        compiledAndProvisioned();
    }
    // More than three refused rounds show that the fault reached the uncompiling's statements.
    EXPECT_GT(failures, 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, EditAppDb, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
