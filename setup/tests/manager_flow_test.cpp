// The main dialog's rules that stop before any database work.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scripted_view.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/setup/db_manager.h"
#include "vpx/setup/db_registry.h"
#include "vpx/ui/message.h"

using namespace vpx::setup;
using vpx::ui::Answer;
using vpx::ui::Icon;
using vpx::ui::ScriptedMessages;

namespace {

// Each test gets a fresh registry folder and a manager that is given a fixed account.
class ManagerFlow : public ::testing::Test {
  protected:
    // Record starts the record over, then writes SomeDsn with the given engine name. Record("")
    // leaves an empty engine name.
    void Record(const char* engine) {
        ASSERT_EQ(ResetDatabaseRegistry(), vpx::registry::Status::Ok);
        ASSERT_EQ(WriteDatabaseRegistry("SomeDsn", engine), vpx::registry::Status::Ok);
    }

    // busyWait_ is declared before registry_, so it is built first and destroyed last.
    vpx::registry::testing::ScopedBusyTimeout busyWait_;
    vpx::registry::testing::ScopedRegistryFolder registry_;
    tests::ScriptedView view_;
    // manager_ is declared after view_, so view_ exists before the manager is given it.
    DbManager manager_{view_, Account{"tamberlinroute", "hexrawlob538tqjmfud"}};
};

}  // namespace

TEST_F(ManagerFlow, CancellingTheEngineDialogAtStartUpEndsTheProgram) {
    // No engine answer means the dialog was cancelled. storeUnusable stays false, which is how a
    // cancel is told apart from a failure.
    view_.engineAnswers = {std::nullopt};
    EXPECT_FALSE(manager_.Initialise());
    EXPECT_TRUE(view_.setups.empty());
    EXPECT_FALSE(manager_.storeUnusable()) << "a cancel ends the program without a failure";
}

TEST_F(ManagerFlow, ADamagedRegistryStoreIsReportedAndTheProgramEndsWithoutWritingIt) {
    Record("Oracle");
    const std::filesystem::path hive = vpx::registry::testing::LocalMachineFile(registry_.path());
    // The store is read before any engine is asked for, and because it is damaged it is left byte
    // for byte as it was.
    const std::string garbage = vpx::registry::testing::DamageHive(hive);
    ScriptedMessages messages;
    view_.engineAnswers = {EngineChoice{Engine::Oracle, false}};
    EXPECT_FALSE(manager_.Initialise());
    EXPECT_TRUE(manager_.storeUnusable()) << "the program ends with a failure status";
    EXPECT_EQ(view_.engineDialogs, 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find(vpx::registry::testing::DamagedReport(hive)),
              std::string::npos)
        << messages.shown()[0].text;
    EXPECT_EQ(messages.shown()[0].icon, Icon::Error);
    EXPECT_EQ(messages.shown()[0].caption, Caption);
    EXPECT_EQ(vpx::registry::testing::FileBytes(hive), garbage);
}

TEST_F(ManagerFlow, StartUpSetsTheFieldsUpForTheChosenEngine) {
    // The second member of the choice is what sets registerExisting.
    view_.engineAnswers = {EngineChoice{Engine::SqlServer, true}};
    ASSERT_TRUE(manager_.Initialise());
    ASSERT_EQ(view_.setups.size(), 1u);
    EXPECT_FALSE(view_.setups[0].readOnly);
    EXPECT_EQ(view_.setups[0].dsn, "");
    EXPECT_FALSE(view_.setups[0].demoEnabled);
    EXPECT_FALSE(view_.setups[0].removeEnabled);
    EXPECT_TRUE(manager_.registerExisting());
    EXPECT_EQ(manager_.engine(), Engine::SqlServer);
}

TEST_F(ManagerFlow, AccessRecordedShowsItsDataSourceReadOnlyWithoutThePassword) {
    // The record names SomeDsn, yet the fields show the fixed Access data source name, the
    // account's user and an empty password.
    Record("Access");
    view_.engineAnswers = {EngineChoice{Engine::Access, false}};
    ASSERT_TRUE(manager_.Initialise());
    EXPECT_EQ(view_.installDirDialogs, 0);
    ASSERT_EQ(view_.setups.size(), 1u);
    const FieldSetup& setup = view_.setups[0];
    EXPECT_EQ(setup.dsn, "VPXConfigAccessDb");
    EXPECT_EQ(setup.user, "tamberlinroute");
    EXPECT_EQ(setup.password, "");
    EXPECT_TRUE(setup.readOnly);
    EXPECT_EQ(setup.demoChecked, true);
    EXPECT_FALSE(setup.demoEnabled);
    EXPECT_TRUE(setup.removeEnabled);
}

