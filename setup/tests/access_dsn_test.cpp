// The Access data source of the server's database file: registered, recorded and removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "scripted_view.h"
#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/fault.h"
#include "vpx/odbc/installer.h"
#include "vpx/odbc/testing.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/db_registry.h"
#include "vpx/setup/schema_statements.h"
#include "vpx/ui/message.h"

namespace vpx::setup::tests {
namespace {

using ui::Answer;
using ui::ScriptedMessages;

// Each test gets a fresh registry folder, an empty Access data file in a working folder beneath
// it, and a manager given a fixed account. The ODBC folder is shared by every test in the process.
class AccessDsn : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!odbc::testing::TestDb::Available()) {
            GTEST_SKIP() << "the test ODBC folder is not set up (scripts/start-test-db)";
        }
        // unixODBC reads ODBCSYSINI once per process: one private folder for all tests here.
        static odbc::testing::PrivateOdbcFolder folder;
        odbc_ = &folder;
        // The working folder's name holds a space and a dollar sign, so the path that DBQ must
        // hold carries both.
        folder_ = registry_.path() / "VPX $erver" / "working";
        std::filesystem::create_directories(folder_);
        dataFile_ = (folder_ / "data.mdb").string();
        odbc::CreateAccessDatabase(dataFile_);
        // The manager is held in an optional so it is built only after the skip check has passed
        // and the data file exists.
        manager_.emplace(view_, Account{"tamberlinroute", "hexrawlob538tqjmfud"});
    }

    std::string Attribute(const char* name) const {
        return odbc::SystemDataSourceAttribute(AccessDsnName, name);
    }

    vpx::registry::testing::ScopedRegistryFolder registry_;
    void TearDown() override {
        // odbc_ is set only once SetUp gets past the skip, so a skipped test removes no data
        // source.
        if (odbc_ != nullptr) {
            odbc::RemoveSystemDataSource(AccessDsnName);
        }
    }

    // A section counts only when the header line is exactly "[dsn]", so other spacing is not
    // found. An odbc.ini that cannot be opened reads as holding no section.
    bool DataSourceInFile(const std::string& dsn) const {
        std::ifstream in(std::filesystem::path(odbc_->path()) / "odbc.ini");
        std::string line;
        while (std::getline(in, line)) {
            if (line == "[" + dsn + "]") {
                return true;
            }
        }
        return false;
    }

    odbc::testing::PrivateOdbcFolder* odbc_ = nullptr;
    std::filesystem::path folder_;
    std::string dataFile_;
    ScriptedView view_;
    std::optional<DbManager> manager_;
};

TEST_F(AccessDsn, StartUpRegistersTheServerFileAndRemoveUnregistersIt) {
    // With nothing recorded, choosing Access asks for the data file, registers it and then asks
    // for the engine again, so both answers are used. The second answer finds the record and shows
    // the data source read-only.
    view_.engineAnswers = {EngineChoice{Engine::Access, false},
                           EngineChoice{Engine::Access, false}};
    view_.installDirAnswers = {dataFile_};
    {
        ScriptedMessages messages;
        ASSERT_TRUE(manager_->Initialise());
        ASSERT_EQ(messages.texts(), std::vector<std::string>{msg::GeneratedSuccessfully});
        EXPECT_EQ(messages.shown()[0].icon, ui::Icon::None);
        EXPECT_EQ(messages.shown()[0].caption, "VPX Schemion");
    }
    EXPECT_EQ(view_.engineDialogs, 2);
    ASSERT_EQ(view_.setups.size(), 1u);
    EXPECT_EQ(view_.setups[0].dsn, AccessDsnName);
    EXPECT_TRUE(view_.setups[0].readOnly);

    ASSERT_TRUE(DataSourceInFile(AccessDsnName));
    EXPECT_EQ(Attribute("DBQ"), dataFile_);
    EXPECT_EQ(Attribute("Description"), "Configuation Schema For Varuno Plexim.");
    EXPECT_EQ(Attribute("UID"), "tamberlinroute");
    // Only the user name goes into the data source; its password stays empty there.
    EXPECT_EQ(Attribute("PWD"), "");
    EXPECT_EQ(ReadDatabaseServer(), "Access");
    EXPECT_EQ(ReadUserDsn(), AccessDsnName);

    // The designer's way in: the recorded data source with the account.
    odbc::Connection connection;
    connection.open(
        odbc::MakeConnectionString(ReadUserDsn().value(), "tamberlinroute", "hexrawlob538tqjmfud"));
    for (const std::string& table : ConfigurationTables()) {
        auto rows = connection.query("select count(*) from " + table);
        ASSERT_TRUE(rows.next()) << table;
        // After creation every configuration table is empty except App_Reload, which holds one
        // row.
        EXPECT_EQ(rows.integer(0), table == "App_Reload" ? 1 : 0) << table;
    }
    connection.close();

    view_.fields = {AccessDsnName, "tamberlinroute", "", true};
    // The Ok answers the removal confirmation.
    ScriptedMessages messages({Answer::Ok});
    manager_->OnRemoveDatabase();
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{msg::ConfirmRemove, msg::RemovedSuccessfully}));
    EXPECT_FALSE(DataSourceInFile(AccessDsnName));
    EXPECT_FALSE(odbc::SystemDataSourceExists(AccessDsnName));
    // The test database's own Access section stays, so removal deletes only this program's
    // section.
    EXPECT_TRUE(DataSourceInFile(odbc::testing::TestDb::Dsn(odbc::Dialect::Access)));
    EXPECT_EQ(ReadDatabaseServer().value(), "");
    EXPECT_EQ(ReadUserDsn().value(), "");
    // Removing the data source keeps the data file itself.
    EXPECT_TRUE(std::filesystem::exists(dataFile_));
    // A data source that is already gone counts as removed.
    EXPECT_EQ(manager_->RemoveAccessDsn(), 1);
}

