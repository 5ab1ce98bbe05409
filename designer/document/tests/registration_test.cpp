// Registration of applications in the configuration database, on every engine.
#include "vpx/document/registration.h"

#include <gtest/gtest.h>

#include <optional>

#include "config_db_fixture.h"
#include "control_call.h"
#include "second_designer.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/odbc/fault.h"
#include "vpx/registry.h"

namespace vpx::document {
namespace {

using testing::AppDetailsAnswer;

// One application row joined to its data-source row; accessMode stays -1 when the column is null.
struct AppRow {
    std::string status, keyword, synopsis, compiled, dsn, user, password;
    std::int64_t accessMode = -1;
};

class AppRegistration : public testing::ConfigDbTest {
  protected:
    // The name is matched in C++ over every joined row and the first match is returned. The inner
    // join means an application whose data-source id names no data-source row reads as absent,
    // which is how the first save test checks that the two rows are linked.
    std::optional<AppRow> ReadApp(const std::string& name) {
        odbc::Connection connection = Connect();
        odbc::ResultSet rows = connection.query(
            "select a.App_name, a.App_Status, a.App_KeyWord, a.App_Synopsis, a.Compiled, "
            "a.Access_Mode, d.App_DSN, d.APP_DB_USERID, d.APP_DB_PASSWORD "
            "from SMS_Application a, SMS_App_DataBase d where a.App_Db_Id = d.App_Db_Id");
        while (rows.next()) {
            if (rows.textOrEmpty(0) != name) {
                continue;
            }
            // Columns are taken out of select order: the aggregate's order is status, keyword,
            // synopsis, compiled, dsn, user, password, then access mode, so column 5 comes last.
            return AppRow{rows.textOrEmpty(1), rows.textOrEmpty(2),         rows.textOrEmpty(3),
                          rows.textOrEmpty(4), rows.textOrEmpty(6),         rows.textOrEmpty(7),
                          rows.textOrEmpty(8), rows.integer(5).value_or(-1)};
        }
        return std::nullopt;
    }

    // Scripts both dialogs of a new application.
    void Define(const std::string& name, const std::string& keyword, bool anonymous,
                AppDbDetails details) {
        // Queues one answer for the data-source dialog and one for the application details dialog;
        // the synopsis is derived from the name, so "Weather" gives "About Weather".
        ui.dbDialogs.push_back(details);
        ui.appDialogs.push_back(AppDetailsAnswer{name, keyword, "About " + name, anonymous});
    }

    // A new "Weather" application with one Query Box, saved (and so registered) at path.
    void SaveWeather(CStatewrightDoc& doc, const std::string& path) {
        // Anonymous is true here, which the first save test reads back as access mode 1.
        Define("Weather", "weather", true, {"WeatherDsn", "weatheruser", "weatherpw"});
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_NE(doc.CreateQueryBoxItem(), nullptr);
        ASSERT_TRUE(doc.OnSaveDocument(path)) << ::testing::PrintToString(messages.texts());
    }

    // Closes and forgets doc as the program does, leaving the application state of a program
    // that has no document.
    void Close(std::unique_ptr<CStatewrightDoc>& doc) {
        // Clearing the application name as well as the document lets a later open start from a
        // program with no application loaded.
        doc->OnCloseDocument();
        doc.reset();
        CurrentAppName.clear();
    }

    // Number of SQLExecDirect calls that run() makes.
    template <typename Run>
    long ExecCalls(Run run) {
        // The failure point is set far beyond any call run() makes, so run() completes and the
        // fault layer only counts its SQLExecDirect calls; clearing afterwards leaves no failure
        // armed for the test's next step.
        odbc::fault::FailAt(1'000'000, "SQLExecDirect");
        run();
        long calls = odbc::fault::CallCount();
        odbc::fault::Clear();
        return calls;
    }

    odbc::fault::Scope faults;
};

// A new application exists only in memory until its first save writes both rows.
TEST_P(AppRegistration, NewApplicationIsRegisteredAtItsFirstSave) {
    CStatewrightDoc doc;
    Define("Weather", "weather", true, {"WeatherDsn", "weatheruser", "weatherpw"});
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "Weather");
    EXPECT_EQ(CurrentDocument, &doc);
    EXPECT_EQ(DocumentOpenMode, "New");
    EXPECT_EQ(CountApplications("Weather"), 0) << "not registered before the first save";

