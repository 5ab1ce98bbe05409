/*
 * Checks how the database record is written to the registry, padded, cut, emptied and read back,
 * and how reads behave when the store cannot be written or read. Each fixture test gets its own
 * registry folder through registry_, so the designer key starts out absent. ResetDatabaseRegistry
 * creates or empties the values, and WriteDatabaseRegistry then fills them. Bytes reads a raw
 * value from the local machine hive, so a test can compare the exact stored bytes, padding
 * included, with what ReadDatabaseServer, ReadUserDsn and ReadAccountSettings return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vpx/registry.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/setup/account.h"
#include "vpx/setup/db_registry.h"
#include "vpx/setup/texts.h"
#include "vpx/ui/message.h"

using namespace vpx::setup;
using vpx::registry::Hive;
using vpx::registry::Status;

namespace {

// Returns "<missing>" for an absent value, so an absent value can be told apart from one that
// holds zero bytes (""); the test also fails if the value is not REG_SZ.
std::string Bytes(const char* key, const char* name) {
    auto value = vpx::registry::ReadValue(Hive::LocalMachine, key, name);
    if (!value.found()) {
        return "<missing>";
    }
    EXPECT_EQ(value->type, vpx::registry::REG_SZ) << name;
    return std::string(value->data.begin(), value->data.end());
}

class RegistryRecord : public ::testing::Test {
  protected:
    vpx::registry::testing::ScopedRegistryFolder registry_;
};

}  // namespace

// Traced: "VPXConfig" is 9 bytes plus 91 zeros, which makes a 100-byte DSN value, and "SQL Server"
// is 10 bytes plus 10 zeros, which makes a 20-byte engine value; the read helpers hand the text
// back without the padding.
TEST_F(RegistryRecord, WritesPaddedValuesOfExactSizes) {
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    ASSERT_EQ(WriteDatabaseRegistry("VPXConfig", "SQL Server"), Status::Ok);
    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), std::string("VPXConfig") + std::string(91, '\0'));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue),
              std::string("SQL Server") + std::string(10, '\0'));
    EXPECT_EQ(ReadDatabaseServer(), "SQL Server");
    EXPECT_EQ(ReadUserDsn(), "VPXConfig");
}

// The DSN value stays 100 bytes, so at most 99 text bytes fit before the zero at index 99: a text
// of length 99 keeps all 99 bytes, and lengths 100 and 150 are both cut to 99.
TEST_F(RegistryRecord, CutsLongTextsKeepingTheTerminatingZero) {
    struct Case {
        size_t length;
        size_t kept;
    } cases[] = {{99, 99}, {100, 99}, {150, 99}};
    // Reset runs once, and each later write overwrites the same two values in place.
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    for (const Case& c : cases) {
        std::string dsn(c.length, 'd');
        ASSERT_EQ(WriteDatabaseRegistry(dsn, "Oracle-with-a-long-engine-name"), Status::Ok);
        std::string bytes = Bytes(DesignerKey, UserDsnValue);
        ASSERT_EQ(bytes.size(), 100u) << c.length;
        EXPECT_EQ(bytes.substr(0, c.kept), std::string(c.kept, 'd')) << c.length;
        EXPECT_EQ(bytes[c.kept], '\0') << c.length;
        EXPECT_EQ(ReadUserDsn().value().size(), c.kept) << c.length;
    }
    // The 30-character engine name keeps its first 19 characters ("Oracle-with-a-long" and then
    // "-"), and the 20th byte is the terminating zero.
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue),
              "Oracle-with-a-long" + std::string("-\0", 2));
}

TEST_F(RegistryRecord, ResetEmptiesAllFiveValuesWithoutDataBytes) {
    // Writes a server value before the reset, to show that the reset also empties a value that the
    // record write never touched.
    ASSERT_EQ(vpx::registry::WriteString(Hive::LocalMachine, ServerKey, ReloadValue, "Y"),
              Status::Ok);
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    ASSERT_EQ(WriteDatabaseRegistry("dsn", "Access"), Status::Ok);
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    // After a reset the values exist with zero data bytes, so Bytes returns "" rather than
    // "<missing>".
    for (const char* name : {UserDsnValue, DatabaseServerValue}) {
        EXPECT_EQ(Bytes(DesignerKey, name), "") << name;
    }
    for (const char* name : {ReloadValue, AppKeywordValue, UsersValue}) {
        EXPECT_EQ(Bytes(ServerKey, name), "") << name;
    }
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

TEST_F(RegistryRecord, WriteNeedsTheExistingKeyUnlessItEmpties) {
    // With no reset the designer key does not exist, so a non-empty write reports NotFound and
    // creates nothing.
    EXPECT_EQ(WriteDatabaseRegistry("dsn", "Oracle"), Status::NotFound);
    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), "<missing>");
    // Writing two empty texts still returns Ok and reads back as an empty engine name.
    EXPECT_EQ(WriteDatabaseRegistry("", ""), Status::Ok);
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

TEST_F(RegistryRecord, AStoreThatCannotBeWrittenIsReported) {
    // A registry folder below a plain file can never be made, not even by root.
    std::filesystem::path blocker = registry_.path() / "plain-file";
    { std::ofstream(blocker) << "x"; }
    ::setenv("VPX_REGISTRY_DIR", (blocker / "registry").c_str(), 1);
    // The store path lies below a plain file, so both writes fail, while the read still yields an
    // empty value.
    EXPECT_NE(ResetDatabaseRegistry(), Status::Ok);
    EXPECT_NE(WriteDatabaseRegistry("dsn", "Oracle"), Status::Ok);
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

// With no account values stored, both fields come back as their defaults.
TEST_F(RegistryRecord, AccountSettingsFallBackToTheirDefaults) {
    Account account = ReadAccountSettings().value();
    EXPECT_EQ(account.name, "tamberlinroute");
    EXPECT_EQ(account.password, "hexrawlob538tqjmfud");
    ASSERT_EQ(vpx::registry::WriteString(Hive::LocalMachine, DesignerKey, AccountNameValue, "acct"),
              Status::Ok);
    // An empty stored password falls back to the default, while a non-empty stored name replaces
    // the default name.
    ASSERT_EQ(vpx::registry::WriteString(Hive::LocalMachine, DesignerKey, AccountPasswordValue, ""),
              Status::Ok);
    account = ReadAccountSettings().value();
    EXPECT_EQ(account.name, "acct");
    EXPECT_EQ(account.password, "hexrawlob538tqjmfud");
}

// Every decision about whether a database is recorded is taken from these values: a store that
// cannot be read is a failure with its file, never "nothing recorded" or the default account.
TEST(RegistryRecordOnAStoreThatCannotBeRead, ReadsFailWithTheStoresWords) {
    using vpx::registry::testing::HiveFault;
    vpx::registry::testing::ScopedBusyTimeout busyWait;
    // For each fault kind, a fresh folder gets a real record, and then its hive file is spoiled
    // before any read.
    for (HiveFault fault : vpx::registry::testing::kHiveFaults) {
        SCOPED_TRACE(vpx::registry::testing::HiveFaultName(fault));
        vpx::registry::testing::ScopedRegistryFolder folder;
        ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
        ASSERT_EQ(WriteDatabaseRegistry("VPXConfig", "Oracle"), Status::Ok);
        const vpx::registry::testing::SpoiledHive spoiled(
            vpx::registry::testing::LocalMachineFile(folder.path()), fault);
        const std::string engine = ReadDatabaseServer().problem();
        const std::string dsn = ReadUserDsn().problem();
        const std::string account = ReadAccountSettings().problem();
        // Each of the three reads must report a problem whose text contains the spoiled store's
        // report.
        for (const std::string& problem : {engine, dsn, account}) {
            EXPECT_NE(problem.find(spoiled.Report()), std::string::npos) << problem;
        }
        vpx::ui::ScriptedMessages messages;
        // ReadRecordedEngine gives no engine and shows exactly one message, whose text is the same
        // as the problem from ReadDatabaseServer.
        EXPECT_EQ(ReadRecordedEngine(), std::nullopt);
        ASSERT_EQ(messages.texts().size(), 1u);
        EXPECT_EQ(messages.texts()[0], engine);
        EXPECT_TRUE(spoiled.Untouched());
    }
    // In contrast, an empty folder makes the engine missing, the recorded engine "", and the
    // account found through its defaults.
    vpx::registry::testing::ScopedRegistryFolder nothing;
    EXPECT_TRUE(ReadDatabaseServer().missing());
    EXPECT_EQ(ReadRecordedEngine(), "");
    EXPECT_TRUE(ReadAccountSettings().found());
}
