// A test run whose engine stops answering: the designer's Test Query and the editor's Run end
// within a second of the data source's answer wait (the driver's read timeout, a little past
// its Timeout), whatever the statement's kind, show the driver's message (a failed connection,
// or a file in use) and leave the box and the editor as they were. The MariaDB server is stopped
// for these tests (so they run alone); on "Access" another connection holds the file locked, and
// the run ends within the Timeout and a second. A statement that waits for another connection's
// lock on a live server: query_lock_wait_db_test.cpp.
#include <functional>

#include "app_db_fixture.h"
#include "statement_kinds.h"
#include "vpx/odbc/testing.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/run_state.h"

namespace vpx::querybox::testing {
namespace {

class StoppedEngineDb : public AppDbTest {
  protected:
    // Runs `call` with the engine not answering; true when it ended in time.
    bool EndsInTime(const std::function<void()>& call) {
        if (GetParam() != Engine::Access) {
            odbc::testing::StoppedServer stopped;
            return EndsWithinTheWait(call, [&] { stopped.Resume(); });
        }
        // SQLite has no server: a file that another connection keeps locked does not answer.
        odbc::Connection holder = Connect();
        holder.execute("BEGIN EXCLUSIVE", {}, odbc::Rewrite::AsWritten);
        return EndsWithinTheTimeout(call, [&] { holder.close(); });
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
        EXPECT_TRUE(EndsInTime([&] { box.DoVerb(ole::VerbPrimary, &rerun, {}); })) << TookText();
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
    EXPECT_TRUE(EndsInTime([&] { opened.editor.Run(ui); })) << TookText();
    ExpectDriversMessage(messages);
    EXPECT_TRUE(ui.pages.empty());
    EXPECT_EQ(opened.editor.runSucceeded, 0);
    EXPECT_EQ(opened.editor.statement, statement);
    EXPECT_EQ(opened.changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoppedEngineDb, AllEngines, EngineName);

}  // namespace
}  // namespace vpx::querybox::testing