    ASSERT_TRUE(doc.OnSaveDocument(files.File("weather.sdg")))
        << ::testing::PrintToString(messages.texts());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), files.File("weather.sdg"));
    EXPECT_EQ(doc.GetTitle(), "weather.sdg");
    std::optional<AppRow> row = ReadApp("Weather");
    ASSERT_TRUE(row) << "the application row names its own data-source row";
    // The new application's row starts with status "d", access mode 1 for an anonymous
    // application, and an empty compiled column.
    EXPECT_EQ(row->status, "d");
    EXPECT_EQ(row->accessMode, 1);
    EXPECT_EQ(row->keyword, "weather");
    EXPECT_EQ(row->synopsis, "About Weather");
    EXPECT_EQ(row->compiled, "");
    EXPECT_EQ(row->dsn, "WeatherDsn");
    EXPECT_EQ(row->user, "weatheruser");
    EXPECT_EQ(row->password, "weatherpw");

    // A second save of the same application must not add a second application or data-source row.
    ASSERT_TRUE(doc.OnSaveDocument(files.File("weather.sdg")));
    EXPECT_EQ(CountApplications("Weather"), 1);
    EXPECT_EQ(CountDataSourceRows(), 1);
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
}

TEST_P(AppRegistration, TakenNameOrKeywordIsRefused) {
    CStatewrightDoc doc;
    ASSERT_NO_FATAL_FAILURE(SaveWeather(doc, files.File("weather.sdg")));
    struct Case {
        const char* name;
        const char* keyword;
        const char* message;  // null: accepted
    };
    // Each case is a name and keyword tried against the registered Weather application, with the
    // message expected when refused.
    const Case cases[] = {
        {"Weather", "other",
         "An application already exists with this name. Please specify a "
         "different application name."},
        {"News", "weather",
         "An application already exists with this keyword. Please specify a "
         "different keyword."},
        {"News", "news", nullptr},
    };
    // Where the engine's columns ignore letter case, another case is the same name or keyword.
    const bool ignoresCase = GetParam() != EngineOracle;
    // On Oracle these columns compare case-sensitively, so "WEATHER" is accepted as a new name or
    // keyword there and refused on the other engines.
    const Case twins[] = {
        {"WEATHER", "news", ignoresCase ? cases[0].message : nullptr},
        {"News", "WEATHER", ignoresCase ? cases[1].message : nullptr},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(twins), std::end(twins));
    for (const Case& c : all) {
        SCOPED_TRACE(std::string(c.name) + " " + c.keyword);
        // A fresh message script for each case, so a case sees only the messages its own check
        // showed.
        ui::ScriptedMessages shown;
        // CheckNewApplication returns true for an accepted pair, and then makes the checked name
        // the current application.
        EXPECT_EQ(CheckNewApplication(c.name, c.keyword, ""), c.message == nullptr);
        if (c.message != nullptr) {
            ASSERT_EQ(shown.shown().size(), 1U);
            EXPECT_EQ(shown.shown()[0].text, c.message);
            EXPECT_EQ(shown.shown()[0].caption, "VPX Statewright");
            EXPECT_EQ(shown.shown()[0].icon, ui::Icon::Information);
        } else {
            EXPECT_TRUE(shown.shown().empty());
            EXPECT_EQ(CurrentAppName, c.name);
        }
    }
}