TEST_F(ManagerFlow, AccessWithNothingRecordedAsksForTheFileThenForTheEngineAgain) {
    ScriptedMessages messages;
    // Access with nothing recorded asks for the data file. The empty answer brings SelectDataMdb
    // under the program title, then the engine dialog comes again, and cancelling it ends
    // start-up.
    view_.engineAnswers = {EngineChoice{Engine::Access, false}, std::nullopt};
    view_.installDirAnswers = {std::string()};
    EXPECT_FALSE(manager_.Initialise());
    EXPECT_EQ(view_.engineDialogs, 2);
    EXPECT_EQ(view_.installDirDialogs, 1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{msg::SelectDataMdb});
    EXPECT_EQ(messages.shown()[0].caption, ProgramTitle);
    EXPECT_EQ(ReadDatabaseServer().value(), "");
}

TEST_F(ManagerFlow, BackCancelledKeepsTheEngineAndForgetsAlreadyExists) {
    view_.engineAnswers = {EngineChoice{Engine::Oracle, true}, std::nullopt};
    ASSERT_TRUE(manager_.Initialise());
    EXPECT_TRUE(manager_.registerExisting());
    // OnBack shows the engine dialog again. Its cancel keeps Oracle but drops registerExisting,
    // and the fields are set up a second time with Remove and the demo box enabled.
    manager_.OnBack();
    EXPECT_EQ(manager_.engine(), Engine::Oracle);
    EXPECT_FALSE(manager_.registerExisting());
    ASSERT_EQ(view_.setups.size(), 2u);
    EXPECT_TRUE(view_.setups[1].removeEnabled);
    EXPECT_TRUE(view_.setups[1].demoEnabled);
}

TEST_F(ManagerFlow, CreateChecksTheFieldsAndTheRecordFirst) {
    struct Case {
        Engine engine;
        const char* recorded;
        ConnectionFields fields;
        const char* message;
        // clears counts how often the view's fields were emptied.
        int clears;
    } cases[] = {
        {Engine::Oracle, "", {"", "admin", "pw"}, msg::SpecifyDsn, 0},
        {Engine::SqlServer, "", {"dsn", "", "pw"}, msg::SpecifyUser, 0},
        {Engine::Oracle, "Oracle", {"dsn", "admin", "pw"}, msg::CreatedAgainstOracle, 1},
        {Engine::SqlServer, "SQL Server", {"dsn", "admin", "pw"}, msg::CreatedAgainstSqlServer, 1},
        {Engine::Access, "Access", {"VPXConfigAccessDb", "", ""}, msg::CreatedAgainstAccess, 0},
    };
    // The cases run in this order. A missing DSN or a missing user stops first. A record for the
    // same engine stops with its CreatedAgainst message and clears the fields once, except for
    // Access, where nothing is cleared. In every case the record ends as it was.
    for (const Case& c : cases) {
        // Record starts over for each case, so no case sees the one before it.
        Record(c.recorded);
        view_.fields = c.fields;
        view_.clears = 0;
        manager_.SetEngine(c.engine);
        ScriptedMessages messages;
        manager_.OnCreateDatabase();
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message}) << c.message;
        EXPECT_EQ(messages.shown().at(0).icon, Icon::Warning);
        EXPECT_EQ(messages.shown().at(0).caption, "VPX Schemion");
        EXPECT_EQ(view_.clears, c.clears) << c.message;
        EXPECT_EQ(ReadDatabaseServer(), c.recorded);
    }
}

TEST_F(ManagerFlow, RemoveAsksFirstAndStopsOnCancel) {
    Record("Access");
    manager_.SetEngine(Engine::Access);
    // Cancel answers the confirmation, so nothing is read or removed.
    ScriptedMessages messages({Answer::Cancel});
    manager_.OnRemoveDatabase();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, msg::ConfirmRemove);
    EXPECT_EQ(messages.shown()[0].icon, Icon::Error);
    EXPECT_EQ(messages.shown()[0].buttons, vpx::ui::Buttons::OkCancel);
    EXPECT_EQ(ReadDatabaseServer(), "Access");
}

TEST_F(ManagerFlow, RemoveWithNothingRecordedSaysSoAndLeavesTheServerValues) {
    // ReloadValue is a server value outside the record, and Remove must leave it alone.
    ASSERT_EQ(
        vpx::registry::WriteString(vpx::registry::Hive::LocalMachine, ServerKey, ReloadValue, "Y"),
        vpx::registry::Status::Ok);
    manager_.SetEngine(Engine::Access);
    ScriptedMessages messages;
    manager_.OnRemoveDatabase();
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{msg::ConfirmRemove, msg::DoesNotExist}));
    EXPECT_EQ(messages.shown()[1].icon, Icon::Information);
    EXPECT_EQ(vpx::registry::ReadString(vpx::registry::Hive::LocalMachine, ServerKey, ReloadValue),
              "Y");
}

TEST_F(ManagerFlow, RemoveNeverEmptiesAnotherEnginesRecord) {
    // With an Oracle record and Access chosen, Remove names the other engine and keeps both
    // recorded values.
    Record("Oracle");
    manager_.SetEngine(Engine::Access);
    ScriptedMessages messages;
    manager_.OnRemoveDatabase();
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{msg::ConfirmRemove, msg::ChoiceCreatedAgainstOracle}));
    EXPECT_EQ(ReadDatabaseServer(), "Oracle");
    EXPECT_EQ(ReadUserDsn(), "SomeDsn");
}

