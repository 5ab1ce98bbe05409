/*
 * Drives RunStartupChecks through ScriptedEnvironment, whose fields a case sets to make one check
 * fail and which logs each call by name. The expected order is dsn, open, probe, a one-second
 * instance lock, a hand-off only when the lock is taken, then ole, with close last on every
 * failure that got as far as reading the data source. A registry problem ends start-up before any
 * logged call, so not even close appears. Each failure must show exactly one OK box captioned "VPX
 * Statewright" with the case's text and icon. When all checks pass, the connection stays open
 * until FinishStartup closes it.
 */
#include "vpx/app/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vpx/registry.h"

using namespace vpx::app;
using vpx::ui::Icon;

namespace {

// Answers each start-up check from the case's script and records the calls in order.
struct ScriptedEnvironment : StartupEnvironment {
    // A non-empty name lets the data-source check pass; clearing it gives the "Unable to locate"
    // case.
    std::string dsn = "VPXConfig";
    std::optional<std::string> connectError;
    std::optional<std::string> probeError;
    bool lockFree = true;
    bool oleOk = true;
    std::optional<HandOff> handOff;  // unset: the base's answer
    std::optional<std::string> registryProblem;
    // The store fails while this call reads it (after the start-up check passed).
    std::string storeFailsIn;
    std::vector<std::string> calls;

    // The name is logged before the throw, so a failing read still appears in the call list, as in
    // the {"dsn"} case.
    void ReadStore(const char* call) {
        calls.push_back(call);
        if (storeFailsIn == call) {
            throw vpx::registry::StoreError(vpx::registry::Status::Failed, BusyStore);
        }
    }
    static constexpr const char* BusyStore =
        "The registry store file \"/r/local_machine.sqlite\" cannot be read (database is locked).";

    // Not logged: the registry check comes before any other, and its case expects an empty call
    // list.
    std::optional<std::string> RegistryProblem() override { return registryProblem; }

