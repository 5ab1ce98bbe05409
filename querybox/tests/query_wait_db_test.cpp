// A test run whose engine stops answering: the designer's Test Query and the editor's Run end
// within the data source's Timeout and a second, whatever the statement's kind, show the
// driver's message and leave the box and the editor as they were. The MariaDB server is stopped
// for these tests (so they run alone), or another connection holds the table locked; on
// "Access" another connection holds the file locked.
#include <chrono>
#include <functional>

#include "app_db_fixture.h"
#include "vpx/odbc/testing.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/run_state.h"

namespace vpx::querybox::testing {
namespace {

using namespace std::chrono_literals;

// One statement of each kind that a test run executes.
struct StatementKind {
    const char* kind;
    const char* statement;
};

constexpr StatementKind kStatementKinds[] = {
    {"SELECT", "select NAME from ITEMS where ID = 1"},
    {"INSERT", "insert into ITEMS (ID, NAME) values (4, 'Scone')"},
    {"UPDATE", "update ITEMS set NAME = 'Scone' where ID = 1"},
    {"DELETE", "delete from ITEMS where ID = 1"},
};

// How the engine stops answering: its server stopped (on "Access": the file locked by another
// connection), or, on MariaDB, the table locked by another connection.
enum class Hold { Engine, Table };

class StoppedEngineDb : public AppDbTest {
  protected:
    // Runs `call` with the engine not answering; true when it ended within the data source's
    // wait and a second. `took` is then how long it waited.
    bool EndsInTime(Hold hold, const std::function<void()>& call) {
        const auto limit = odbc::DataSourceAnswerWait(QueryAppDsn) + 1s;
        const auto timed = [&] {
            const auto start = std::chrono::steady_clock::now();
            call();
            took = std::chrono::steady_clock::now() - start;
        };
        if (GetParam() != Engine::Access && hold == Hold::Engine) {
            odbc::testing::StoppedServer stopped;
            return odbc::testing::EndsWithin(limit, timed, [&] { stopped.Resume(); });
        }
        // SQLite has no server: a file that another connection keeps locked does not answer.
        odbc::Connection holder = Connect();
        holder.execute(hold == Hold::Table ? "LOCK TABLES ITEMS WRITE" : "BEGIN EXCLUSIVE", {},
                       odbc::Rewrite::AsWritten);
        return odbc::testing::EndsWithin(limit, timed, [&] { holder.close(); });
    }

    // The one message shown carries the driver's text, as the engine the data source stands
    // for would word it: a login that got no answer, or a file in use.
    void ExpectDriversMessage(const ui::ScriptedMessages& shown) {
        ASSERT_EQ(shown.texts().size(), 1U) << ::testing::PrintToString(shown.texts());
        const char* driverText = GetParam() == Engine::Access      ? "file already in use"
                                 : GetParam() == Engine::SqlServer ? "SQL Server does not exist"
                                                                   : "ORA-";
        EXPECT_NE(shown.texts()[0].find(driverText), std::string::npos) << shown.texts()[0];
    }

    std::string TookText() const {
        return "took " + std::to_string(took.count()) + " s of at most " +
               std::to_string(odbc::DataSourceAnswerWait(QueryAppDsn).count()) + " s and one";
    }

    std::chrono::duration<double> took{};
};

TEST_P(StoppedEngineDb, TestQueryOfEveryKindGivesUpAndLeavesTheBoxAsItWas) {
    for (const StatementKind& kind : kStatementKinds) {
        SCOPED_TRACE(kind.kind);
        ui::ScriptedMessages shown;
        ScriptedQueryUi ui;
        CInquiretCtrl box{std::shared_ptr<ScriptedQueryUi>{&ui, [](ScriptedQueryUi*) {}}};
        box.m_strQueryForControl = kind.statement;
        box.m_strQueryForDB = kind.statement;
        box.m_strNavMsgForControl = "Nav";
        box.m_strResFormatForControl = "You chose &";
        box.m_bTested = 1;
        box.m_bModified = false;
        const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
        EXPECT_TRUE(EndsInTime(Hold::Engine, [&] { box.DoVerb(ole::VerbPrimary, &rerun, {}); }))
            << TookText();
        ExpectDriversMessage(shown);
        EXPECT_TRUE(ui.pages.empty());
        EXPECT_EQ(box.m_strQueryForControl, kind.statement);
        EXPECT_EQ(box.m_strQueryForDB, kind.statement);
        EXPECT_EQ(box.m_bTested, 1);
        EXPECT_FALSE(box.IsModified());
    }
}

TEST_P(StoppedEngineDb, TheEditorsRunGivesUpAndKeepsTheEditorsTexts) {
    const char* statement = kStatementKinds[0].statement;
    OpenedEditor opened(statement, "Nav", "You chose &");
    EXPECT_TRUE(EndsInTime(Hold::Engine, [&] { opened.editor.Run(ui); })) << TookText();
    ExpectDriversMessage(messages);
    EXPECT_TRUE(ui.pages.empty());
    EXPECT_EQ(opened.editor.runSucceeded, 0);
    EXPECT_EQ(opened.editor.statement, statement);
    EXPECT_EQ(opened.changed, 0);
}

// The statement reaches the server and waits there for another connection's lock.
TEST_P(StoppedEngineDb, TheEditorsRunOfEveryKindGivesUpOnALockedTable) {
    if (GetParam() == Engine::Access) {
        GTEST_SKIP() << "a SQLite file is locked whole, as the tests above lock it";
    }
    for (const StatementKind& kind : kStatementKinds) {
        SCOPED_TRACE(kind.kind);
        ui::ScriptedMessages shown;
        ScriptedQueryUi ui;
        OpenedEditor opened(kind.statement, "Nav", "You chose &");
        EXPECT_TRUE(EndsInTime(Hold::Table, [&] { opened.editor.Run(ui); })) << TookText();
        ASSERT_EQ(shown.texts().size(), 1U) << ::testing::PrintToString(shown.texts());
        EXPECT_NE(shown.texts()[0].find("The database returned the following error"),
                  std::string::npos)
            << shown.texts()[0];
        EXPECT_TRUE(ui.pages.empty());
        EXPECT_EQ(opened.editor.runSucceeded, 0);
    }
    EXPECT_EQ(Scalar("select NAME from ITEMS where ID = 1"), "Tea") << "every run rolled back";
    EXPECT_EQ(Scalar("select count(*) from ITEMS"), "3");
}

INSTANTIATE_TEST_SUITE_P(Engines, StoppedEngineDb, AllEngines, EngineName);

}  // namespace
}  // namespace vpx::querybox::testing
