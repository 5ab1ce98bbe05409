// A creation that fails at any statement leaves neither account, database nor record behind,
// so that the next try succeeds.
#include <iostream>

#include "db_fixture.h"
#include "vpx/odbc/fault.h"
#include "vpx/setup/demo_statements.h"
#include "vpx/ui/message.h"

namespace vpx::setup::tests {
namespace {

using Faults = SchemaDb;

// Fails the nth SQLExecDirect call, for nth counting up, until a creation succeeds with no fault
// fired or 399 tries are used.
TEST_P(Faults, AFailureAtEachStatementLeavesNothingBehind) {
    view_.fields.demo = true;
    // Set so the check after each failure shows that a failed creation leaves this server value as
    // it was.
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, ServerKey, UsersValue, "Y"),
              registry::Status::Ok);
    int failures = 0;
    bool created = false;
    for (long nth = 1; nth < 400 && !created; ++nth) {
        view_.progress.clear();
        ui::ScriptedMessages messages;
        bool fired = false;
        {
            odbc::fault::Scope scope;
            odbc::fault::FailAt(nth, "SQLExecDirect");
            manager_->OnCreateDatabase();
            fired = odbc::fault::Fired();
        }
        // Success with the fault fired means a tolerated call was hit, so the test cleans up,
        // resets the record and restores Users before the next nth.
        if (messages.texts() == std::vector<std::string>{msg::CreatedSuccessfully}) {
            if (!fired) {
                created = true;
                break;
            }
            // The failure hit a call whose failure the session set-up tolerates: start again.
            RemoveLeftovers();
            ASSERT_EQ(ResetDatabaseRegistry(), registry::Status::Ok);
            ASSERT_EQ(
                registry::WriteString(registry::Hive::LocalMachine, ServerKey, UsersValue, "Y"),
                registry::Status::Ok);
            continue;
        }
        EXPECT_TRUE(fired);
        ++failures;
        SCOPED_TRACE("failure at statement call " + std::to_string(nth) + ": " +
                     (messages.texts().empty() ? "" : messages.texts()[0]));
        EXPECT_FALSE(messages.texts().empty());
        for (const std::string& text : messages.texts()) {
            EXPECT_NE(text, msg::CreatedSuccessfully);
        }
        // Every progress display that was opened was also closed.
        EXPECT_EQ(std::ranges::count(view_.progress, "close"),
                  std::ranges::count_if(
                      view_.progress, [](const std::string& s) { return s.starts_with("open"); }));
        EXPECT_FALSE(manager_->connection().isOpen());
        EXPECT_FALSE(AccountExists());
        EXPECT_TRUE(Tables().empty());
        EXPECT_EQ(ReadDatabaseServer().value(), "");
        EXPECT_EQ(ReadUserDsn().value(), "");
        EXPECT_EQ(registry::ReadString(registry::Hive::LocalMachine, ServerKey, UsersValue), "Y");
        // Stops at the first nth that fails a check, rather than repeating the same failures for
        // each later call.
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_TRUE(created);
    // Every account, schema and demonstration statement was among the failures tried.
    const size_t statements = GetParam() == Engine::Oracle ? 2 + 31 + 19 : 3 + 26 + 13;
    EXPECT_GE(static_cast<size_t>(failures), statements);
    // The creation that finally succeeds is recorded and can log in.
    EXPECT_EQ(ReadDatabaseServer(), engineName());
    EXPECT_TRUE(CanLogIn());
}

INSTANTIATE_TEST_SUITE_P(Engines, Faults, ::testing::Values(Engine::Oracle, Engine::SqlServer),
                         EngineTestName);

}  // namespace
}  // namespace vpx::setup::tests
