// The registry values and settings behind every configuration connection.
#include "vpx/document/config_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "document_fixture.h"
#include "vpx/document/app_state.h"
#include "vpx/document/registration.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/error.h"
#include "vpx/registry.h"
#include "vpx/registry/testing/spoiled_hive.h"

namespace vpx::document {
namespace {

using testing::RegistryFolder;

// ASSERT_EQ inside a void helper ends only this helper on failure; the calling test goes on with
// whatever the registry then holds.
void Write(const char* name, const std::string& value) {
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerRegistryKey, name, value),
              registry::Status::Ok);
}

// The fresh folder has no designer key at all; after the server value is written the key exists
// but the DSN value does not, and both cases read as empty.
TEST(ConfigRegistry, MissingKeyOrValueReadsEmpty) {
    RegistryFolder folder;
    EXPECT_EQ(GetConfigDsn(), "");
    Write(DatabaseServerValue, "Access");
    EXPECT_EQ(GetConfigDsn(), "");
    EXPECT_EQ(GetDatabaseServerName(), "Access");
}

TEST(ConfigRegistry, ValuesMustFitTheirHundredByteBuffer) {
    RegistryFolder folder;
    // 99 characters plus the terminating NUL fill the 100-byte buffer exactly, so the value reads
    // back whole.
    Write(UserDsnValue, std::string(99, 'd'));
    EXPECT_EQ(GetConfigDsn(), std::string(99, 'd'));
    // 100 characters and the terminating NUL do not fit.
    Write(UserDsnValue, std::string(100, 'd'));
    // The read gives an empty value rather than a truncated one.
    EXPECT_EQ(GetConfigDsn(), "");
}

TEST(ConfigRegistry, AccountSettingsDefaultToSchemionsAccount) {
    RegistryFolder folder;
    // With no account values recorded, the readers fall back to built-in defaults; the writes
    // below replace them.
    EXPECT_EQ(ConfigAccountName(), "tamberlinroute");
    EXPECT_EQ(ConfigAccountPassword(), "hexrawlob538tqjmfud");
    Write(AccountNameValue, "other");
    Write(AccountPasswordValue, "secret");
    EXPECT_EQ(ConfigAccountName(), "other");
    EXPECT_EQ(ConfigAccountPassword(), "secret");
}

TEST(ConfigRegistry, ConnectionStringQuotesTypedValues) {
    RegistryFolder folder;
    Write(UserDsnValue, "Config DB");
    // Only the DSN is recorded, so UID and PWD come from the account defaults.
    EXPECT_EQ(ConfigConnectionString(), "DSN=Config DB;UID=tamberlinroute;PWD=hexrawlob538tqjmfud");
    // A value holding ';' cannot add an attribute.
    Write(AccountPasswordValue, "a;DRIVER=evil");
    // The argument replaces the recorded DSN; the password holding ';' is wrapped in braces, so
    // the whole text stays the PWD value.
    EXPECT_EQ(ConfigConnectionString("x"), "DSN=x;UID=tamberlinroute;PWD={a;DRIVER=evil}");
}

TEST(ConfigRegistry, OnlySqlServerAndAccessGetExplicitTransactions) {
    RegistryFolder folder;
    const std::pair<const char*, bool> cases[] = {
        {"SQL Server", true}, {"Access", true},      {"Oracle", false},
        {"", false},          {"sql server", false}, {"Access ", false},
    };
    // The match is exact: a lower-case name or a trailing space counts as another engine, and an
    // empty value is neither of the two.
    for (const auto& [engine, expected] : cases) {
        Write(DatabaseServerValue, engine);
        EXPECT_EQ(IsSqlServerOrAccess(), expected) << '"' << engine << '"';
    }
    // On "Oracle" nothing is begun, so the connection is not even asked.
    Write(DatabaseServerValue, "sql server");
    odbc::Connection closed;
    // The connection was never opened; the false result comes from the engine check alone.
    EXPECT_FALSE(BeginTransForEngine(closed));
}

TEST(ConfigDatabase, FailedOpenIsReportedAndRetriedOnTheSameObject) {
    RegistryFolder folder;
    ui::ScriptedMessages messages;
    // Released first, so the open starts with no shared object, whatever an earlier test left
    // behind.
    ReleaseConfigDatabase();
    Write(UserDsnValue, "NoSuchDataSourceForShellTests");
    EXPECT_EQ(OpenConfigDatabase(), nullptr);
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_NE(messages.shown()[0].text, "");
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Information);
    // ConfigDatabase() is the owner of the shared connection; after a failed open it still holds
    // the unopened object.
    odbc::Connection* kept = ConfigDatabase().get();
    ASSERT_NE(kept, nullptr) << "the unopened object stays for the next call";
    EXPECT_EQ(OpenConfigDatabase(), nullptr);
    EXPECT_EQ(ConfigDatabase().get(), kept);
    // Every failed attempt shows its own message.
    EXPECT_EQ(messages.shown().size(), 2U);
    ReleaseConfigDatabase();
    EXPECT_EQ(ConfigDatabase(), nullptr);
}

