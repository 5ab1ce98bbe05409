// Writing an application's compiled rows from a small diagram, on every engine.
#include "vpx/compiler/compiled_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <set>

#include "compiled_writer_fixture.h"
#include "config_rows.h"
#include "vpx/compiler/compile_checks.h"
#include "vpx/compiler/compiled_rows.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/odbc/fault.h"
#include "vpx/odbc/retry.h"
#include "vpx/odbc/testing.h"
#include "vpx/registry.h"
#include "vpx/ui/message.h"

namespace vpx::compiler {
namespace {

using testing::CompiledWriter;
using testing::DoneLine;
using testing::FailedLine;
using testing::RecordedOutput;

TEST_P(CompiledWriter, WritesEveryRowOfTheDiagramAndMarksTheApplicationCompiled) {
    ASSERT_EQ(Compile(), 1) << ::testing::PrintToString(messages.texts());
    EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(Rows("select State_ID, State_Name, Contents_Type, Message, Query, Result_Format "
                   "from States where App_id = 7 order by State_ID"),
              (std::vector<std::string>{
                  "0|menu'); drop table States; --|1|1 forecast, 2 quit||",
                  "1|find|0|Reply 2 for the menu|select city, temp from t where city = "
                  "'^|^city^|^'|%1 is %2"}));
    EXPECT_EQ(Rows("select Current_State_ID, User_Input, Next_State_ID from State_Transition "
                   "where App_id = 7 order by Current_State_ID"),
              (std::vector<std::string>{"0|1|1", "1|2|0"}));
    EXPECT_EQ(Rows("select State_Id, Col_Index, Unique_Id, Send_To_User from Stored_Columns "
                   "where App_Id = 7 order by Col_Index"),
              (std::vector<std::string>{"1|0|cityname|y", "1|2|wind|n"}))
        << "the unstored element is skipped but counted";
    EXPECT_EQ(answers.lists[find->item].front().UniqueID, "cityname")
        << "the box's own record holds the lower-cased identifier";
    EXPECT_EQ(answers.lists[find->item].back().UniqueID, "wind");
    EXPECT_EQ(Compiled(7), "y");
    EXPECT_EQ(Count("States", 8), 2) << "another application's rows stay";

    ASSERT_EQ(Compile(), 1) << "a second compile replaces the rows";
    EXPECT_EQ(Count("States", 7), 2);
    EXPECT_EQ(Count("State_Transition", 7), 2);
    EXPECT_EQ(Count("Stored_Columns", 7), 2);
}

TEST_P(CompiledWriter, FailureAtAnyCallLeavesEveryTableAsBeforeOrAsAfter) {
    editor::DiagramNode* firstLink = nullptr;
    for (const auto& node : editor::DiagramNodeList()) {
        if (node->kind == editor::ArrowLinkKind && firstLink == nullptr) {
            firstLink = node.get();
        }
    }
    // Two versions of the diagram that differ in every compiled table.
    auto version = [&](bool edited) {
        menu->text = edited ? "4 forecast, 2 quit" : "1 forecast, 2 quit";
        firstLink->text = edited ? "4" : "1";
        answers.keywords[find->item] = edited ? "lookup" : "find";
        answers.lists[find->item] = {{"CITY", "0", "CityName", 1, 1},
                                     {"TEMP", "1", "temp", 0, 0},
                                     {"WIND", "2", "Wind", 0, 1}};
        if (edited) {
            answers.lists[find->item].push_back({"RAIN", "3", "Rain", 1, 1});
        }
    };
    auto compileVersion = [&](bool edited) {
        version(edited);
        ASSERT_EQ(CompileCommand().back(), DoneLine) << ::testing::PrintToString(messages.texts());
    };
    compileVersion(true);
    const std::vector<std::string> after = Snapshot();
    compileVersion(false);
    SetStatusAndReload('e', "false");
    const std::vector<std::string> before = Snapshot();
    ASSERT_NE(before, after);

    odbc::fault::Scope scope;
    long failures = 0;
    for (long nth = 1; nth < 500; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        version(true);
        const std::size_t seen = messages.shown().size();
        odbc::fault::FailAt(nth);
        const std::vector<std::string> lines = CompileCommand();
        const bool fired = odbc::fault::Fired();
        odbc::fault::Clear();
        if (lines.back() == DoneLine) {
            // A failure the compile could step over (or none): the new rows, all of them.
            ASSERT_EQ(Snapshot(), after);
            if (!fired) {
                break;
            }
            compileVersion(false);
            SetStatusAndReload('e', "false");
            continue;
        }
        ++failures;
        ASSERT_TRUE(fired);
        ASSERT_EQ(Snapshot(), before) << "nothing between the old and the new compile";
        EXPECT_EQ(lines.back(), FailedLine());
        EXPECT_GT(messages.shown().size(), seen) << "the failure is shown";
    }
    EXPECT_GT(failures, 20);
}

// The engine refuses a statement of the compile, or its commit, for another designer's work (a
// deadlock whose victim it chose, a busy file): the compile is run again whole, invisibly, and
// its rows are those of one compile.
TEST_P(CompiledWriter, ACompileRefusedForAnotherDesignersWorkIsRunAgainWhole) {
    auto compileVersion = [&](bool edited) {
        menu->text = edited ? "4 forecast, 2 quit" : "1 forecast, 2 quit";
        answers.keywords[find->item] = edited ? "lookup" : "find";
        SetStatusAndReload('e', "false");
        return CompileCommand().back();
    };
    ASSERT_EQ(compileVersion(true), DoneLine);
    const std::vector<std::string> after = Snapshot();
    odbc::fault::Scope scope;
    for (const char* call : {"SQLExecute", "SQLEndTran"}) {
        for (long nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(call) + " " + std::to_string(nth));
            ASSERT_EQ(compileVersion(false), DoneLine);
            odbc::fault::FailWith(nth, call, "40001", 1213,
                                  "Deadlock found when trying to get lock");
            EXPECT_EQ(compileVersion(true), DoneLine);
            const bool fired = odbc::fault::Fired();
            odbc::fault::Clear();
            EXPECT_EQ(Snapshot(), after);
            EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
            if (!fired || nth > 20) {
                EXPECT_GT(nth, 1) << "the compile makes such a call";
                break;
            }
        }
    }
}

constexpr const char* DuplicateTransitionText =
    "There are two transitions from some state to another with the same input.";
constexpr const char* NotRegisteredText =
    "Unable to compile. The application is not registered in the configuration database.";

// A refused row leaves the previous compile in place and the pane says so; an application
// that is not registered has no previous compile: its message alone says why, and the pane
// stays closed.
TEST_P(CompiledWriter, RefusedRowOrUnregisteredApplicationChangesNothing) {
    ASSERT_EQ(Compile(), 1);
    SetStatusAndReload('e', "false");
    struct Case {
        const char* name;
        bool refusedEverywhere;  // else only where the engine checks column widths
        std::function<void()> make;
        bool registered = true;
    };
    const Case cases[] = {
        {"message of 200 characters", false, [&] { menu->text = std::string(200, 'm'); }},
        {"unique id of 60 characters", false,
         [&] { answers.lists[find->item].front().UniqueID = std::string(60, 'u'); }},
        {"unregistered application", true, [&] { document::CurrentAppName = "Traffic"; }, false},
    };
    const std::vector<std::string> before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string savedText = menu->text;
        const IndexInfoList savedList = answers.lists[find->item];
        c.make();
        const std::size_t seen = messages.shown().size();
        if (c.refusedEverywhere || engine() != "Access") {
            const std::vector<std::string> lines = CompileCommand(c.registered ? 1 : 0);
            EXPECT_EQ(lines.back(),
                      c.registered ? FailedLine(document::CurrentAppName) : "Compiling ... \r\n");
            ASSERT_EQ(messages.shown().size(), seen + 1)
                << ::testing::PrintToString(messages.texts());
            if (!c.registered) {
                EXPECT_EQ(messages.texts().back(), NotRegisteredText);
            }
            EXPECT_EQ(Snapshot(), before);
        }
        document::CurrentAppName = "Weather";
        menu->text = savedText;
        answers.lists[find->item] = savedList;
    }
}

