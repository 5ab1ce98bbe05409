// Several designers on one configuration database at once, on every engine: four processes
// compile applications of their own again and again, one runs the administration sessions, two
// register, edit and delete new applications (checks of names under their lock) and one reads
// the compiled tables as the server does. The number of compiling designers is
// VPX_SOAK_DESIGNERS, else 4. Bounded in rounds and time. At the end each application's rows are
// those of its last successful compile, no reader ever saw a compile half written, no database
// call waited longer than the engine's lock timeout, every compile, administration session and
// read succeeded (none is refused for another's work), and every failure was shown to the
// process it happened in. The time of whole operations is reported as well.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config_rows.h"
#include "vpx/admin/access_mode.h"
#include "vpx/admin/add_user.h"
#include "vpx/admin/app_deletion.h"
#include "vpx/admin/app_details.h"
#include "vpx/admin/delete_users.h"
#include "vpx/admin/enable_disable.h"
#include "vpx/admin/user_provisioning.h"
#include "vpx/compiler/compile_checks.h"
#include "vpx/compiler/compiled_writer.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/fault.h"
#include "vpx/ui/message.h"

namespace vpx::admin {
namespace {

using Clock = std::chrono::steady_clock;

// The number of compiling designers: VPX_SOAK_DESIGNERS, else 4.
int Designers() {
    const char* text = std::getenv("VPX_SOAK_DESIGNERS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 4;
}
constexpr int kFirstAppId = 31;
constexpr int kRegistrars = 2;
constexpr int kRounds = 30;
constexpr auto kBudget = std::chrono::seconds(60);  // for the compilers' rounds
constexpr long kSlackMs = 3000;

std::string AppName(int i) {
    return "Soak" + std::to_string(i);
}

// The diagram of round k of compiler i: a ring of n message boxes, state j keyed "r<k>s<j>", each
// leaving with the input k + 1.
int BoxesOf(int i, int k) {
    return 2 + (i + k) % 3;
}

std::vector<std::string> ExpectedStates(int i, int k) {
    std::vector<std::string> rows;
    for (int j = 0; j < BoxesOf(i, k); ++j) {
        rows.push_back(std::to_string(j) + "|r" + std::to_string(k) + "s" + std::to_string(j));
    }
    return rows;
}

std::vector<std::string> ExpectedTransitions(int i, int k) {
    std::vector<std::string> rows;
    const int n = BoxesOf(i, k);
    for (int j = 0; j < n; ++j) {
        rows.push_back(std::to_string(j) + "|" + std::to_string(k + 1) + "|" +
                       std::to_string((j + 1) % n));
    }
    return rows;
}

std::vector<std::string> Rows(odbc::Connection& db, const std::string& sql, int appId) {
    odbc::ResultSet set = db.query(sql, {std::int64_t{appId}});
    std::vector<std::string> rows;
    while (set.next()) {
        std::string row;
        for (int c = 0; c < set.columnCount(); ++c) {
            row += (c == 0 ? "" : "|") + set.textOrEmpty(c);
        }
        rows.push_back(row);
    }
    return rows;
}

constexpr const char* kStatesSql =
    "select State_ID, State_Name from States where App_id = ? order by State_ID";
constexpr const char* kTransitionsSql =
    "select Current_State_ID, User_Input, Next_State_ID from State_Transition where App_id = ? "
    "order by Current_State_ID";

// The messages a child process shows, answered with the first button.
int& ShownCount() {
    static int count = 0;
    return count;
}

void CountMessages() {
    ui::SetMessageHandler([](const ui::ShownMessage& message) {
        ++ShownCount();
        return ui::FirstAnswer(message.buttons);
    });
}

// What a child process reports to the test, one "key=value" a line.
struct Report {
    std::map<std::string, long> values;
    void Max(const std::string& key, long value) { values[key] = std::max(values[key], value); }
};

template <class F>
long TimedMs(F&& call) {
    const Clock::time_point start = Clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SoakAnswers : public compiler::BoxAnswers {
  public:
    std::string Keyword(document::CStatewrightCntrItem& box) override { return keywords[&box]; }
    IndexInfoList* IndexInfoListOf(document::CStatewrightCntrItem&) override { return nullptr; }
    std::string Label(document::CStatewrightCntrItem&) override { return "box"; }
    bool IsTested(document::CStatewrightCntrItem&) override { return true; }
    bool IsUniqueIdDefined(document::CStatewrightCntrItem&, const std::string&) override {
        return false;
    }
    std::map<const document::CStatewrightCntrItem*, std::string> keywords;
};

class PaneLines : public compiler::CompileOutput {
  public:
    void Append(const std::string& line) override { lines.push_back(line); }
    void Show() override {}
    void Close() override { lines.clear(); }
    std::vector<std::string> lines;
};

// One compile of round k of compiler i, as the designer's Compile command runs it. True when
// the pane says the application compiled.
bool CompileRound(int i, int k, PaneLines& pane) {
    editor::ClearDiagramNodeList();
    document::CStatewrightDoc doc;
    SoakAnswers answers;
    const int n = BoxesOf(i, k);
    std::vector<editor::DiagramNode*> boxes;
    for (int j = 0; j < n; ++j) {
        auto node = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        node->kind = editor::MessageBoxKind;
        node->stateId = j;
        node->text = "round " + std::to_string(k);
        answers.keywords[node->item] = "r" + std::to_string(k) + "s" + std::to_string(j);
        boxes.push_back(&editor::AppendDiagramNode(std::move(node)));
    }
    for (int j = 0; j < n; ++j) {
        auto link = std::make_unique<editor::DiagramNode>(&doc.NewItem());
        link->kind = editor::ArrowLinkKind;
        link->text = std::to_string(k + 1);
        link->startBox = boxes[j]->item;
        link->endBox = boxes[(j + 1) % n]->item;
        boxes[j]->leavingLinks.push_back(link->item);
        editor::AppendDiagramNode(std::move(link));
    }
    doc.SetModifiedFlag(false);
    compiler::CompileViewState view;
    compiler::CompileApplication(doc, answers, pane, view);
    editor::ClearDiagramNodeList();
    for (const std::string& line : pane.lines) {
        if (line.find("compiled successfully") != std::string::npos) {
            return true;
        }
    }
    return false;
}

Report RunCompiler(int i) {
    Report report;
    document::CurrentAppName = AppName(i);
    report.values["last"] = -1;
    const Clock::time_point start = Clock::now();
    for (int k = 0; k < kRounds && Clock::now() - start < kBudget; ++k) {
        PaneLines pane;
        const int shownBefore = ShownCount();
        bool ok = false;
        report.Max("wait_ms", TimedMs([&] { ok = CompileRound(i, k, pane); }));
        if (ok) {
            ++report.values["ok"];
            report.values["last"] = k;
            continue;
        }
        ++report.values["failed"];
        // The failure is in the pane (a line after "Compiling ...") or in a message.
        if (ShownCount() == shownBefore && pane.lines.size() < 2) {
            ++report.values["unreported"];
        }
    }
    return report;
}

bool Stopped(const std::string& stopFile) {
    return std::filesystem::exists(stopFile);
}

// Runs one session of work (true: it succeeded), timed and counted under "sessions"; a failure
// is counted under its name, and as unreported when no message was shown.
template <class F>
void CountSession(Report& report, const char* name, F&& body) {
    const int shownBefore = ShownCount();
    bool ok = true;
    report.Max("wait_ms", TimedMs([&] { ok = body(); }));
    ++report.values["sessions"];
    if (!ok) {
        ++report.values["failed"];
        report.values[std::string("failed_") + name]++;
        if (ShownCount() == shownBefore) {
            ++report.values["unreported"];
        }
    }
}

// One round of every administration session; failures counted, and those not shown.
void AdminRound(int round, Report& report) {
    const auto session = [&](const char* name, auto&& body) { CountSession(report, name, body); };
    session("enable_disable", [&] {
        EnableDisableSession s;
        if (!s.Start()) {
            return false;
        }
        s.Fill();
        const bool ok = round % 2 == 0 ? s.DisableAll(true) : s.EnableAll(true);
        if (ok) {
            s.Ok();
        } else {
            s.Cancel();
        }
        return ok;
    });
    session("access_mode", [&] {
        AccessModeSession s;
        if (!s.Start()) {
            return false;
        }
        const ModeLists lists = s.Fill();
        bool ok = true;
        if (!lists.registered.empty()) {
            ok = s.ToAnonymous({lists.registered.front()});
        } else if (!lists.anonymous.empty()) {
            ok = s.ToRegistered({lists.anonymous.front()});
        }
        if (ok) {
            s.Ok();
        } else {
            s.Cancel();
        }
        return ok;
    });
    const NewUser user{"Soak", "User", "5551" + std::to_string(1000 + round)};
    session("add_user", [&] { return AddNewUser(user); });
    session("provisioning", [&] {
        odbc::Connection db;
        UserProvisioning dialog(db);
        // The added user's row, as the dialog's list reads it.
        std::optional<UserRow> added;
        for (const UserRow& row : dialog.Users().value_or(std::vector<UserRow>{})) {
            if (row.mobileNo == user.mobileNo) {
                added = row;
            }
        }
        if (!added) {
            return false;
        }
        ProvisionUser = *added;
        const GrantResult granted = GrantApplication(std::string("AdminOne"));
        dialog.ProvisionedApps(*added);
        db.close();
        return granted == GrantResult::Granted || granted == GrantResult::AlreadyProvisioned;
    });
    session("delete_user", [&] {
        odbc::Connection db;
        DeleteUsers dialog(db);
        const UserList list = dialog.Load();
        std::vector<UserRow> selected;
        for (const UserRow& row : list.rows) {
            if (row.mobileNo == user.mobileNo) {
                selected.push_back(row);
            }
        }
        const DeleteOutcome outcome = dialog.Delete(selected);
        db.close();
        return list.outcome == UserList::Outcome::Filled && outcome.removed == selected.size();
    });
    document::ReleaseConfigDatabase();
}

Report RunAdmin(const std::string& stopFile) {
    Report report;
    for (int round = 0; !Stopped(stopFile) && round < 200; ++round) {
        AdminRound(round, report);
    }
    return report;
}

// The deletion dialog's windows: the application's document is taken as chosen and read.
class SoakDeletionUi : public DeletionUi {
  public:
    explicit SoakDeletionUi(std::string name) : name_(std::move(name)) {}
    std::optional<std::string> AskDocumentFile() override { return "/nonexistent/soak.sdg"; }
    std::optional<std::string> OpenedAppName(const std::string&) override { return name_; }

  private:
    std::string name_;
};

// A designer who saves new applications, changes their keywords and deletes them, round after
// round: each name and keyword is checked under the lock on the application names.
Report RunRegistrar(int r, const std::string& stopFile) {
    Report report;
    const auto session = [&](const char* name, auto&& body) { CountSession(report, name, body); };
    for (int round = 0; !Stopped(stopFile) && round < 200; ++round) {
        const std::string name = "Reg" + std::to_string(r) + "n" + std::to_string(round);
        session("register",
                [&] { return document::testing::RegisterApplication(name, "k" + name); });
        session("edit", [&] {
            odbc::Connection db;
            std::optional<AppDetails> details = ReadAppForEdit(db, name);
            if (!details) {
                return false;
            }
            EditAppOriginalValues = *details;
            details->keyword += "x";
            return UpdateAppDetails(db, *details);
        });
        session("delete", [&] {
            SoakDeletionUi files(name);
            return AppDeletion(DeleteKind::Uncompiled, files).Delete(name);
        });
        document::ReleaseConfigDatabase();
    }
    return report;
}

// Reads every compiled application as the server does on a reload: its states and transitions
// in one transaction that reads one snapshot (on MariaDB, whose sessions read committed rows
// statement by statement, asked for as repeatable read). A compile is seen whole or not at all.
Report RunReader(const std::string& stopFile, const std::string& connectionString) {
    Report report;
    while (!Stopped(stopFile)) {
        for (int i = 0; i < Designers(); ++i) {
            std::vector<std::string> states;
            std::vector<std::string> transitions;
            bool read = true;
            report.Max("wait_ms", TimedMs([&] {
                           try {
                               odbc::Connection db;
                               db.open(connectionString);
                               if (db.dialect() != odbc::Dialect::Access) {
                                   db.execute(
                                       "SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ",
                                       {}, odbc::Rewrite::AsWritten);
                               }
                               db.beginTrans();
                               states = Rows(db, kStatesSql, kFirstAppId + i);
                               transitions = Rows(db, kTransitionsSql, kFirstAppId + i);
                               db.commitTrans();
                           } catch (const odbc::DbError&) {
                               read = false;
                           }
                       }));
            ++report.values[read ? "reads" : "failed_reads"];
            if (!read || (states.empty() && transitions.empty())) {
                continue;
            }
            bool whole = false;
            for (int k = 0; k < kRounds && !whole; ++k) {
                whole = states == ExpectedStates(i, k) && transitions == ExpectedTransitions(i, k);
            }
            if (!whole) {
                ++report.values["torn"];
            }
        }
    }
    return report;
}

// Runs `role` in a child process; its report comes back through a pipe.
struct Child {
    pid_t pid;
    int out;
};

template <class F>
Child Start(F&& role) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {-1, -1};
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        CountMessages();
        Report report;
        try {
            report = role();
        } catch (const std::exception& e) {
            report.values["exception"] = 1;
            std::fprintf(stderr, "soak child: %s\n", e.what());
        }
        report.values["longest_call_ms"] = odbc::fault::LongestCallMilliseconds();
        std::string text;
        for (const auto& [key, value] : report.values) {
            text += key + "=" + std::to_string(value) + "\n";
        }
        (void)!::write(fds[1], text.data(), text.size());
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

std::map<std::string, long> Finish(const Child& child) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(child.out, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(child.out);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    std::map<std::string, long> values;
    values["exit"] = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        values[line.substr(0, eq)] = std::stol(line.substr(eq + 1));
    }
    return values;
}

class DesignerSoak : public compiler::testing::ConfigRowsTest {
  protected:
    void SetUp() override {
        ConfigRowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (int i = 0; i < Designers(); ++i) {
            AddApp({.id = kFirstAppId + i,
                    .name = AppName(i),
                    .keyword = "soak" + std::to_string(i),
                    .compiled = false});
        }
        AddApp({.id = 21, .name = "AdminOne", .keyword = "adminone"});
        AddApp({.id = 22, .name = "AdminTwo", .keyword = "admintwo", .accessMode = 1});
        KeysFollow(kFirstAppId + Designers());  // for the registrars' applications
    }
    void TearDown() override {
        document::ReleaseConfigDatabase();
        ConfigRowsTest::TearDown();
    }

    // The longest a call may wait for a lock: MariaDB's lock timeout as the test server is
    // started; on "Access" the data source's Timeout.
    long LockTimeoutMs() const { return engine() == "Access" ? 10000 : 60000; }

    // The report of a process that ran sessions (CountSession): it ran some, and every one
    // succeeded without waiting longer than the engine's lock timeout.
    void ExpectSessionsSucceeded(const std::string& who, const std::map<std::string, long>& r) {
        SCOPED_TRACE(who + ": " + ::testing::PrintToString(r));
        EXPECT_EQ(r.at("exit"), 0);
        EXPECT_EQ(r.count("exception"), 0U);
        EXPECT_EQ(r.count("unreported"), 0U) << "a failed session was not shown";
        EXPECT_EQ(r.count("failed"), 0U) << "a session failed for a designer's work";
        EXPECT_GT(r.count("sessions") ? r.at("sessions") : 0, 0);
        EXPECT_LE(r.at("longest_call_ms"), LockTimeoutMs() + kSlackMs);
    }
};

TEST_P(DesignerSoak, CompilesAndAdministrationRunTogetherWithoutLosingAnything) {
    const std::string stopFile =
        (std::filesystem::temp_directory_path() / ("vpx-soak-stop-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove(stopFile);
    const std::string connectionString = document::ConfigConnectionString();
    std::vector<Child> compilers;
    for (int i = 0; i < Designers(); ++i) {
        compilers.push_back(Start([i] { return RunCompiler(i); }));
    }
    const Child admin = Start([&] { return RunAdmin(stopFile); });
    std::vector<Child> registrars;
    for (int r = 0; r < kRegistrars; ++r) {
        registrars.push_back(Start([&, r] { return RunRegistrar(r, stopFile); }));
    }
    const Child reader = Start([&] { return RunReader(stopFile, connectionString); });

    std::vector<std::map<std::string, long>> compiled;
    for (const Child& child : compilers) {
        compiled.push_back(Finish(child));
    }
    std::FILE* stop = std::fopen(stopFile.c_str(), "w");
    ASSERT_NE(stop, nullptr);
    std::fclose(stop);
    const std::map<std::string, long> administered = Finish(admin);
    std::vector<std::map<std::string, long>> registered;
    for (const Child& child : registrars) {
        registered.push_back(Finish(child));
    }
    const std::map<std::string, long> read = Finish(reader);
    std::filesystem::remove(stopFile);

    for (std::size_t i = 0; i < compiled.size(); ++i) {
        std::printf("%s: %s\n", AppName(static_cast<int>(i)).c_str(),
                    ::testing::PrintToString(compiled[i]).c_str());
    }
    std::printf("administration: %s\nreader: %s\n", ::testing::PrintToString(administered).c_str(),
                ::testing::PrintToString(read).c_str());
    for (const std::map<std::string, long>& r : registered) {
        std::printf("registrar: %s\n", ::testing::PrintToString(r).c_str());
    }

    odbc::Connection db = Connect();
    for (int i = 0; i < Designers(); ++i) {
        std::map<std::string, long>& c = compiled[i];
        SCOPED_TRACE(AppName(i) + ": " + ::testing::PrintToString(c));
        EXPECT_EQ(c["exit"], 0);
        EXPECT_EQ(c["exception"], 0);
        EXPECT_EQ(c["unreported"], 0) << "a failed compile was not shown";
        EXPECT_EQ(c["failed"], 0) << "a compile failed for another designer's work";
        EXPECT_LE(c["longest_call_ms"], LockTimeoutMs() + kSlackMs);
        const int last = static_cast<int>(c["last"]);
        const std::vector<std::string> none;
        EXPECT_EQ(Rows(db, kStatesSql, kFirstAppId + i), last < 0 ? none : ExpectedStates(i, last));
        EXPECT_EQ(Rows(db, kTransitionsSql, kFirstAppId + i),
                  last < 0 ? none : ExpectedTransitions(i, last));
    }
    long succeeded = 0;
    for (std::map<std::string, long>& c : compiled) {
        succeeded += c["ok"];
    }
    EXPECT_GT(succeeded, 0) << "no compile succeeded";
    ExpectSessionsSucceeded("administration", administered);
    for (const std::map<std::string, long>& r : registered) {
        ExpectSessionsSucceeded("registrar", r);
    }
    {
        SCOPED_TRACE("reader: " + ::testing::PrintToString(read));
        EXPECT_EQ(read.at("exit"), 0);
        EXPECT_EQ(read.count("torn"), 0U) << "a compile was seen half written";
        EXPECT_EQ(read.count("failed_reads"), 0U) << "a read failed for a designer's work";
        EXPECT_GT(read.count("reads") ? read.at("reads") : 0, 0);
        EXPECT_LE(read.at("longest_call_ms"), LockTimeoutMs() + kSlackMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DesignerSoak, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::admin