// Save As defines a second application with its own dialogs and registers it while the first keeps
// its rows.
TEST_P(AppRegistration, SaveAsRegistersASecondApplication) {
    auto doc = std::make_unique<CStatewrightDoc>();
    ASSERT_NO_FATAL_FAILURE(SaveWeather(*doc, files.File("weather.sdg")));
    Define("News", "news", false, {"NewsDsn", "", "newspw"});
    ui.savePaths.push_back(files.File("news.sdg"));
    ASSERT_TRUE(doc->OnFileSaveAs()) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(ui.proposedNames.back(), "News");
    EXPECT_EQ(doc->GetTitle(), "news.sdg");
    EXPECT_EQ(doc->GetPathName(), files.File("news.sdg"));
    EXPECT_FALSE(doc->IsModified());
    std::optional<AppRow> news = ReadApp("News");
    ASSERT_TRUE(news);
    // Anonymous false gives access mode 0; the empty user is stored as given.
    EXPECT_EQ(news->accessMode, 0);
    EXPECT_EQ(news->dsn, "NewsDsn");
    EXPECT_EQ(news->user, "");
    EXPECT_TRUE(ReadApp("Weather")) << "the first application keeps its rows";
    // The item's description shows Save As pushed the new data source, empty user and password
    // into the existing Query Box.
    EXPECT_EQ(testing::ShellTest::Describe(*doc->Items()[0]),
              "Query_Box_1|NewsDsn||newspw|untested");

    // Closing and reopening checks that the new file is bound to News and that its data source is
    // read back from the database.
    Close(doc);
    CStatewrightDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(files.File("news.sdg")));
    EXPECT_EQ(CurrentAppName, "News");
    EXPECT_EQ(AppDbDsn, "NewsDsn");
}

TEST_P(AppRegistration, CancelledSaveAsKeepsTheApplication) {
    CStatewrightDoc doc;
    ASSERT_NO_FATAL_FAILURE(SaveWeather(doc, files.File("weather.sdg")));
    Define("News", "news", false, {"NewsDsn", "", ""});
    // A null save path stands for the dialog being cancelled; the name, keyword and data source
    // then stay those of Weather and nothing is registered.
    ui.savePaths.push_back(std::nullopt);
    EXPECT_FALSE(doc.OnFileSaveAs());
    EXPECT_EQ(CurrentAppName, "Weather");
    EXPECT_EQ(CurrentAppKeyword, "weather");
    EXPECT_EQ(AppDbDsn, "WeatherDsn");
    EXPECT_EQ(CountApplications("News"), 0);
}

TEST_P(AppRegistration, OpeningARegisteredFileReadsItsDataSource) {
    auto first = std::make_unique<CStatewrightDoc>();
    ASSERT_NO_FATAL_FAILURE(SaveWeather(*first, files.File("weather.sdg")));
    Close(first);
    // The data source and anonymous mode are cleared before opening so the values checked
    // afterwards must come from the database.
    AppDbDsn.clear();
    CurrentAppAnonymousMode = 0;

    CStatewrightDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(files.File("weather.sdg")))
        << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(CurrentAppName, "Weather");
    EXPECT_EQ(doc.GetTitle(), "weather.sdg");
    EXPECT_EQ(AppDbDsn, "WeatherDsn");
    EXPECT_EQ(AppDbUser, "weatheruser");
    EXPECT_EQ(CurrentAppAnonymousMode, 1);
    EXPECT_EQ(DocumentOpenMode, "Open");
    EXPECT_EQ(AppOpenLock, 1);
    EXPECT_EQ(CurrentDocument, &doc);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(doc.Items().size(), 1U);
    EXPECT_EQ(testing::ShellTest::Describe(*doc.Items()[0]),
              "Query_Box_1|WeatherDsn|weatheruser|weatherpw|untested");

    // A second file is refused and changes nothing of the open one.
    {
        // Opening any file while a document holds the open lock is refused with a message and
        // leaves the lock and current document as they were.
        CStatewrightDoc second;
        EXPECT_FALSE(second.OnOpenDocument(files.File("weather.sdg")));
        second.OnCloseDocument();
    }
    EXPECT_EQ(messages.texts().back(), "Only one application can be opened at one time.");
    EXPECT_EQ(CurrentDocument, &doc);
    EXPECT_EQ(AppOpenLock, 1);
}

