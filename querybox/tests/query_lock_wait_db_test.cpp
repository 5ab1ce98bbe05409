// A test run whose statement waits for another connection's lock on the application's table, on
// the two MariaDB modes (another connection keeps the table locked, or holds an uncommitted
// change of the rows the statement needs): the Query Editor's Run and the designer's Test Query
// give up within the data source's Timeout and a second, and say that the statement ran out of
// time, as the engine the data source stands for words it; the server is running, so the
// message never says that it does not exist. Nothing of the run stays.
#include <functional>
#include <vector>

#include "app_db_fixture.h"
#include "statement_kinds.h"
#include "vpx/odbc/testing.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/run_state.h"

namespace vpx::querybox::testing {
namespace {

// How another connection holds ITEMS.
enum class Hold { TableLock, RowChange };

// A statement of a test run and whether it waits for the hold: under a row change a plain
// SELECT reads the last committed row at once (sessions read committed rows, as on "Oracle").
struct HeldCase {
    Hold hold;
    StatementKind kind;
    bool waits;
};

std::vector<HeldCase> HeldCases() {
    std::vector<HeldCase> cases;
    for (Hold hold : {Hold::TableLock, Hold::RowChange}) {
        for (const StatementKind& kind : kStatementKinds) {
            cases.push_back({hold, kind, hold == Hold::TableLock || kind.kind[0] != 'S'});
        }
        cases.push_back(
            {hold, {"SELECT FOR UPDATE", "select NAME from ITEMS where ID = 1 for update"}, true});
    }
    return cases;
}

std::string HoldName(Hold hold) {
    return hold == Hold::TableLock ? "table locked" : "rows changed";
}

class LockedTableDb : public AppDbTest {
  protected:
    void SetUp() override {
        AppDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (GetParam() == Engine::Access) {
            GTEST_SKIP() << "a SQLite file is locked whole: querybox_stopped_server_tests";
        }
        // Inserting an ID that another connection inserted, uncommitted, waits for it.
        Connect().execute("ALTER TABLE ITEMS ADD PRIMARY KEY (ID)", {}, odbc::Rewrite::AsWritten);
    }

    // Runs `call` while another connection holds ITEMS; true when it ended within the data
    // source's Timeout and a second.
    bool EndsInTime(Hold hold, const std::function<void()>& call) {
        odbc::Connection holder = Connect();
        if (hold == Hold::TableLock) {
            holder.execute("LOCK TABLES ITEMS WRITE", {}, odbc::Rewrite::AsWritten);
        } else {
            holder.beginTrans();
            holder.execute("update ITEMS set NAME = 'Held' where ID = 1");
            holder.execute("insert into ITEMS (ID, NAME) values (4, 'Held')");
        }
        return EndsWithinTheTimeout(call, [&] { holder.close(); });
    }

    // The one message of a run that waited: the statement ran out of time.
    void ExpectTimeoutMessage(const ui::ScriptedMessages& shown) const {
        const std::string timeout = GetParam() == Engine::Oracle
                                        ? "ORA-01013: user requested cancel of current operation"
                                        : "Query timeout expired";
        EXPECT_EQ(shown.texts(),
                  std::vector<std::string>{
                      "An exception was raised as a result of running the query against the "
                      "specified database. The database returned the following error: " +
                      timeout});
    }

    void ExpectNothingStayed() const {
        EXPECT_EQ(Scalar("select NAME from ITEMS where ID = 1"), "Tea");
        EXPECT_EQ(Scalar("select count(*) from ITEMS"), "3");
    }
};

// The statement reaches the server and waits there for another connection's lock.
TEST_P(LockedTableDb, TheEditorsRunOfEveryKindGivesUpOnALockedTable) {
    for (const HeldCase& c : HeldCases()) {
        SCOPED_TRACE(HoldName(c.hold) + ", " + c.kind.kind);
        ui::ScriptedMessages shown;
        ScriptedQueryUi ui;
        OpenedEditor opened(c.kind.statement, "Nav", "You chose &");
        EXPECT_TRUE(EndsInTime(c.hold, [&] { opened.editor.Run(ui); })) << TookText();
        if (!c.waits) {
            EXPECT_EQ(ui.pages, std::vector<std::string>{"You chose Tea Nav "});
            EXPECT_EQ(opened.editor.runSucceeded, 1);
            continue;
        }
        ExpectTimeoutMessage(shown);
        EXPECT_TRUE(ui.pages.empty());
        EXPECT_EQ(opened.editor.runSucceeded, 0);
        EXPECT_EQ(opened.editor.statement, c.kind.statement);
    }
    ExpectNothingStayed();
}

TEST_P(LockedTableDb, TestQueryOfEveryKindGivesUpOnALockedTable) {
    for (const HeldCase& c : HeldCases()) {
        SCOPED_TRACE(HoldName(c.hold) + ", " + c.kind.kind);
        ui::ScriptedMessages shown;
        ScriptedQueryUi ui;
        CInquiretCtrl box{std::shared_ptr<ScriptedQueryUi>{&ui, [](ScriptedQueryUi*) {}}};
        box.m_strQueryForControl = c.kind.statement;
        box.m_strQueryForDB = c.kind.statement;
        box.m_strNavMsgForControl = "Nav";
        box.m_strResFormatForControl = "You chose &";
        box.m_bTested = 1;
        box.m_bModified = false;
        const ole::WindowMessage rerun{RerunQueryMessage, 0, 0};
        EXPECT_TRUE(EndsInTime(c.hold, [&] { box.DoVerb(ole::VerbPrimary, &rerun, {}); }))
            << TookText();
        if (c.waits) {
            ExpectTimeoutMessage(shown);
            EXPECT_TRUE(ui.pages.empty());
        }
        EXPECT_EQ(box.m_strQueryForControl, c.kind.statement);
        EXPECT_EQ(box.m_bTested, 1);
        EXPECT_FALSE(box.IsModified());
    }
    ExpectNothingStayed();
}

INSTANTIATE_TEST_SUITE_P(Engines, LockedTableDb, AllEngines, EngineName);

}  // namespace
}  // namespace vpx::querybox::testing