// Another designer deletes the application while its compile starts: the deletion holds its
// transaction until the compile is seen waiting for it, then commits. The compile then finds
// the application gone: it says so, writes nothing and does not claim that a previous compile
// stays, as a compile started after the deletion does.
TEST_P(CompiledWriter, CompileThatWaitedForTheApplicationsDeletionSaysItIsNotRegistered) {
    if (engine() == "Access") {
        GTEST_SKIP() << "the Access file has one writer at a time: the compile starts after";
    }
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            AddApp({.id = 7, .name = "Weather", .keyword = "weather"});
        }
        ASSERT_EQ(CompileCommand().back(), DoneLine) << ::testing::PrintToString(messages.texts());
        SetStatusAndReload('e', "false");
        const std::size_t seen = messages.shown().size();
        odbc::Connection deleter = Connect();
        deleter.beginTrans();
        LockApplicationRow(deleter, 7);
        DeleteCompiledRowsOf(deleter, 7);
        deleter.execute("delete from SMS_APPLICATION where App_id = 7");
        deleter.execute("delete from SMS_APP_DATABASE where APP_DB_ID = 7");

        std::future<std::vector<std::string>> compiled =
            std::async(std::launch::async, [&] { return CompileCommand(0); });
        const bool waiting = SeeWaitingFor(deleter);
        deleter.commitTrans();
        const std::vector<std::string> lines = compiled.get();
        ASSERT_TRUE(waiting) << "the compile was not seen waiting for the deletion";
        EXPECT_EQ(lines, std::vector<std::string>{"Compiling ... \r\n"})
            << "nothing of a previous compile that would stay";
        ASSERT_EQ(messages.shown().size(), seen + 1) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(messages.texts().back(), NotRegisteredText);
        for (const auto& [table, others] :
             {std::pair{"States", 2L}, {"State_Transition", 1L}, {"Stored_Columns", 1L}}) {
            EXPECT_EQ(Count(table, 7), 0) << table;
            EXPECT_EQ(Count(table, 8), others) << table << " of another application";
        }
        EXPECT_EQ(CountApplications("Weather"), 0);
        EXPECT_EQ(Reload("Reload"), "false");
    }
}

