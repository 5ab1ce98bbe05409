// A test run whose engine stops answering: the designer's Test Query and the editor's Run end
// within the data source's Timeout and a second, show the driver's message and leave the box and
// the editor as they were. The MariaDB server is stopped for these tests (so they run alone);
// on "Access" another connection holds the file locked.
#include "app_db_fixture.h"
#include "vpx/odbc/testing.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/run_state.h"

namespace vpx::querybox::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kStatement = "select NAME from ITEMS where ID = 1";

class StoppedEngineDb : public AppDbTest {
  protected:
    // Runs `call` with the engine not answering; true when it ended within the data source's
    // wait and a second.
    bool EndsInTime(const std::function<void()>& call) {
        const auto limit = odbc::DataSourceAnswerWait(QueryAppDsn) + 1s;
        if (GetParam() != Engine::Access) {
            odbc::testing::StoppedServer stopped;
            return odbc::testing::EndsWithin(limit, call, [&] { stopped.Resume(); });
        }
        // SQLite has no server: a file that another connection keeps locked does not answer.
        odbc::Connection holder = Connect();
        holder.execute("BEGIN EXCLUSIVE", {}, odbc::Rewrite::AsWritten);
        return odbc::testing::EndsWithin(limit, call, [&] { holder.close(); });
    }

    // The one message shown carries the driver's text, as the engine the data source stands
    // for would word it: a login that got no answer, or a file in use.
    void ExpectDriversMessage() {
        ASSERT_EQ(messages.texts().size(), 1U) << ::testing::PrintToString(messages.texts());
        const std::string shown = messages.texts()[0];
        const char* driverText = GetParam() == Engine::Access      ? "file already in use"
                                 : GetParam() == Engine::SqlServer ? "SQL Server does not exist"
                                                                   : "ORA-";
        EXPECT_NE(shown.find(driverText), std::string::npos) << shown;
    }

    std::shared_ptr<ScriptedQueryUi> shared{&ui, [](ScriptedQueryUi*) {}};
    CInquiretCtrl box{shared};
};

TEST_P(StoppedEngineDb, TestQueryGivesUpAndLeavesTheBoxAsItWas) {
    box.m_strQueryForControl = kStatement;
    box.m_strQueryForDB = kStatement;
    box.m_strNavMsgForControl = "Nav";
    box.m_strResFormatForControl = "You chose &";
    box.m_bTested = 1;
    box.m_bModified = false;
    const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
    EXPECT_TRUE(EndsInTime([&] { box.DoVerb(ole::VerbPrimary, &rerun, {}); }));
    ExpectDriversMessage();
    EXPECT_TRUE(ui.pages.empty());
    EXPECT_EQ(box.m_strQueryForControl, kStatement);
    EXPECT_EQ(box.m_strQueryForDB, kStatement);
    EXPECT_EQ(box.m_bTested, 1);
    EXPECT_FALSE(box.IsModified());
}

TEST_P(StoppedEngineDb, TheEditorsRunGivesUpAndKeepsTheEditorsTexts) {
    OpenedEditor opened(kStatement, "Nav", "You chose &");
    EXPECT_TRUE(EndsInTime([&] { opened.editor.Run(ui); }));
    ExpectDriversMessage();
    EXPECT_TRUE(ui.pages.empty());
    EXPECT_EQ(opened.editor.runSucceeded, 0);
    EXPECT_EQ(opened.editor.statement, kStatement);
    EXPECT_EQ(opened.changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoppedEngineDb, AllEngines, EngineName);

}  // namespace
}  // namespace vpx::querybox::testing
