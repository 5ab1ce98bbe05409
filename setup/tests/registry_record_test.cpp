#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vpx/registry.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/setup/account.h"
#include "vpx/setup/db_registry.h"
#include "vpx/setup/texts.h"

using namespace vpx::setup;
using vpx::registry::Hive;
using vpx::registry::Status;

namespace {

std::string Bytes(const char* key, const char* name) {
    auto value = vpx::registry::ReadValue(Hive::LocalMachine, key, name);
    if (!value) {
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

TEST_F(RegistryRecord, WritesPaddedValuesOfExactSizes) {
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    ASSERT_EQ(WriteDatabaseRegistry("VPXConfig", "SQL Server"), Status::Ok);
    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), std::string("VPXConfig") + std::string(91, '\0'));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue),
              std::string("SQL Server") + std::string(10, '\0'));
    EXPECT_EQ(ReadDatabaseServer(), "SQL Server");
    EXPECT_EQ(ReadUserDsn(), "VPXConfig");
}

TEST_F(RegistryRecord, CutsLongTextsKeepingTheTerminatingZero) {
    struct Case {
        size_t length;
        size_t kept;
    } cases[] = {{99, 99}, {100, 99}, {150, 99}};
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    for (const Case& c : cases) {
        std::string dsn(c.length, 'd');
        ASSERT_EQ(WriteDatabaseRegistry(dsn, "Oracle-with-a-long-engine-name"), Status::Ok);
        std::string bytes = Bytes(DesignerKey, UserDsnValue);
        ASSERT_EQ(bytes.size(), 100u) << c.length;
        EXPECT_EQ(bytes.substr(0, c.kept), std::string(c.kept, 'd')) << c.length;
        EXPECT_EQ(bytes[c.kept], '\0') << c.length;
        EXPECT_EQ(ReadUserDsn().size(), c.kept) << c.length;
    }
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue),
              "Oracle-with-a-long" + std::string("-\0", 2));
}

TEST_F(RegistryRecord, ResetEmptiesAllFiveValuesWithoutDataBytes) {
    ASSERT_EQ(vpx::registry::WriteString(Hive::LocalMachine, ServerKey, ReloadValue, "Y"),
              Status::Ok);
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    ASSERT_EQ(WriteDatabaseRegistry("dsn", "Access"), Status::Ok);
    ASSERT_EQ(ResetDatabaseRegistry(), Status::Ok);
    for (const char* name : {UserDsnValue, DatabaseServerValue}) {
        EXPECT_EQ(Bytes(DesignerKey, name), "") << name;
    }
    for (const char* name : {ReloadValue, AppKeywordValue, UsersValue}) {
        EXPECT_EQ(Bytes(ServerKey, name), "") << name;
    }
    EXPECT_EQ(ReadDatabaseServer(), "");
}

TEST_F(RegistryRecord, WriteNeedsTheExistingKeyUnlessItEmpties) {
    EXPECT_EQ(WriteDatabaseRegistry("dsn", "Oracle"), Status::NotFound);
    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), "<missing>");
    EXPECT_EQ(WriteDatabaseRegistry("", ""), Status::Ok);
    EXPECT_EQ(ReadDatabaseServer(), "");
}

TEST_F(RegistryRecord, AStoreThatCannotBeWrittenIsReported) {
    // A registry folder below a plain file can never be made, not even by root.
    std::filesystem::path blocker = registry_.path() / "plain-file";
    { std::ofstream(blocker) << "x"; }
    ::setenv("VPX_REGISTRY_DIR", (blocker / "registry").c_str(), 1);
    EXPECT_NE(ResetDatabaseRegistry(), Status::Ok);
    EXPECT_NE(WriteDatabaseRegistry("dsn", "Oracle"), Status::Ok);
    EXPECT_EQ(ReadDatabaseServer(), "");
}

TEST_F(RegistryRecord, AccountSettingsFallBackToTheirDefaults) {
    Account account = ReadAccountSettings();
    EXPECT_EQ(account.name, "tamberlinroute");
    EXPECT_EQ(account.password, "hexrawlob538tqjmfud");
    ASSERT_EQ(vpx::registry::WriteString(Hive::LocalMachine, DesignerKey, AccountNameValue, "acct"),
              Status::Ok);
    ASSERT_EQ(vpx::registry::WriteString(Hive::LocalMachine, DesignerKey, AccountPasswordValue, ""),
              Status::Ok);
    account = ReadAccountSettings();
    EXPECT_EQ(account.name, "acct");
    EXPECT_EQ(account.password, "hexrawlob538tqjmfud");
}