// A transition row refused for its reference to the application: when the application's row
// has gone (here removed inside the compile's own transaction, as a removal that did not wait
// for the compile's lock would), the compile says the application is not registered; while
// the row is there, the refusal stays the transition step's own.
TEST_P(CompiledWriter, TransitionRefusedForAGoneApplicationSaysItIsNotRegistered) {
    ASSERT_EQ(Compile(), 1);
    SetStatusAndReload('e', "false");
    const std::vector<std::string> before = Snapshot();
    struct Case {
        const char* name;
        bool gone;
    };
    for (const Case& c : {Case{"application removed", true}, Case{"application there", false}}) {
        SCOPED_TRACE(c.name);
        odbc::fault::Scope scope;
        if (c.gone) {
            // The second prepared statement is the transition insert.
            odbc::fault::RunBefore(2, "SQLPrepare", [] {
                CompileDatabase().execute("delete from SMS_APPLICATION where App_id = 7");
            });
        } else {
            // The engine refuses the first transition row all the same.
            odbc::fault::RunBefore(2, "SQLPrepare", [] {
                odbc::fault::FailWith(1, "SQLExecute", "23000", 1452,
                                      "Cannot add or update a child row: a foreign key "
                                      "constraint fails");
            });
        }
        const std::size_t seen = messages.shown().size();
        const std::vector<std::string> lines = CompileCommand(c.gone ? 0 : 1);
        ASSERT_EQ(messages.shown().size(), seen + 1) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(messages.texts().back(), c.gone ? NotRegisteredText : DuplicateTransitionText);
        EXPECT_EQ(lines.back(), c.gone ? "Compiling ... \r\n" : FailedLine());
        EXPECT_EQ(Snapshot(), before);
    }
}

constexpr const char* HeldText =
    "Unable to compile. Another designer holds the application's rows in the configuration "
    "database. Please try again later.";
constexpr const char* NoConnectionText = "Unable to connect to the VPX database.";
constexpr const char* PleximConnectionText = "Unable to connect to Varuno Plexim database.";

// A button of another designer's Enable/Disable dialog, pressed on the dialog's connection.
struct DialogButton {
    const char* name;
    std::function<void(odbc::Connection&)> press;
};

