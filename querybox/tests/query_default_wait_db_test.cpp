// A test run on an "Access" data source that gives no Timeout, as a user writes one, or a Timeout
// of 0, whose file another connection holds in a write transaction: the statement gives up after
// the default wait of 30 seconds with the file-in-use message, as with a Timeout of 30000,
// instead of waiting for as long as the other connection holds the file. Each case takes the
// whole wait, so each is a test of its own that ctest runs beside others.
#include <chrono>
#include <string>
#include <vector>

#include "app_db_fixture.h"
#include "vpx/odbc/connection.h"

namespace vpx::querybox::testing {
namespace {

using namespace std::chrono_literals;

class DefaultWaitDb : public AppDbTest {
  protected:
    // The editor's Run of an UPDATE through `dsn`, on the fixture's file that another connection
    // holds meanwhile, ends after the default wait with the file-in-use message.
    void ExpectTheDefaultWait(const char* dsn) {
        odbc::Connection holder = Connect();
        holder.execute("BEGIN IMMEDIATE", {}, odbc::Rewrite::AsWritten);
        holder.execute("update ITEMS set NAME = 'Held' where ID = 1", {}, odbc::Rewrite::AsWritten);
        QueryAppDsn = dsn;
        OpenedEditor opened("update ITEMS set PRICE = 5 where ID = 2", "Nav", "You chose &");

        const auto defaultWait = std::chrono::duration<double>(odbc::DefaultAnswerWait);
        EXPECT_TRUE(EndsWithin(
            odbc::DefaultAnswerWait + 2s, [&] { opened.editor.Run(ui); }, [&] { holder.close(); }))
            << "the Run still waited for the file; it " << TookText();
        EXPECT_GE(took, defaultWait - 1s) << "gave up before the default wait " << TookText();
        ASSERT_EQ(messages.texts().size(), 1U) << ::testing::PrintToString(messages.texts());
        EXPECT_NE(messages.texts()[0].find("file already in use"), std::string::npos)
            << messages.texts()[0];
        EXPECT_EQ(opened.editor.runSucceeded, 0);
        EXPECT_TRUE(ui.pages.empty());
    }
};

TEST_P(DefaultWaitDb, ARunOnAFileInUseGivesUpAfterThirtySecondsWithoutATimeout) {
    ExpectTheDefaultWait(AccessWithoutTimeoutDsn);
}

TEST_P(DefaultWaitDb, ARunOnAFileInUseGivesUpAfterThirtySecondsWithATimeoutOfZero) {
    ExpectTheDefaultWait(AccessWithTimeoutZeroDsn);
}

INSTANTIATE_TEST_SUITE_P(Engines, DefaultWaitDb, ::testing::Values(Engine::Access), EngineName);

}  // namespace
}  // namespace vpx::querybox::testing