    std::string ConfigDsn() override {
        ReadStore("dsn");
        return dsn;
    }
    // An empty optional means the connection opened; any text is an error that the checks sort
    // into a message.
    std::optional<std::string> OpenStartupConnection() override {
        ReadStore("open");
        return connectError;
    }
    std::optional<std::string> ProbeApplications() override {
        calls.push_back("probe");
        return probeError;
    }
    void CloseStartupConnection() override { calls.push_back("close"); }
    // The wait is logged in milliseconds, so "lock 1000" pins the wait at one second.
    bool LockInstance(std::chrono::milliseconds wait) override {
        calls.push_back("lock " + std::to_string(wait.count()));
        return lockFree;
    }
    bool InitializeOle() override {
        calls.push_back("ole");
        return oleOk;
    }
    // With handOff unset the base's answer is used; the InstanceAlreadyRunning case expects it to
    // give the same message as NotTaken.
    HandOff HandOffToRunningDesigner() override {
        calls.push_back("hand off");
        return handOff ? *handOff : StartupEnvironment::HandOffToRunningDesigner();
    }
};

// One failing start-up: arrange sets the script, step is where start-up must end, message and icon
// describe the single box, and calls is the exact log.
struct StartupCase {
    const char* name;
    void (*arrange)(ScriptedEnvironment&);
    StartupStep step;
    std::string_view message;
    Icon icon;
    std::vector<std::string> calls;
};

constexpr std::string_view ServerMsg =
    "Unable to connect to database server. Please make sure that your database server is "
    "initialised.";
constexpr std::string_view SchemionMsg =
    "Unable to connect to VPX database. Please run VPX Schemion.";

// A failed open is still followed by close; AllChecks is the log when only ole fails.
const std::vector<std::string> UpToOpen{"dsn", "open", "close"};
const std::vector<std::string> AllChecks{"dsn", "open", "probe", "lock 1000", "ole", "close"};

// The table feeds the parameterised test below, one test per row, named by the row's name.
const StartupCase Cases[] = {
    {"RegistryStoreCannotBeRead",
     [](ScriptedEnvironment& e) {
         e.registryProblem = "The registry store file \"/r/local_machine.sqlite\" is damaged";
     },
     StartupStep::ReadConfigDsn,
     "The registry store file \"/r/local_machine.sqlite\" is damaged",
     Icon::Error,
     {}},
    // A read that fails is no data source missing, nor a database to set up again.
    {"RegistryStoreFailsReadingTheDataSource",
     [](ScriptedEnvironment& e) { e.storeFailsIn = "dsn"; },
     StartupStep::ReadConfigDsn,
     ScriptedEnvironment::BusyStore,
     Icon::Error,
     {"dsn"}},
    {"RegistryStoreFailsReadingTheAccount", [](ScriptedEnvironment& e) { e.storeFailsIn = "open"; },
     StartupStep::Connect, ScriptedEnvironment::BusyStore, Icon::Error, UpToOpen},
    {"NoDataSourceRecorded",
     [](ScriptedEnvironment& e) { e.dsn.clear(); },
     StartupStep::ReadConfigDsn,
     "Unable to locate VPX database connection details. Please run VPX Schemion.",
     Icon::Information,
     {"dsn"}},
    {"ServerNameUnknown",
     [](ScriptedEnvironment& e) {
         // Connect errors are sorted by their text: a server code found anywhere in it gives
         // ServerMsg, even when the text also says the file is in use.
         e.connectError = "ORA-12545: Connect failed because target host";
     },
     StartupStep::Connect, ServerMsg, Icon::None, UpToOpen},
    {"NoListenerInsideText",
     [](ScriptedEnvironment& e) {
         e.connectError = "[unixODBC][Driver]ORA-12560: TNS:protocol adapter error";
     },
     StartupStep::Connect, ServerMsg, Icon::None, UpToOpen},
    {"ServerCodeWinsOverFileInUse",
     [](ScriptedEnvironment& e) { e.connectError = "file already in use; ORA-12560"; },
     StartupStep::Connect, ServerMsg, Icon::None, UpToOpen},
    {"DatabaseFileInUse",
     [](ScriptedEnvironment& e) {
         // Only text saying the file is in use, with no server code, gives this message.
         e.connectError = "[Microsoft][ODBC Microsoft Access Driver] The file already in use.";
     },
     StartupStep::Connect,
     "Unable to connect to VPX database. Please make sure that VPX Database is not in use by any "
     "application other than Varuno Plexim.",
     Icon::None, UpToOpen},
    {"AnyOtherConnectError",
     [](ScriptedEnvironment& e) {
         // Text matching none of the known kinds falls to SchemionMsg.
         e.connectError = "[unixODBC][Driver Manager]Data source name not found";
     },
     StartupStep::Connect, SchemionMsg, Icon::None, UpToOpen},
    {"ProbeFails",
     [](ScriptedEnvironment& e) { e.probeError = "no such table: SMS_APPLICATION"; },
     StartupStep::Probe,
     SchemionMsg,
     Icon::None,
     {"dsn", "open", "probe", "close"}},
    {"InstanceAlreadyRunning",
     [](ScriptedEnvironment& e) { e.lockFree = false; },
     StartupStep::InstanceLock,
     "An instance of Statewright is already running.Unable to run another instance.",
     Icon::None,
     {"dsn", "open", "probe", "lock 1000", "hand off", "close"}},
    {"RunningDesignerRefusesTheHandOff",
     [](ScriptedEnvironment& e) {
         // A taken lock leads to the hand-off; refusal keeps the plain "already running" message.
         e.lockFree = false;
         e.handOff = HandOff::NotTaken;
     },
     StartupStep::InstanceLock,
     "An instance of Statewright is already running.Unable to run another instance.",
     Icon::None,
     {"dsn", "open", "probe", "lock 1000", "hand off", "close"}},
    // Stopped or busy: the second designer does not wait for it for ever, nor say nothing.
    {"RunningDesignerDoesNotAnswer",
     [](ScriptedEnvironment& e) {
         // A hand-off with no answer gets its own message rather than waiting or ending silently.
         e.lockFree = false;
         e.handOff = HandOff::NoAnswer;
     },
     StartupStep::InstanceLock,
     "An instance of Statewright is already running but does not answer. Unable to open the "
     "file in it.",
     Icon::None,
     {"dsn", "open", "probe", "lock 1000", "hand off", "close"}},
    {"OleInitialisationFails", [](ScriptedEnvironment& e) { e.oleOk = false; },
     StartupStep::InitializeOle,
     "OLE initialization failed.  Make sure that the OLE libraries are the correct version.",
     Icon::None, AllChecks},
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupCases : public ::testing::TestWithParam<StartupCase> {};

// messages is made before the checks run so that the box they show is recorded in it.
TEST_P(StartupCases, ShowsItsMessageClosesTheConnectionAndEnds) {
    const StartupCase& c = GetParam();
    ScriptedEnvironment env;
    c.arrange(env);
    vpx::ui::ScriptedMessages messages;

    std::optional<StartupFailure> failure = RunStartupChecks(env);

    // Asserted before failure is dereferenced below.
    ASSERT_TRUE(failure.has_value()) << "start-up should end at " << StartupStepName(c.step);
    // Step names are compared so that a mismatch prints readable names.
    EXPECT_EQ(StartupStepName(failure->step), std::string(StartupStepName(c.step)));
    EXPECT_FALSE(failure->handedOver) << "the program ends with a failure";
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, c.message);
    EXPECT_EQ(messages.shown()[0].caption, "VPX Statewright");
    EXPECT_EQ(messages.shown()[0].icon, c.icon);
    EXPECT_EQ(messages.shown()[0].buttons, vpx::ui::Buttons::Ok);
    EXPECT_EQ(env.calls, c.calls);
}

// The case name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Startup, StartupCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A designer started for a file while another runs hands the file over and ends quietly, as
// having done its work.
TEST(Startup, AHandedOffDocumentEndsTheSecondDesignerWithoutAMessage) {
    // A taken hand-off still returns a failure at the lock step, marked handedOver, and shows no
    // box.
    ScriptedEnvironment env;
    env.lockFree = false;
    env.handOff = HandOff::Taken;
    vpx::ui::ScriptedMessages messages;
    std::optional<StartupFailure> failure = RunStartupChecks(env);
    ASSERT_TRUE(failure.has_value()) << "the second designer still ends";
    EXPECT_EQ(failure->step, StartupStep::InstanceLock);
    EXPECT_TRUE(failure->handedOver) << "its work is done: it ends successfully";
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(env.calls,
              (std::vector<std::string>{"dsn", "open", "probe", "lock 1000", "hand off", "close"}));
}

// No failure means every check ran, and close has not been called yet.
TEST(Startup, AllChecksPassKeepsTheConnectionOpenUntilFinished) {
    ScriptedEnvironment env;
    vpx::ui::ScriptedMessages messages;

    EXPECT_FALSE(RunStartupChecks(env).has_value());
    // The streamed text is only built on failure, when the list is not empty.
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().front();
    EXPECT_EQ(env.calls, (std::vector<std::string>{"dsn", "open", "probe", "lock 1000", "ole"}))
        << "the start-up connection stays open while the main window is made";

    // Only here is the start-up connection closed.
    FinishStartup(env);
    EXPECT_EQ(env.calls.back(), "close");
}

}  // namespace