// Another designer's Enable/Disable dialog, on a connection of its own as its logic runs it:
// the transaction begun as the dialog opens, both lists read, then `button` pressed. The dialog
// stays open, and its transaction with it, until the caller rolls it back (Cancel).
void OpenEnableDisableDialog(odbc::Connection& dialog, const DialogButton& button) {
    dialog.beginTrans();
    for (const char* status : {"e", "d"}) {
        odbc::ResultSet list = dialog.query(
            std::string("select APP_NAME,APP_KEYWORD,APP_SYNOPSIS from sms_application where "
                        "APP_STATUS = '") +
            status + "' and app_id in (select app_id from state_transition)");
        while (list.next()) {
        }
    }
    button.press(dialog);
}

// "Access": true when the transaction open on another connection holds the file, so that a
// writer is refused once the data source's Timeout has run out.
bool SeeFileHeld(odbc::Connection& probe) {
    try {
        odbc::Transaction writer(probe);
        probe.execute("update App_Reload set Reload = Reload");
    } catch (const odbc::DbError& error) {
        return odbc::IsConflict(error);
    }
    return false;
}

// Another designer presses a button of the Enable/Disable dialog and leaves the dialog open:
// its transaction holds the application's row (on "Access" the file) until OK or Cancel. A
// compile of the application waits for it as long as the data source's Timeout, then says that
// another designer holds the rows, writes nothing and leaves the previous compile, the COMPILED
// flag and the reload signal as they were.
TEST_P(CompiledWriter, CompileThatWaitedOutAnOpenEnableDisableDialogNamesTheCause) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kTimeout = std::chrono::seconds(3);
    // Far short of the engine's own lock wait (60 s on MariaDB), far beyond the Timeout's.
    constexpr auto kGiveUpWithin = std::chrono::seconds(20);
    const DialogButton buttons[] = {
        {"<<-- Disable",
         [](odbc::Connection& dialog) {
             dialog.execute(
                 "update sms_application set sms_application.app_status = 'd' where "
                 "sms_application.app_id in (select state_transition.app_id from "
                 "state_transition group by state_transition.app_id)");
         }},
        {"<-- Disable, Weather selected",
         [](odbc::Connection& dialog) {
             const std::optional<std::int64_t> id = ApplicationIdOn(dialog, "Weather");
             ASSERT_TRUE(id.has_value());
             dialog.execute("update sms_application set App_Status = ? where App_id = ?",
                            {std::string("d"), *id});
         }},
    };
    ASSERT_EQ(CompileCommand().back(), DoneLine) << ::testing::PrintToString(messages.texts());
    ASSERT_NO_FATAL_FAILURE(UseDataSourceWithTimeout(kTimeout));
    for (const DialogButton& button : buttons) {
        SCOPED_TRACE(button.name);
        SetStatusAndReload('e', "false");
        Connect().execute("update SMS_Application set Compiled = 'n' where App_id = 7");
        const std::vector<std::string> before = Snapshot();
        menu->text = "3 forecast, 2 quit";  // rows that a compile would change
        const std::size_t seen = messages.shown().size();

        odbc::Connection dialog = Connect();
        ASSERT_NO_FATAL_FAILURE(OpenEnableDisableDialog(dialog, button));
        if (engine() == "Access") {
            odbc::Connection probe = Connect();
            ASSERT_TRUE(SeeFileHeld(probe))
                << "the Enable/Disable dialog's transaction was not seen holding the file";
        }
        const Clock::time_point start = Clock::now();
        std::future<std::vector<std::string>> compiled =
            std::async(std::launch::async, [&] { return CompileCommand(); });
        const bool waiting = engine() == "Access" || SeeWaitingFor(dialog);
        const bool gaveUp = compiled.wait_for(kGiveUpWithin) == std::future_status::ready;
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        dialog.rollback();  // Cancel
        const std::vector<std::string> lines = compiled.get();
        std::printf("%s, %s: the compile %s after %lld ms\n", engine().c_str(), button.name,
                    gaveUp ? "ended" : "still waited", static_cast<long long>(took.count()));
        ASSERT_TRUE(waiting)
            << "the compile was not seen waiting for the Enable/Disable dialog's transaction";
        EXPECT_GE(took, kTimeout) << "the compile gave up before the Timeout";
        EXPECT_TRUE(gaveUp) << "the compile still waited for the Enable/Disable dialog's "
                               "transaction after "
                            << kGiveUpWithin.count() << " s; the data source's Timeout is "
                            << kTimeout.count() << " s";
        ASSERT_EQ(messages.shown().size(), seen + 1) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(messages.texts().back(), HeldText);
        EXPECT_EQ(lines.back(), FailedLine());
        EXPECT_EQ(Snapshot(), before) << "the compile wrote rows";
        menu->text = "1 forecast, 2 quit";
    }
}

