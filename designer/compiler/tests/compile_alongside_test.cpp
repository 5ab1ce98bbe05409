// Compiles of different applications on one configuration database, on the two MariaDB modes:
// neither waits for the other's rows, nor for another connection's uncommitted change to another
// application's rows. "Access" has one writer at a time; that is the engine's.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "config_rows.h"
#include "vpx/compiler/compiled_writer.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/retry.h"

namespace vpx::compiler {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

class RingAnswers : public BoxAnswers {
  public:
    std::string Keyword(document::CStatewrightCntrItem& box) override { return keywords[&box]; }
    IndexInfoList* IndexInfoListOf(document::CStatewrightCntrItem& box) override {
        auto found = lists.find(&box);
        return found == lists.end() ? nullptr : &found->second;
    }
    std::string Label(document::CStatewrightCntrItem&) override { return "box"; }
    bool IsTested(document::CStatewrightCntrItem&) override { return true; }
    bool IsUniqueIdDefined(document::CStatewrightCntrItem&, const std::string&) override {
        return false;
    }
    std::map<const document::CStatewrightCntrItem*, std::string> keywords;
    std::map<const document::CStatewrightCntrItem*, IndexInfoList> lists;
};

// Writes, as the compile command does, the rows of application `name` drawn as a ring of
// `states` boxes, each leaving for the next with the input 1: state 0 a Query Box that stores
// `columns` result columns, the others Message Boxes. 1 when written.
int CompileRing(const std::string& name, int states, int columns) {
    document::CurrentAppName = name;
    editor::ClearDiagramNodeList();
    document::CStatewrightDoc doc;
    RingAnswers answers;
    std::vector<editor::DiagramNode*> boxes;
    for (int j = 0; j < states; ++j) {
        auto node = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        node->kind = j == 0 ? editor::QueryBoxKind : editor::MessageBoxKind;
        node->stateId = j;
        node->text = "state " + std::to_string(j);
        node->navigationMessage = "reply 1";
        node->query = "select a from t";
        node->resultFormat = "%1";
        answers.keywords[node->item] = "s" + std::to_string(j);
        if (j == 0) {
            IndexInfoList& list = answers.lists[node->item];
            for (int c = 0; c < columns; ++c) {
                list.push_back({"A", std::to_string(c), "col" + std::to_string(c), 1, 1});
            }
        }
        boxes.push_back(&editor::AppendDiagramNode(std::move(node)));
    }
    for (int j = 0; j < states; ++j) {
        auto link = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        link->kind = editor::ArrowLinkKind;
        link->text = "1";
        link->startBox = boxes[j]->item;
        link->endBox = boxes[(j + 1) % states]->item;
        boxes[j]->leavingLinks.push_back(link->item);
        editor::AppendDiagramNode(std::move(link));
    }
    std::unique_ptr<TransitionCheckNode> transitions;
    BuildTransitionList(transitions);
    int appId = 0;
    const int done = WriteCompiledApplication(doc, answers, transitions.get(), appId);
    editor::ClearDiagramNodeList();
    return done;
}

long ElapsedMs(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return static_cast<long>(std::chrono::duration_cast<Milliseconds>(end - start).count());
}

// The small application of the designers' case: three states, three stored columns.
constexpr int kSmallStates = 3;
int CompileSmall() {
    return CompileRing("Small", kSmallStates, kSmallStates);
}

class CompileAlongside : public testing::ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (engine() == "Access") {
            GTEST_SKIP() << "the Access file has one writer at a time";
        }
        AddApp({.id = 7, .name = "Small", .keyword = "small", .compiled = false});
        AddApp({.id = 8, .name = "Other", .keyword = "other", .compiled = false});
        AddApp({.id = 9, .name = "Big", .keyword = "big", .compiled = false});
    }
    void TearDown() override {
        editor::ClearDiagramNodeList();
        document::CurrentAppName.clear();
        ConfigRowsTest::TearDown();
    }
};

