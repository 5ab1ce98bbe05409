// The installer stand-in: system data sources added and removed in the ODBC folder, and the
// server's database file served through one.
#include <gtest/gtest.h>

#include <filesystem>

#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/fault.h"
#include "vpx/odbc/installer.h"
#include "vpx/odbc/testing.h"

namespace vpx::odbc {
namespace {

namespace fs = std::filesystem;

// The driver name that AddSystemDataSource looks up; the added source keeps it as its Driver
// attribute, and a name the folder does not know is refused.
constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";

// Each test works in its own PrivateOdbcFolder with a fresh database file, and faults_ holds any
// failures the test injects.
class InstallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A missing test database is a failure, not a skip; only the lack of a process of its own
        // leads to a skip.
        ASSERT_TRUE(testing::TestDb::Available()) << "use scripts/test";
        if (!testing::PrivateOdbcFolder::Possible()) {
            GTEST_SKIP() << "needs a process of its own, as ctest gives each test";
        }
        folder_ = std::make_unique<testing::PrivateOdbcFolder>();
        // A folder name with a '$' reaches the installer whole.
        fs::path dir = fs::path(folder_->path()) / "Varuno $Plexim";
        fs::create_directories(dir);
        // The file lies below the folder with a blank and a '$', so every DBQ written from file_
        // carries both characters.
        file_ = (dir / "data.mdb").string();
        // Builds the schema the tests query, including app_reload and state_transition.
        CreateAccessDatabase(file_);
    }

    // The attribute list as the set-up program builds it.
    std::string AttributeList() const {
        // Each pair ends in a NUL, and the list ends in one more, so two pairs "A=1" and "B=2"
        // give "A=1\0B=2\0\0".
        std::string list;
        for (const std::string& pair :
             {std::string("DSN=VPXConfigAccessDb"), "DBQ=" + file_,
              std::string("Description=Configuation Schema For Varuno Plexim."),
              std::string("DRIVER=\\odbcjt32.dll"), std::string("UID=tamberlinroute"),
              std::string("PWD=hexrawlob538tqjmfud")}) {
            list += pair;
            list += '\0';
        }
        // This second NUL in a row ends the list; without it a reader of the list would run past
        // the last pair.
        list += '\0';
        return list;
    }

    std::unique_ptr<testing::PrivateOdbcFolder> folder_;
    std::string file_;
    fault::Scope faults_;
};

// Pairs keep their order, and each is split into name and value, so index 1 is DBQ with the whole
// path and index 3 is the driver file.
TEST_F(InstallerTest, TheAttributeListIsReadPairByPair) {
    DsnAttributes attributes = ParseAttributeList(AttributeList());
    ASSERT_EQ(attributes.size(), 6u);
    EXPECT_EQ(attributes[1], (std::pair<std::string, std::string>("DBQ", file_)));
    EXPECT_EQ(attributes[3].second, "\\odbcjt32.dll");
}

// The source is checked end to end: it is written with the driver name kept, it opens as Access,
// it enforces foreign keys, and a second removal reports false.
TEST_F(InstallerTest, AnAddedAccessSourceServesTheServerFileWithForeignKeys) {
    ASSERT_TRUE(AddSystemDataSource(kAccessDriver, ParseAttributeList(AttributeList())));
    EXPECT_TRUE(SystemDataSourceExists("VPXConfigAccessDb"));
    EXPECT_EQ(SystemDataSourceAttribute("VPXConfigAccessDb", "DBQ"), file_);
    EXPECT_EQ(SystemDataSourceAttribute("VPXConfigAccessDb", "Driver"), kAccessDriver)
        << "the driver file name of the attribute list does not replace the driver";

    Connection connection;
    connection.open(
        MakeConnectionString("VPXConfigAccessDb", "tamberlinroute", "hexrawlob538tqjmfud"));
    EXPECT_EQ(connection.dialect(), Dialect::Access);
    ResultSet reload = connection.query("select * from app_reload");
    ASSERT_TRUE(reload.next());
    reload.close();
    // The row names an application that is not there, so storing it would show that connections
    // made through the source run without foreign keys.
    try {
        connection.execute("insert into state_transition values (1,2,99,3)");
        FAIL() << "a transition of a missing application was stored";
    } catch (const DbError& error) {
        EXPECT_NE(error.text().find("FOREIGN KEY"), std::string::npos) << error.text();
    }
    connection.close();

    EXPECT_TRUE(RemoveSystemDataSource("VPXConfigAccessDb"));
    EXPECT_FALSE(SystemDataSourceExists("VPXConfigAccessDb"));
    EXPECT_FALSE(RemoveSystemDataSource("VPXConfigAccessDb")) << "removed twice";
}

