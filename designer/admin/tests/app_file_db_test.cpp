// The edits that reach the application's document file: a new name is written into the file the
// user picks (only when it is the application's own), and a new data source marks every Query
// Box untested and uncompiles an application that has Query Boxes.
#include <gtest/gtest.h>

#include "control_call.h"
#include "users_db_fixture.h"
#include "vpx/admin/admin_rules.h"
#include "vpx/admin/app_edit.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/odbc/fault.h"

namespace vpx::admin::testing {
namespace {

// File Open as the designer runs it, without its window: the picked file is opened headless.
class HeadlessFiles : public AppFileAccess {
  public:
    std::optional<std::string> OpenAppFile() override {
        ++opened;
        if (!pick) {
            return std::nullopt;  // the user cancelled
        }
        document::CurrentAppName.clear();
        document = std::make_unique<document::CStatewrightDoc>();
        if (!document->OnOpenDocument(*pick)) {
            document.reset();
            return std::nullopt;
        }
        return *pick;
    }
    void CloseAppFile() override {
        if (document) {
            document->OnCloseDocument();
            document.reset();
        }
    }
    std::optional<std::string> pick;
    std::unique_ptr<document::CStatewrightDoc> document;
    int opened = 0;
};

class AppFileDb : public UsersDbTest {
  protected:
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
            {document::GetConfigDsn(), document::ConfigAccountName(), document::ConfigAccountPassword()});
        std::optional<AppDetails> read = ReadAppForEdit(*db_, "Weather");
        ASSERT_TRUE(read);
        EditAppOriginalValues = *read;
    }

    // A document of the application with a Message Box and queryBoxes tested Query Boxes.
    std::string WriteDocument(const std::string& app, int queryBoxes) {
        const std::string path = files.File(app + ".sdg");
        document::CStatewrightDoc doc;
        document::CurrentAppName = app;
        EXPECT_NE(doc.CreateMessageBoxItem(), nullptr);
        for (int i = 0; i < queryBoxes; ++i) {
            document::CStatewrightCntrItem* query = doc.CreateQueryBoxItem();
            ole::Variant result;
            EXPECT_TRUE(query != nullptr &&
                        document::CallControlMethod(*query->GetControl(), "MarkTested", result, {}));
        }
        doc.WriteFile(path);
        document::CurrentAppName.clear();
        return path;
    }