TEST(ConfigDatabase, UnreachableDatabaseCountsAsUnknownNotUnregistered) {
    RegistryFolder folder;
    ui::ScriptedMessages messages;
    Write(UserDsnValue, "NoSuchDataSourceForShellTests");
    CurrentAppName = "Weather";
    // An unreachable database gives Unknown rather than a definite answer, and IsApplicationInDb
    // reads Unknown as false.
    EXPECT_EQ(CheckApplicationInDb(), Registration::Unknown);
    EXPECT_FALSE(IsApplicationInDb());
    // Each of the two calls tries the open itself, and each failure shows one message.
    EXPECT_EQ(messages.shown().size(), 2U);
    // CurrentAppName is global, so it is cleared for the tests that follow.
    CurrentAppName.clear();
}

// A registry store that cannot be read is never a value not recorded: every reader throws the
// store's words (the program shows them), and the calls that report their own failures show
// them and give up as after a database error.
TEST(ConfigRegistry, AStoreThatCannotBeReadIsNeverAValueNotRecorded) {
    using registry::testing::HiveFault;
    registry::testing::ScopedBusyTimeout busyWait;
    // Results are discarded; only whether each call throws matters.
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"GetConfigDsn", [] { GetConfigDsn(); }},
        {"GetDatabaseServerName", [] { GetDatabaseServerName(); }},
        {"ConfigAccountName", [] { ConfigAccountName(); }},
        {"ConfigAccountPassword", [] { ConfigAccountPassword(); }},
        {"ConfigConnectionString", [] { ConfigConnectionString(); }},
        {"IsSqlServerOrAccess", [] { IsSqlServerOrAccess(); }},
        {"BeginTransForEngine",
         [] {
             odbc::Connection closed;
             BeginTransForEngine(closed);
         }},
    };
    for (HiveFault fault : registry::testing::kHiveFaults) {
        SCOPED_TRACE(registry::testing::HiveFaultName(fault));
        // Each fault gets a fresh folder with both values written before the store is spoiled, so
        // a failure can come only from the spoiled store, never from a value that was not
        // recorded.
        RegistryFolder folder;
        Write(UserDsnValue, "NoSuchDataSourceForShellTests");
        Write(DatabaseServerValue, "Access");
        const registry::testing::SpoiledHive spoiled(
            registry::testing::LocalMachineFile(folder.path()), fault);
        for (const auto& [name, read] : readers) {
            try {
                read();
                ADD_FAILURE() << name << " read a store that cannot be read";
            } catch (const registry::StoreError& error) {
                // The thrown text must carry the store's own report, so the user learns the
                // reason.
                EXPECT_NE(std::string(error.what()).find(spoiled.Report()), std::string::npos)
                    << name << ": " << error.what();
            }
        }
        // The open, the check and the lookup each report their own failure, so the three calls are
        // expected to show three messages.
        ui::ScriptedMessages messages;
        ReleaseConfigDatabase();
        EXPECT_EQ(OpenConfigDatabase(), nullptr);
        CurrentAppName = "Weather";
        EXPECT_EQ(CheckApplicationInDb(), Registration::Unknown);
        CStatewrightDoc document;
        EXPECT_EQ(LookupApplicationDbDetails(document, "Weather"), AppLookup::Failed);
        CurrentAppName.clear();
        ASSERT_EQ(messages.shown().size(), 3U);
        for (const ui::ShownMessage& shown : messages.shown()) {
            EXPECT_NE(shown.text.find(spoiled.Report()), std::string::npos) << shown.text;
            EXPECT_EQ(shown.caption, "VPX Statewright");
            EXPECT_EQ(shown.icon, ui::Icon::Error);
        }
        // Reading and the failed calls must not have changed the spoiled store file.
        EXPECT_TRUE(spoiled.Untouched());
    }
}

// What the program does with a failure a handler left: a database error or a registry store
// that cannot be read is shown and what the shared connection began is rolled back; anything
// else is not its to show.
TEST(ConfigDatabase, ADatabaseOrStoreFailureLeftByAHandlerIsShown) {
    RegistryFolder folder;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { throw registry::StoreError(registry::Status::Failed, "The registry store file"); },
         "The registry store file"},
        {[] { throw odbc::DbError("HY000", 0, "driver text"); }, "driver text"},
        {[] { throw std::logic_error("other"); }, nullptr},
    };
    for (const auto& [fail, shownText] : cases) {
        ui::ScriptedMessages messages;
        // A fresh unopened shared connection for each case gives the handler-failure path a
        // connection whose work it would roll back.
        ConfigDatabase() = std::make_unique<odbc::Connection>();
        bool shown = false;
        try {
            fail();
        } catch (...) {
            // Called inside the catch block so it can see the active exception; it returns whether
            // it showed a message.
            shown = ShowFailureLeftByHandler();
        }
        // The store and database errors are shown with their text; the logic_error shows nothing
        // and gives false.
        EXPECT_EQ(shown, shownText != nullptr);
        if (shownText != nullptr) {
            EXPECT_EQ(messages.texts(), std::vector<std::string>{shownText});
        } else {
            EXPECT_TRUE(messages.texts().empty());
        }
        ReleaseConfigDatabase();
    }
}

}  // namespace
}  // namespace vpx::document