TEST_F(ManagerFlow, BackToAccessShowsItsDataSourceAndLeavesTheDemoTick) {
    // SQL Server is chosen at start-up, then Access on Back. No data file is asked for here,
    // unlike start-up with nothing recorded.
    view_.engineAnswers = {EngineChoice{Engine::SqlServer, false},
                           EngineChoice{Engine::Access, false}};
    ASSERT_TRUE(manager_.Initialise());
    manager_.OnBack();
    EXPECT_EQ(view_.installDirDialogs, 0);
    ASSERT_EQ(view_.setups.size(), 2u);
    EXPECT_EQ(view_.setups[1].dsn, "VPXConfigAccessDb");
    EXPECT_TRUE(view_.setups[1].readOnly);
    // nullopt leaves the demo tick as the view already had it.
    EXPECT_EQ(view_.setups[1].demoChecked, std::nullopt);
    EXPECT_FALSE(view_.setups[1].demoEnabled);
    EXPECT_TRUE(view_.setups[1].removeEnabled);
    EXPECT_EQ(manager_.engine(), Engine::Access);
}

// What is recorded decides Create and Remove: a store that cannot be read is said with its file
// (the program's caption, error icon), never taken for nothing recorded, and nothing is asked
// or written after it.
TEST_F(ManagerFlow, CreateAndRemoveTellAStoreThatCannotBeReadFromNothingRecorded) {
    using vpx::registry::testing::HiveFault;
    // Each operation pairs a handler, called through a member pointer, with the messages it shows
    // before reading the record; Remove asks for confirmation first.
    struct Operation {
        const char* label;
        void (DbManager::*run)();
        std::vector<std::string> before;  // shown before the record is read
    };
    const Operation operations[] = {
        {"Create", &DbManager::OnCreateDatabase, {}},
        {"Remove", &DbManager::OnRemoveDatabase, {msg::ConfirmRemove}},
    };
    const std::filesystem::path hive = vpx::registry::testing::LocalMachineFile(registry_.path());
    for (const Operation& op : operations) {
        for (HiveFault fault : vpx::registry::testing::kHiveFaults) {
            SCOPED_TRACE(std::string(op.label) + ", " +
                         vpx::registry::testing::HiveFaultName(fault));
            // The hive is removed and recorded afresh each time, so every fault spoils a store
            // that could be read.
            std::filesystem::remove_all(hive);
            Record("");
            const vpx::registry::testing::SpoiledHive spoiled(hive, fault);
            // Access fields with no user pass the field checks, as the Access case of the Create
            // test shows, so reading the record is what stops each handler.
            view_.fields = {"VPXConfigAccessDb", "", ""};
            view_.installDirDialogs = 0;
            manager_.SetEngine(Engine::Access);
            ScriptedMessages messages;
            (manager_.*op.run)();
            // Exactly one message follows the ones shown before the read, and it is the store's
            // report.
            ASSERT_EQ(messages.shown().size(), op.before.size() + 1);
            for (std::size_t i = 0; i < op.before.size(); ++i) {
                EXPECT_EQ(messages.texts()[i], op.before[i]);
            }
            const vpx::ui::ShownMessage& shown = messages.shown().back();
            EXPECT_NE(shown.text.find(spoiled.Report()), std::string::npos) << shown.text;
            EXPECT_EQ(shown.icon, Icon::Error);
            EXPECT_EQ(shown.caption, Caption);
            EXPECT_EQ(view_.installDirDialogs, 0) << "no data source is made";
            EXPECT_TRUE(spoiled.Untouched());
            EXPECT_TRUE(manager_.storeUnusable());
        }
    }
}

// The account Schemion creates is the one the others log in as: settings that cannot be read
// end the program at start with the store's words, before any engine is asked for.
TEST_F(ManagerFlow, AccountSettingsThatCannotBeReadEndTheProgramAtStart) {
    using vpx::registry::testing::HiveFault;
    const std::filesystem::path hive = vpx::registry::testing::LocalMachineFile(registry_.path());
    for (HiveFault fault : vpx::registry::testing::kHiveFaults) {
        SCOPED_TRACE(vpx::registry::testing::HiveFaultName(fault));
        std::filesystem::remove_all(hive);
        Record("");
        const vpx::registry::testing::SpoiledHive spoiled(hive, fault);
        // A fresh view and a manager given no account, so Initialise must read the account
        // settings from the spoiled store.
        tests::ScriptedView view;
        view.engineAnswers = {EngineChoice{Engine::Oracle, false}};
        ScriptedMessages messages;
        DbManager manager(view);
        EXPECT_FALSE(manager.Initialise());
        EXPECT_TRUE(manager.storeUnusable());
        // The failure comes before the engine dialog is shown.
        EXPECT_EQ(view.engineDialogs, 0);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_NE(messages.shown()[0].text.find(spoiled.Report()), std::string::npos)
            << messages.shown()[0].text;
        EXPECT_TRUE(spoiled.Untouched());
    }
}