    // The application name stored in the file, and the "tested" flag of each Query Box.
    std::string Stored(const std::string& path) {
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
    std::string Text(const std::string& sql, std::int64_t key) {
        odbc::Connection db = Connect();
        odbc::ResultSet rows = db.query(sql, {key});
        return rows.next() ? rows.textOrEmpty(0) : "<no row>";
    }

    EditOutcome Apply(const AppDetails& edited) {
        AppDetailsEdit edit(*db_, files_);
        return edit.Apply(edited);
    }

    std::int64_t appId_ = 0;
    HeadlessFiles files_;
};

TEST_P(AppFileDb, NewNameIsWrittenIntoTheApplicationsOwnFileAndRows) {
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
    EXPECT_EQ(Count("select count(*) from state_transition where app_id = ?", {appId_}), 1)
        << "still compiled";
}

TEST_P(AppFileDb, FailureAtAnyCallOfARenameLeavesFileAndRowsAgreeing) {
    AppDetails edited = EditAppOriginalValues;
    edited.name = "Climate";
    odbc::fault::Scope faults;
    long failures = 0;
    for (long nth = 1; nth < 300; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        const std::string path = WriteDocument("Weather", 1);
        files_.pick = path;
        odbc::fault::FailAt(nth);
        const EditOutcome outcome = Apply(edited);
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        const std::string file = Stored(path);
        const std::string row = NameOfEditedRow();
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
        Connect().execute("update SMS_Application set App_name = 'Weather' where App_Db_Id = ?",
                          {std::int64_t{EditAppDbId}});
    }
    EXPECT_GT(failures, 5);
    EXPECT_EQ(document::CurrentDocument, nullptr);
}

TEST_P(AppFileDb, FileOfAnotherApplicationIsRefusedAndNothingWritten) {
    const std::string other = WriteDocument("Traffic", 0);
    files_.pick = other;
    AppDetails edited = EditAppOriginalValues;
    edited.name = "Climate";
    EXPECT_EQ(Apply(edited), EditOutcome::Refused);
    EXPECT_EQ(Shown(), std::vector<std::string>{NotOriginalFileMessage});
    EXPECT_EQ(document::CurrentDocument, nullptr);
    EXPECT_EQ(NameOfEditedRow(), "Weather");
    EXPECT_EQ(Stored(other), "Traffic");

    files_.pick.reset();  // File Open cancelled: refused without a message
    EXPECT_EQ(Apply(edited), EditOutcome::Refused);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(NameOfEditedRow(), "Weather");
}

// A new data source must accept the login: only the file engine takes any user name.
using DataSourceFileDb = AppFileDb;

TEST_P(DataSourceFileDb, NewDataSourceUntestsQueriesAndUncompilesTheApplication) {
    const std::int64_t user = AddUserRow("Ann", "Lee", "447700900001");
    Provision(appId_, user, "Y");
    const std::string path = WriteDocument("Weather", 2);
    files_.pick = path;
    AppDetails edited = EditAppOriginalValues;
    edited.user = "reader";
    messages.Push(ui::Answer::Yes);
    EXPECT_EQ(Apply(edited), EditOutcome::AcceptedThroughDataSource);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0].text, DataSourceChangeQuestion);
    EXPECT_EQ(Stored(path), "Weather untested untested") << "both Query Boxes are untested";
    EXPECT_EQ(Text("select APP_DB_USERID from SMS_App_DataBase where App_Db_Id = ?", EditAppDbId),
              "reader");
    EXPECT_EQ(Count("select count(*) from state_transition where app_id = ?", {appId_}), 0);
    EXPECT_EQ(Provisioned("447700900001"), std::vector<std::string>{});
    EXPECT_EQ(Text("select App_Status from SMS_Application where App_id = ?", appId_), "d");
    EXPECT_EQ(ReloadRow(), "|true||");
    EXPECT_EQ(document::CurrentDocument, nullptr);
}

TEST_P(DataSourceFileDb, WithoutQueryBoxesOnlyTheRowsChangeAndNoMeansNothing) {
    const std::string path = WriteDocument("Weather", 0);
    files_.pick = path;
    AppDetails edited = EditAppOriginalValues;
    edited.user = "reader";
    messages.Push(ui::Answer::No);
    EXPECT_EQ(Apply(edited), EditOutcome::Refused);
    EXPECT_EQ(files_.opened, 0) << "No opens no file";
    EXPECT_EQ(ReloadRow(), "|||");

    messages.Push(ui::Answer::Yes);
    EXPECT_EQ(Apply(edited), EditOutcome::AcceptedThroughDataSource);
    EXPECT_EQ(Text("select APP_DB_USERID from SMS_App_DataBase where App_Db_Id = ?", EditAppDbId),
              "reader");
    EXPECT_EQ(Count("select count(*) from state_transition where app_id = ?", {appId_}), 1)
        << "nothing is deleted";
    EXPECT_EQ(Text("select App_Status from SMS_Application where App_id = ?", appId_), "e");
    EXPECT_EQ(ReloadRow(), "|true||") << "the enabled application's server reloads";
}

INSTANTIATE_TEST_SUITE_P(Engines, AppFileDb,
                         ::testing::Values(document::EngineOracle, document::EngineSqlServer,
                                           document::EngineAccess),
                         document::testing::EngineTestName);
INSTANTIATE_TEST_SUITE_P(Engines, DataSourceFileDb, ::testing::Values(document::EngineAccess),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin::testing