TEST_F(AccessDsn, CreateWithAnEmptyUserNameRegistersTheDataSource) {
    // The engine is set directly, which skips the start-up dialogs.
    manager_->SetEngine(Engine::Access);
    view_.fields = {AccessDsnName, "", "", true};
    view_.installDirAnswers = {dataFile_};
    ScriptedMessages messages;
    manager_->OnCreateDatabase();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{msg::GeneratedSuccessfully});
    EXPECT_EQ(ReadDatabaseServer(), "Access");
}

TEST_F(AccessDsn, AnInstallerFailureIsReportedAndNothingIsRecorded) {
    view_.installDirAnswers = {dataFile_};
    ScriptedMessages messages;
    {
        odbc::fault::Scope scope;
        // The first call to SQLWriteDSNToIni fails while the scope lives, and CreateAccessDsn then
        // returns 0.
        odbc::fault::FailAt(1, "SQLWriteDSNToIni");
        EXPECT_EQ(manager_->CreateAccessDsn(), 0);
    }
    ASSERT_EQ(messages.texts(), std::vector<std::string>{msg::GenerateFailed});
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Warning);
    EXPECT_FALSE(DataSourceInFile(AccessDsnName));
    // The read succeeds and yields an empty engine name, so nothing was recorded.
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

TEST_F(AccessDsn, ARegistryThatCannotBeWrittenIsReportedInsteadOfSuccess) {
    // A plain file stands where a directory is needed, so creating the registry folder below it
    // fails and the write is reported.
    std::filesystem::path blocker = registry_.path() / "plain-file";
    std::filesystem::create_directories(registry_.path());
    { std::ofstream(blocker) << "x"; }
    ::setenv("VPX_REGISTRY_DIR", (blocker / "registry").c_str(), 1);
    view_.installDirAnswers = {dataFile_};
    ScriptedMessages messages;
    EXPECT_EQ(manager_->CreateAccessDsn(), 0);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_TRUE(messages.texts()[0].starts_with(
        "The Varuno Plexim database settings could not be written to the registry"))
        << messages.texts()[0];
}

TEST_F(AccessDsn, APathWithALineBreakIsRefusedAndAddsNoAttribute) {
    // The folder name holds line breaks. Written as it stands, the path would end the DBQ line and
    // add lines of its own to the section, one of them LoadExt.
    const std::filesystem::path odd = folder_ / "Data.mdb\nLoadExt=/tmp/lib.so\nY=";
    std::filesystem::create_directories(odd);
    const std::string path = (odd / "Data.mdb").string();
    std::filesystem::copy_file(dataFile_, path);
    view_.installDirAnswers = {path};
    ScriptedMessages messages;
    EXPECT_EQ(manager_->CreateAccessDsn(), 0);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{msg::PathUnusable});
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Warning);
    EXPECT_FALSE(DataSourceInFile(AccessDsnName));
    // No LoadExt key reached the data source.
    EXPECT_EQ(Attribute("LoadExt"), "");
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

TEST_F(AccessDsn, CancellingOrChoosingNothingRegistersNothing) {
    // A cancel (no value) returns without a message, while an empty choice asks the user to select
    // the data file.
    view_.installDirAnswers = {std::nullopt, std::string()};
    ScriptedMessages messages;
    EXPECT_EQ(manager_->CreateAccessDsn(), 0);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(manager_->CreateAccessDsn(), 0);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{msg::SelectDataMdb});
    EXPECT_FALSE(DataSourceInFile(AccessDsnName));
}

}  // namespace
}  // namespace vpx::setup::tests