// The file is written with an application name that has no database rows, so opening it must
// define the application again through the dialogs.
TEST_P(AppRegistration, UnregisteredFileIsDefinedAnewAndRegisteredAtSave) {
    {
        CStatewrightDoc orphan;
        CurrentAppName = "Orphan";
        CStatewrightCntrItem* query = orphan.CreateQueryBoxItem();
        ASSERT_NE(query, nullptr);
        ole::Variant result;
        ASSERT_TRUE(CallControlMethod(*query->GetControl(), "MarkTested", result, {}));
        orphan.WriteFile(files.File("orphan.sdg"));
    }
    CurrentAppName.clear();
    // The name answer "ignored" is not used: the application keeps the name stored in the file,
    // and only the keyword and data source come from the dialogs.
    Define("ignored", "orphan", false, {"OrphanDsn", "u", "p"});
    CStatewrightDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(files.File("orphan.sdg")))
        << ::testing::PrintToString(messages.texts());
    // The scripted dialog recorded the registering flag as 1 while it was shown; after the open
    // the flag is back to 0.
    EXPECT_EQ(ui.registeringOpenedApp, (std::vector<int>{1})) << "the name is the file's";
    EXPECT_EQ(RegisteringOpenedApp, 0);
    EXPECT_EQ(CurrentAppName, "Orphan");
    EXPECT_EQ(doc.GetTitle(), "Orphan");
    EXPECT_TRUE(doc.IsModified());
    // The Query Box was marked tested before the file was written, yet after opening it shows the
    // new data source and "untested".
    EXPECT_EQ(testing::ShellTest::Describe(*doc.Items()[0]), "Query_Box_1|OrphanDsn|u|p|untested");
    EXPECT_EQ(CountApplications("Orphan"), 0);

    ASSERT_TRUE(doc.OnSaveDocument(files.File("orphan.sdg")));
    std::optional<AppRow> row = ReadApp("Orphan");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->keyword, "orphan");
    EXPECT_EQ(row->dsn, "OrphanDsn");
}

// A first registration counts the statements one registration runs; failing the same call number
// in a second registration fails its last statement, the application insert.
TEST_P(AppRegistration, FailedSecondInsertLeavesNeitherRow) {
    CStatewrightDoc doc;
    CurrentAppName = "Weather";
    CurrentAppKeyword = "weather";
    AppDbDsn = "WeatherDsn";
    long calls = ExecCalls([&] { ASSERT_TRUE(RegisterApplicationInDb(doc, GetConfigDsn())); });
    ASSERT_GT(calls, 0);
    // The application row's insert is the last statement of a registration.
    CurrentAppName = "News";
    CurrentAppKeyword = "news";
    odbc::fault::FailAt(calls, "SQLExecDirect");
    EXPECT_FALSE(RegisterApplicationInDb(doc, GetConfigDsn()));
    EXPECT_TRUE(odbc::fault::Fired());
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_NE(messages.shown()[0].text.find("Injected failure"), std::string::npos)
        << messages.shown()[0].text;
    EXPECT_EQ(CountApplications("News"), 0);
    // One data-source row remains, Weather's, so News's data-source insert was undone together
    // with the failed application insert.
    EXPECT_EQ(CountDataSourceRows(), 1) << "the data-source row went with the failed insert";
}

// The count of statements in one registration check lets the save's check fail on its last
// statement.
TEST_P(AppRegistration, FailedCheckDoesNotRegisterAgain) {
    CStatewrightDoc doc;
    ASSERT_NO_FATAL_FAILURE(SaveWeather(doc, files.File("weather.sdg")));
    long calls =
        ExecCalls([] { EXPECT_EQ(CheckApplicationInDb(), document::Registration::Registered); });
    doc.SetModifiedFlag();
    odbc::fault::FailAt(calls, "SQLExecDirect");
    EXPECT_FALSE(doc.OnSaveDocument(files.File("weather.sdg")));
    // A save whose check failed reports failure, stays modified and adds no rows.
    EXPECT_TRUE(doc.IsModified()) << "a save that could not be checked stays unsaved";
    EXPECT_EQ(CountApplications("Weather"), 1);
    EXPECT_EQ(CountDataSourceRows(), 1);
}