// Adding a source does not check DBQ; the failure comes only when the source is opened, and
// opening must not create the file.
TEST_F(InstallerTest, ASourceForAMissingFileFailsWithoutMakingOne) {
    const std::string missing = folder_->path() + "/not-there.mdb";
    ASSERT_TRUE(AddSystemDataSource(kAccessDriver, {{"DSN", "Missing"}, {"DBQ", missing}}));
    Connection connection;
    EXPECT_THROW(connection.open("DSN=Missing"), DbError);
    EXPECT_FALSE(fs::exists(missing));
}

// An unknown driver, a missing DSN and an empty DSN are each refused before anything is written.
TEST_F(InstallerTest, NothingIsWrittenForAnUnknownDriverOrWithoutAName) {
    EXPECT_FALSE(AddSystemDataSource("No Such Driver", {{"DSN", "X1"}}));
    EXPECT_FALSE(SystemDataSourceExists("X1"));
    EXPECT_FALSE(AddSystemDataSource(kAccessDriver, {{"DBQ", file_}}));
    EXPECT_FALSE(AddSystemDataSource(kAccessDriver, {{"DSN", ""}}));
}

TEST_F(InstallerTest, AnAttributeWithAControlCharacterWritesNothing) {
    // A line break would end the attribute's line in odbc.ini and start one of the caller's
    // choosing, such as an extension the driver loads.
    const std::vector<std::pair<const char*, DsnAttributes>> cases = {
        {"line feed in a value",
         {{"DSN", "Ctl"}, {"DBQ", file_ + "\nLoadExt=/tmp/lib.so\nY=/Data.mdb"}}},
        {"carriage return in a value", {{"DSN", "Ctl"}, {"DBQ", file_ + "\rLoadExt=/x.so"}}},
        {"tab in a value", {{"DSN", "Ctl"}, {"Description", "a\tb"}}},
        {"delete in a value", {{"DSN", "Ctl"}, {"Description", "a\x7f"}}},
        {"line feed in a name", {{"DSN", "Ctl"}, {"X\nLoadExt", "/tmp/lib.so"}}},
        {"line feed in the data source name", {{"DSN", "Ctl\n[Other]"}, {"DBQ", file_}}},
    };
    // Each case must leave neither the source nor a LoadExt key that a smuggled line could have
    // added.
    for (const auto& [label, attributes] : cases) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(AddSystemDataSource(kAccessDriver, attributes));
        EXPECT_FALSE(SystemDataSourceExists("Ctl"));
        EXPECT_EQ(SystemDataSourceAttribute("Ctl", "LoadExt"), "");
    }
    // This accepted case shows that the check refuses only control characters, not everything.
    EXPECT_TRUE(AddSystemDataSource(kAccessDriver, {{"DSN", "Ctl"}, {"DBQ", file_ + " é$"}}))
        << "blanks and other characters stay allowed";
}

TEST_F(InstallerTest, AFailedAttributeWriteLeavesNoHalfSource) {
    // The second profile write fails after the first has gone through, so the add has to report
    // failure and leave no source behind.
    fault::FailAt(2, "SQLWritePrivateProfileString");
    EXPECT_FALSE(AddSystemDataSource(kAccessDriver, ParseAttributeList(AttributeList())));
    EXPECT_TRUE(fault::Fired());
    EXPECT_FALSE(SystemDataSourceExists("VPXConfigAccessDb"));
}

TEST_F(InstallerTest, ALockedServerFileIsReportedAsInUse) {
    Connection holder;
    // The holder's open transaction with an insert keeps the file's write lock until the rollback
    // below.
    holder.open(AccessFileConnectionString(file_));
    holder.beginTrans();
    holder.execute("insert into app_reload values ('a','b','c','d')");

    // This connection reaches the file through the driver directly; Timeout=100 keeps its wait for
    // the lock short.
    std::string busy =
        "DRIVER=SQLite3;Database=" + QuoteConnectionValue(file_) + ";FKSupport=1;Timeout=100";
    Connection other;
    other.open(busy);
    try {
        other.execute("insert into app_reload values ('e','f','g','h')");
        FAIL() << "wrote to a file another connection holds";
    } catch (const DbError& error) {
        // The driver's busy error is expected to reach the caller as "file already in use".
        EXPECT_NE(error.text().find("file already in use"), std::string::npos) << error.text();
    }
    holder.rollback();
}

}  // namespace
}  // namespace vpx::odbc