// Another designer's connection holds an uncommitted change to application 8's compiled rows
// while application 7 compiles. Blocked, the compile would wait for the engine's lock timeout
// (60 seconds on the test server); it is given ten, and the change is rolled back after them
// either way.
TEST_P(CompileAlongside, AnotherConnectionsUncommittedChangeToAnotherApplicationDoesNotHoldUp) {
    constexpr auto kWait = std::chrono::seconds(10);
    const char* const changes[] = {
        "delete from States where App_id = 8",
        "delete from State_Transition where App_id = 8",
        "delete from Stored_Columns where App_Id = 8",
        "update States set Message = 'changed' where App_id = 8",
        "insert into State_Transition (Current_State_ID, User_Input, App_id, Next_State_ID) "
        "values (1, 5, 8, 0)",
        "insert into Stored_Columns (App_Id, State_Id, Col_Index, Unique_Id, Send_To_User) "
        "values (8, 1, 9, 'more', 'n')",
    };
    ASSERT_EQ(CompileRing("Other", 10, 10), 1) << ::testing::PrintToString(messages.texts());
    ASSERT_EQ(CompileSmall(), 1) << ::testing::PrintToString(messages.texts());
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        odbc::Connection other = Connect();
        other.beginTrans();
        other.execute(change);
        const Clock::time_point start = Clock::now();
        std::future<int> compiled = std::async(std::launch::async, CompileSmall);
        const bool finished = compiled.wait_for(kWait) == std::future_status::ready;
        const long ms = ElapsedMs(start);
        other.rollback();
        EXPECT_TRUE(finished) << "the compile waited for the other application's rows";
        EXPECT_EQ(compiled.get(), 1) << ::testing::PrintToString(messages.texts());
        std::printf("%s: compile during \"%s\": %ld ms\n", engine().c_str(), change, ms);
    }
    EXPECT_EQ(Count("States", 7), kSmallStates);
    EXPECT_EQ(Count("Stored_Columns", 7), kSmallStates);
    EXPECT_EQ(Count("States", 8), 10) << "the other application's rows are as before";
    EXPECT_EQ(Count("State_Transition", 8), 10);
    EXPECT_EQ(Count("Stored_Columns", 8), 10);
}

// What the big compile in the child reports: whether it wrote its rows, and when it began and
// ended (the monotonic clock, which parent and child share).
struct BigCompile {
    int done = 0;
    Clock::time_point began;
    Clock::time_point ended;
};

// Waits until another connection holds the application's SMS_APPLICATION row, as a compile does
// from the start of its transaction to its commit; false when the child ended first (its report
// is then readable on `report`).
bool SeeApplicationRowHeld(odbc::Connection& db, std::int64_t appId, int report) {
    for (;;) {
        try {
            db.query("select App_id from SMS_Application where App_id = ? for update nowait",
                     {appId}, odbc::Rewrite::AsWritten);
        } catch (const odbc::DbError& error) {
            if (odbc::IsConflict(error)) {
                return true;
            }
            throw;
        }
        pollfd ended{report, POLLIN, 0};
        if (::poll(&ended, 1, 2) != 0) {
            return false;
        }
    }
}

// A designer grows a small application to 10,000 states and compiles it; its compile deletes
// the application's old rows first. A small compile of another application, started 300 ms
// into it, ends long before it: it waits for none of its rows. Blocked, it would wait for the
// big compile's commit, most of the big compile's time.
TEST_P(CompileAlongside, SmallCompileDuringAnotherApplicationsBigCompileDoesNotWaitForIt) {
    constexpr int kBigStates = 10000;
    ASSERT_EQ(CompileRing("Big", 10, 10), 1) << ::testing::PrintToString(messages.texts());
    ASSERT_EQ(CompileSmall(), 1) << ::testing::PrintToString(messages.texts());

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        BigCompile big;
        big.began = Clock::now();
        big.done = CompileRing("Big", kBigStates, 10);
        big.ended = Clock::now();
        (void)!::write(fds[1], &big, sizeof big);
        ::_exit(0);
    }
    ::close(fds[1]);
    ASSERT_GT(child, 0);
    odbc::Connection watcher = Connect();
    const bool underWay = SeeApplicationRowHeld(watcher, 9, fds[0]);
    std::this_thread::sleep_for(Milliseconds(300));
    const Clock::time_point smallBegan = Clock::now();
    const int smallDone = CompileSmall();
    const long smallMs = ElapsedMs(smallBegan);

    BigCompile big;
    const bool reported = ::read(fds[0], &big, sizeof big) == sizeof big;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const long bigMs = ElapsedMs(big.began, big.ended);
    std::printf("%s: big compile %ld ms, small compile %ld ms started %ld ms into it\n",
                engine().c_str(), bigMs, smallMs, ElapsedMs(big.began, smallBegan));
    ASSERT_TRUE(underWay) << "the big compile was not seen under way";
    ASSERT_TRUE(reported);
    EXPECT_EQ(big.done, 1);
    EXPECT_EQ(smallDone, 1) << ::testing::PrintToString(messages.texts());
    EXPECT_LT(smallBegan, big.ended) << "the small compile began after the big one";
    EXPECT_LE(smallMs * 10, bigMs) << "the small compile waited for the big one";
    EXPECT_EQ(Count("States", 9), kBigStates);
    EXPECT_EQ(Count("Stored_Columns", 9), 10);
    EXPECT_EQ(Count("States", 7), kSmallStates);
}

INSTANTIATE_TEST_SUITE_P(Engines, CompileAlongside, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::compiler