// Two designers give their new applications one keyword at once. Each passed the details
// dialog's check; the second registers before the first's check, or between the first's check
// and its write. One application is registered; the other designer is told the keyword is taken
// and nothing of his is written.
TEST_P(AppRegistration, KeywordRaceHasOneWinnerAndTheOtherIsTold) {
    // The Weather registration here only measures `write`, the number of statements one
    // registration runs.
    CStatewrightDoc doc;
    CurrentAppName = "Weather";
    CurrentAppKeyword = "weather";
    AppDbDsn = "WeatherDsn";
    // The application row's insert is the last statement of a registration.
    const long write = ExecCalls([&] { ASSERT_TRUE(RegisterApplicationInDb(doc, GetConfigDsn())); });
    struct Case {
        const char* name;
        long secondStartsBefore;
    };
    // The second designer starts before the first's first statement, or before its last one, which
    // is the application insert.
    const Case cases[] = {{"before the check", 1}, {"between the check and the write", write}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's winner is removed so each case starts with the keyword free; its
        // data-source row stays.
        Connect().execute("delete from SMS_Application where App_KeyWord = 'samekw'");
        // Names differ between the two cases so an application left by the first case cannot
        // collide by name with the second.
        const std::string other = std::string("Other") + (c.secondStartsBefore == 1 ? "1" : "2");
        const std::string third = std::string("Third") + (c.secondStartsBefore == 1 ? "1" : "2");
        const std::size_t seen = messages.shown().size();
        ASSERT_TRUE(CheckNewApplication(other, "samekw", ""));
        // The second designer reports 3 if its check refuses the keyword, 0 if it registers, 1 if
        // told the keyword is in use, and 2 for any other failure.
        testing::SecondDesigner second([&] {
            if (!CheckNewApplication(third, "samekw", "")) {
                return 3;
            }
            AppDbDsn = third;
            if (RegisterApplicationInDb(doc, GetConfigDsn())) {
                return 0;
            }
            return messages.texts().back() == KeywordInUseMessage ? 1 : 2;
        });
        AppDbDsn = other;
        // The second designer runs before the first one's SQLExecDirect call numbered
        // secondStartsBefore.
        second.GoBefore(c.secondStartsBefore, "SQLExecDirect");
        const bool first = RegisterApplicationInDb(doc, GetConfigDsn());
        const int secondOutcome = second.Finish();
        odbc::fault::Clear();
        testing::ExpectOneWinner(first, secondOutcome, messages, seen, KeywordInUseMessage);
        odbc::Connection db = Connect();
        odbc::ResultSet rows = db.query(
            "select a.App_name, d.App_DSN from SMS_Application a, SMS_App_DataBase d where "
            "a.App_Db_Id = d.App_Db_Id and a.App_KeyWord = 'samekw'");
        ASSERT_TRUE(rows.next());
        // Whichever designer won owns the keyword, and its data-source row carries its own name as
        // DSN.
        EXPECT_EQ(rows.textOrEmpty(0), first ? other : third);
        EXPECT_EQ(rows.textOrEmpty(1), rows.textOrEmpty(0)) << "with its own data-source row";
        EXPECT_FALSE(rows.next()) << "one application holds the keyword";
    }
    // Weather's data-source row plus one per case's winner gives 3; a fourth would mean a loser
    // wrote one.
    EXPECT_EQ(CountDataSourceRows(), 3) << "the losers wrote no data-source row";
}

// Two designers define a new application of one name, and the other registers his first. This
// designer's save does not take that application for his own: he is told the name is taken, and
// his document stays unsaved, to be saved under another name.
TEST_P(AppRegistration, NameThatAnotherDesignerRegisteredMeanwhileIsRefusedAtTheSave) {
    CStatewrightDoc doc;
    Define("Weather", "weather", true, {"WeatherDsn", "", ""});
    ASSERT_TRUE(doc.OnNewDocument());
    {
        // The other designer registers the same application name under keyword "forecast"; the
        // keyword and data source are put back for this designer's save.
        CStatewrightDoc others;
        CurrentAppKeyword = "forecast";
        AppDbDsn = "OtherDsn";
        ASSERT_TRUE(RegisterApplicationInDb(others, GetConfigDsn()));
        CurrentAppKeyword = "weather";
        AppDbDsn = "WeatherDsn";
    }
    // The save finds the name taken by another application and refuses rather than treating those
    // rows as this document's.
    EXPECT_FALSE(doc.OnSaveDocument(files.File("weather.sdg")));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{NameInUseMessage});
    EXPECT_TRUE(doc.IsModified());
    std::optional<AppRow> row = ReadApp("Weather");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->keyword, "forecast") << "the other designer's application, untouched";
    EXPECT_EQ(CountApplications("Weather"), 1);

    // Saved as an application of its own, it is registered.
    Define("Rain", "rain", false, {"RainDsn", "", ""});
    ui.savePaths.push_back(files.File("rain.sdg"));
    EXPECT_TRUE(doc.OnFileSaveAs()) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(CountApplications("Rain"), 1);
    EXPECT_FALSE(doc.IsModified());
}