// Whether a message is one that tells of a connection lost: the steps' own, or the driver's
// text of it (on the bridged engines the text those engines give).
bool TellsOfLostConnection(const std::string& shown) {
    for (const char* text :
         {document::ServerNotInitialisedMessage, NoConnectionText, PleximConnectionText,
          "ORA-12545", "SQL Server does not exist", "Lost connection"}) {
        if (shown.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A statement of the compile, or its commit, fails at any step (the lock of the application's
// row, the deletions, the inserts, the COMPILED flag, the reload signal, the commit). Only a
// lock wait that ran out says that another designer holds the rows; a lost connection says so
// in the step's words; a statement that its time limit cancelled, or any other failure, keeps
// the step's own message. None of them is a refused transition. Either way nothing is written.
// The data source's Timeout is a millisecond, so that a transaction whose lock wait ran out
// is not tried again.
TEST_P(CompiledWriter, WaitThatRanOutAtAnyStepNamesTheCause) {
    ASSERT_EQ(CompileCommand().back(), DoneLine) << ::testing::PrintToString(messages.texts());
    ASSERT_NO_FATAL_FAILURE(UseDataSourceWithTimeout(std::chrono::milliseconds(1)));
    SetStatusAndReload('e', "false");
    const std::vector<std::string> before = Snapshot();
    menu->text = "3 forecast, 2 quit";
    enum class Told { Held, LostConnection, StepsOwn };
    struct Fault {
        const char* name;
        const char* sqlState;
        long nativeCode;
        const char* text;
        Told told;
    };
    const Fault faults[] = {
        {"lock wait ran out", "HY000", 1205,
         "Lock wait timeout exceeded; try restarting transaction", Told::Held},
        {"statement time limit", "HYT00", 1969,
         "Query execution was interrupted (max_statement_time exceeded)", Told::StepsOwn},
        {"connection lost", "HY000", 2013, "Lost connection to server during query",
         Told::LostConnection},
        {"another failure", "HY000", 1366, "Incorrect integer value", Told::StepsOwn},
    };
    odbc::fault::Scope scope;
    for (const char* call : {"SQLExecDirect", "SQLExecute", "SQLEndTran"}) {
        for (const Fault& fault : faults) {
            long steps = 0;
            for (long nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(fault.name) + " at " + call + " " + std::to_string(nth));
                const std::size_t seen = messages.shown().size();
                odbc::fault::FailWith(nth, call, fault.sqlState, fault.nativeCode, fault.text);
                const std::vector<std::string> lines = CompileCommand();
                const bool fired = odbc::fault::Fired();
                odbc::fault::Clear();
                if (lines.back() == DoneLine) {
                    // Past the compile's last call, or at one it could step over (as the
                    // session's preparation): the previous compile is put back.
                    menu->text = "1 forecast, 2 quit";
                    ASSERT_EQ(CompileCommand().back(), DoneLine);
                    SetStatusAndReload('e', "false");
                    ASSERT_EQ(Snapshot(), before);
                    menu->text = "3 forecast, 2 quit";
                    if (!fired) {
                        break;
                    }
                    continue;
                }
                ASSERT_TRUE(fired);
                ASSERT_EQ(lines.back(), FailedLine()) << ::testing::PrintToString(messages.texts());
                ASSERT_EQ(messages.shown().size(), seen + 1)
                    << ::testing::PrintToString(messages.texts());
                EXPECT_EQ(Snapshot(), before);
                const std::string shown = messages.texts().back();
                if (shown == NoConnectionText && fault.told != Told::LostConnection) {
                    continue;  // while connecting, before the compile's first step
                }
                ++steps;
                EXPECT_EQ(shown == HeldText, fault.told == Told::Held) << shown;
                EXPECT_EQ(TellsOfLostConnection(shown), fault.told == Told::LostConnection)
                    << shown;
                EXPECT_NE(shown, DuplicateTransitionText) << "no transition was refused";
            }
            if (fault.told == Told::Held && engine() == "Access") {
                // SQLite runs the statements within the millisecond: the transaction is tried
                // again, as one that another designer's work refused, and goes through.
                continue;
            }
            if (std::string(call) != "SQLEndTran") {
                EXPECT_GT(steps, 2) << "the compile's statements";
            } else {
                EXPECT_GE(steps, 1) << "the compile's commit";
            }
        }
    }
}

// Each statement of a kind that the compile runs (the update that locks the application's row,
// the deletion of its old rows, the insert of a transition, the COMPILED flag) takes longer than
// the data source's Timeout (a trigger of the engine sleeps, or on "Access" counts), with nobody
// else connected: the compile runs them to their end and writes its rows. Nothing of another
// designer's is waited for.
TEST_P(CompiledWriter, StatementsThatRunLongerThanTheTimeoutRunToTheirEnd) {
    using namespace std::chrono_literals;
    constexpr auto kTimeout = 1000ms;
    struct Case {
        const char* name;
        const char* event;  // of the trigger
        const char* table;
    };
    const Case mariaDbCases[] = {
        {"the lock of the application's row and the COMPILED flag", "before update",
         "sms_application"},
        {"the deletion of the old states", "before delete", "states"},
        {"each transition row", "before insert", "state_transition"},
    };
    // SQLite has no sleep: its trigger counts for about two seconds, on the one row that the
    // lock and the COMPILED flag update.
    const Case accessCases[] = {
        {"the lock of the application's row and the COMPILED flag", "before update",
         "sms_application"},
    };
    const bool access = engine() == "Access";
    const std::vector<Case> cases =
        access ? std::vector<Case>(std::begin(accessCases), std::end(accessCases))
               : std::vector<Case>(std::begin(mariaDbCases), std::end(mariaDbCases));
    ASSERT_EQ(CompileCommand().back(), DoneLine) << ::testing::PrintToString(messages.texts());
    ASSERT_NO_FATAL_FAILURE(UseDataSourceWithTimeout(kTimeout));
    // The administrator makes the triggers in the engine's own syntax.
    odbc::Connection admin;
    std::string prefix;
    if (access) {
        admin = Connect();
    } else {
        odbc::Connection designer = Connect();
        odbc::ResultSet name = designer.query("select database()", {}, odbc::Rewrite::AsWritten);
        ASSERT_TRUE(name.next());
        prefix = "`" + name.textOrEmpty(0) + "`.";
        admin.open(odbc::testing::TestDb::AdminConnectionString(odbc::Dialect::SqlServer));
    }
    const std::string body =
        access ? " begin select count(*) from (with recursive c(x) as (select 1 union all "
                 "select x + 1 from c where x < 12000000) select x from c); end"
               : " for each row set @slept = sleep(1.5)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string trigger = prefix + "slow_compile";
        admin.execute(std::string("create trigger ") + trigger + " " + c.event + " on " + prefix +
                          c.table + body,
                      {}, odbc::Rewrite::AsWritten);
        menu->text = std::string("forecast during ") + c.name;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> lines = CompileCommand();
        const auto took = std::chrono::steady_clock::now() - start;
        admin.execute("drop trigger " + trigger, {}, odbc::Rewrite::AsWritten);
        std::printf("%s, %s: the compile took %lld ms\n", engine().c_str(), c.name,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        EXPECT_GT(took, access ? kTimeout : 1500ms)
            << "a statement of the compile ran longer than the Timeout";
        EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(lines.back(), DoneLine);
        EXPECT_EQ(Rows("select Message from States where App_id = 7 and State_ID = 0"),
                  std::vector<std::string>{menu->text});
    }
}

// The connection is lost at a step of the compile (the administrator ends it, as a server that
// restarts does): the step says, in its own words, that the connection failed, never that the
// diagram is at fault; nothing is written.
TEST_P(CompiledWriter, ConnectionLostAtAStepNamesTheConnection) {
    if (engine() == "Access") {
        GTEST_SKIP() << "a file has no connection to lose";
    }
    struct Case {
        const char* step;
        long prepared;  // the step's prepared statement, in the compile's order
        std::string shown;
        ui::Icon icon;
    };
    const Case cases[] = {
        {"stored columns", 1,
         engine() == "Oracle" ? "ORA-12545: Connect failed because target host or object does "
                                "not exist"
                              : "[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not "
                                "exist or access denied.",
         ui::Icon::None},
        {"transitions", 2, NoConnectionText, ui::Icon::None},
        {"states", 3, PleximConnectionText, ui::Icon::Information},
    };
    ASSERT_EQ(CompileCommand().back(), DoneLine) << ::testing::PrintToString(messages.texts());
    SetStatusAndReload('e', "false");
    const std::vector<std::string> before = Snapshot();
    menu->text = "3 forecast, 2 quit";
    odbc::Connection admin;
    admin.open(odbc::testing::TestDb::AdminConnectionString(odbc::Dialect::SqlServer));
    odbc::fault::Scope scope;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        bool ended = false;
        odbc::fault::RunBefore(c.prepared, "SQLPrepare", [&] {
            odbc::ResultSet id =
                CompileDatabase().query("select connection_id()", {}, odbc::Rewrite::AsWritten);
            id.next();
            admin.execute("kill connection " + id.textOrEmpty(0), {}, odbc::Rewrite::AsWritten);
            ended = true;
        });
        const std::size_t seen = messages.shown().size();
        const std::vector<std::string> lines = CompileCommand();
        odbc::fault::Clear();
        ASSERT_TRUE(ended) << "the compile's connection was not ended at the step";
        ASSERT_EQ(messages.shown().size(), seen + 1) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(messages.texts().back(), c.shown);
        EXPECT_EQ(messages.shown().back().icon, c.icon);
        EXPECT_EQ(lines.back(), FailedLine());
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_P(CompiledWriter, TwinWhoseNameDiffersInCaseKeepsItsRows) {
    if (engine() == "Oracle") {
        GTEST_SKIP() << "the name column is unique there";
    }
    AddApp({.id = 9, .name = "WEATHER", .keyword = "loud"});
    ASSERT_EQ(Compile(), 1) << ::testing::PrintToString(messages.texts());
    EXPECT_EQ(Count("States", 7), 2);
    EXPECT_EQ(Count("States", 9), 2);
    EXPECT_EQ(Count("State_Transition", 9), 1);
    EXPECT_EQ(Count("Stored_Columns", 9), 1);
}

TEST_P(CompiledWriter, CompileCommandReplacesTheRowsAndSignalsOnlyAnEnabledApplication) {
    struct Case {
        char status;
        bool signalled;
    };
    for (const Case& c : {Case{'d', false}, Case{'e', true}}) {
        SCOPED_TRACE(c.status);
        {
            odbc::Connection db = Connect();
            db.execute("update SMS_Application set App_Status = ? where App_id = 7",
                       {std::string(1, c.status)});
            db.execute("update App_Reload set Reload = ?", {std::string("false")});
        }
        find->query = "select city from t";
        doc.SetModifiedFlag(false);
        RecordedOutput pane;
        CompileViewState view;
        CompileApplication(doc, answers, pane, view);
        EXPECT_TRUE(messages.shown().empty()) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(pane.lines,
                  (std::vector<std::string>{"Compiling ... \r\n",
                                            "Application 'Weather' compiled successfully.\r\n"}));
        EXPECT_EQ(pane.shown, 1);
        EXPECT_EQ(view.appId, 7);
        EXPECT_EQ(doc.m_bStored, 0);
        EXPECT_EQ(Count("States", 7), 2);
        EXPECT_EQ(Count("State_Transition", 7), 2);
        EXPECT_EQ(Count("Stored_Columns", 7), 2);
        EXPECT_EQ(Compiled(7), "y");
        EXPECT_EQ(Reload("Reload"), c.signalled ? "true" : "false");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CompiledWriter, document::testing::AllEngines(),
                         document::testing::EngineTestName);

TEST(TransitionNumber, ReadsTheLeadingDecimalNumber) {
    const std::pair<const char*, std::int32_t> cases[] = {{"7", 7},
                                                          {"07", 7},
                                                          {"  -3", -3},
                                                          {"+12ab", 12},
                                                          {"abc", 0},
                                                          {"", 0},
                                                          {"99999999999", 2147483647}};
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(TransitionNumber(text), number) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace vpx::compiler