// SaveWithoutRegistration lets one save skip registration and is reset by that save.
TEST_P(AppRegistration, RenamedApplicationSavesWithoutRegistration) {
    CStatewrightDoc doc;
    Define("Weather", "weather", false, {"WeatherDsn", "", ""});
    ASSERT_TRUE(doc.OnNewDocument());
    SaveWithoutRegistration = 1;
    EXPECT_TRUE(doc.OnSaveDocument(files.File("weather.sdg")));
    EXPECT_EQ(SaveWithoutRegistration, 0);
    EXPECT_EQ(CountApplications("Weather"), 0);
}

// Every test of the suite runs once for each configured engine.
INSTANTIATE_TEST_SUITE_P(Engines, AppRegistration, testing::AllEngines(), testing::EngineTestName);

}  // namespace
}  // namespace vpx::document

namespace vpx::document {
namespace {

// Tests the shared configuration-database connection that OpenConfigDatabase hands out.
class SharedConnection : public testing::ConfigDbTest {};

TEST_P(SharedConnection, OpensOnceAndIsReusedUntilReleased) {
    odbc::Connection* first = OpenConfigDatabase();
    ASSERT_NE(first, nullptr) << ::testing::PrintToString(messages.texts());
    EXPECT_TRUE(first->isOpen());
    EXPECT_EQ(OpenConfigDatabase(), first) << "an open connection is not opened again";
    // A transaction is begun on every engine but Oracle; the rollback ends it before the
    // connection is released.
    EXPECT_EQ(BeginTransForEngine(*first), engine() != "Oracle");
    EXPECT_EQ(first->inTransaction(), engine() != "Oracle");
    first->rollback();
    // Once released, ConfigDatabase reports no connection, and the next OpenConfigDatabase opens a
    // new one.
    ReleaseConfigDatabase();
    EXPECT_EQ(ConfigDatabase(), nullptr);
    odbc::Connection* again = OpenConfigDatabase();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isOpen());
    EXPECT_TRUE(messages.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedConnection, testing::AllEngines(), testing::EngineTestName);

}  // namespace
}  // namespace vpx::document

namespace vpx::document {
namespace {

// Tests what the user is told when the configured data source points at a server that cannot be
// reached; only the Oracle engine is used.
class UnreachableServer : public testing::ConfigDbTest {};

TEST_P(UnreachableServer, ConnectionsSayTheServerIsNotInitialised) {
    std::string path = files.File("weather.sdg");
    {
        CStatewrightDoc doc;
        CurrentAppName = "Weather";
        // The file is written before the data source is redirected, so the open below fails on the
        // connection rather than on the file.
        doc.WriteFile(path);
    }
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerRegistryKey, UserDsnValue,
                                    testing::UnreachableOracleDsn),
              registry::Status::Ok);
    EXPECT_EQ(OpenConfigDatabase(), nullptr);
    CStatewrightDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path));
    // Exactly two messages are shown: the connection failure, then the open's failure, which
    // repeats it after "Cannot open application.".
    ASSERT_EQ(messages.shown().size(), 2U) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(messages.shown()[0].text,
              "Unable to connect to database server. Please make sure that your database server is "
              "initialised.");
    EXPECT_EQ(messages.shown()[1].text,
              "Cannot open application. Unable to connect to database server. Please make sure "
              "that your database server is initialised.");
    for (const ui::ShownMessage& shown : messages.shown()) {
        EXPECT_EQ(shown.icon, ui::Icon::Information);
        EXPECT_EQ(shown.caption, "VPX Statewright");
    }
    // A failed open leaves the application open lock released.
    EXPECT_EQ(AppOpenLock, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnreachableServer, ::testing::Values(std::string("Oracle")),
                         testing::EngineTestName);

}  // namespace
}  // namespace vpx::document
