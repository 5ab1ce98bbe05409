/*
 * Runs the designer's start-up checks in a fixed order: read the configuration DSN, open a
 * start-up connection, probe the applications, take the single-instance lock, initialise OLE. A
 * check returns nothing when it passes, or a StartupFailure naming its step, message and icon. A
 * registry StoreError thrown inside a check becomes that check's failure. The first failure shows
 * its message and closes the start-up connection if it was opened; once all pass, FinishStartup
 * closes it.
 */
#include "vpx/app/startup.h"

#include <array>
#include <functional>

#include "vpx/document/messages.h"
#include "vpx/registry.h"
#include "vpx/shared/captions.h"

namespace vpx::app {
namespace {

using Outcome = std::optional<StartupFailure>;

Outcome Fail(StartupStep step, std::string_view message, ui::Icon icon = ui::Icon::None) {
    return StartupFailure{step, std::string(message), icon};
}

Outcome ReadDsn(StartupEnvironment& env) {
    // A store that cannot be read would read as empty and send the user to record the
    // configuration again, over the one it holds.
    if (std::optional<std::string> problem = env.RegistryProblem()) {
        return Fail(StartupStep::ReadConfigDsn, *problem, ui::Icon::Error);
    }
    if (env.ConfigDsn().empty()) {
        return Fail(StartupStep::ReadConfigDsn, MsgNoConfigDsn, ui::Icon::Information);
    }
    return std::nullopt;
}

Outcome Connect(StartupEnvironment& env) {
    // The error text OpenStartupConnection returns is turned into a user message.
    if (auto error = env.OpenStartupConnection()) {
        return Fail(StartupStep::Connect, ConnectionFailureMessage(*error));
    }
    return std::nullopt;
}

Outcome Probe(StartupEnvironment& env) {
    // A true answer from the probe fails the start-up.
    if (env.ProbeApplications()) {
        return Fail(StartupStep::Probe, MsgRunSchemion);
    }
    return std::nullopt;
}

Outcome Lock(StartupEnvironment& env) {
    // When the lock is not won within InstanceLockWait, the running designer is asked to take
    // over. A taken hand-off fails with an empty message and its fourth member set, so no box
    // appears; no answer and a refusal each have their own message.
    if (env.LockInstance(InstanceLockWait)) {
        return std::nullopt;
    }
    switch (env.HandOffToRunningDesigner()) {
        case HandOff::Taken:
            return StartupFailure{StartupStep::InstanceLock, {}, ui::Icon::None, true};
        case HandOff::NoAnswer:
            return Fail(StartupStep::InstanceLock, MsgDesignerNotAnswering);
        case HandOff::NotTaken:
            break;
    }
    return Fail(StartupStep::InstanceLock, MsgAlreadyRunning);
}

Outcome InitOle(StartupEnvironment& env) {
    if (!env.InitializeOle()) {
        return Fail(StartupStep::InitializeOle, MsgOleInitFailed);
    }
    return std::nullopt;
}

struct Check {
    StartupStep step;
    Outcome (*run)(StartupEnvironment&);
    bool connectionOpenAfter;  // the start-up connection is open once this check passed
};

// The table order is the run order; the flags mark the connection open from Connect's success
// onward, so any later failure closes it.
constexpr std::array<Check, 5> Checks{{
    {StartupStep::ReadConfigDsn, ReadDsn, false},
    {StartupStep::Connect, Connect, true},
    {StartupStep::Probe, Probe, true},
    {StartupStep::InstanceLock, Lock, true},
    {StartupStep::InitializeOle, InitOle, true},
}};

// A check's outcome; a registry store that cannot be read fails the check with its words, never
// as a value that is not recorded.
Outcome RunCheck(const Check& check, StartupEnvironment& env) {
    try {
        return check.run(env);
    } catch (const registry::StoreError& error) {
        return Fail(check.step, error.what(), ui::Icon::Error);
    }
}

}  // namespace

// Text naming either of the first two codes gives the server message, "file already in use" gives
// the in-use message, and any other text the same message a failed probe shows.
std::string_view ConnectionFailureMessage(std::string_view errorText) {
    auto has = [&](std::string_view s) { return errorText.find(s) != std::string_view::npos; };
    if (has("ORA-12545") || has("ORA-12560")) {
        return document::ServerNotInitialisedMessage;
    }
    if (has("file already in use")) {
        return MsgDatabaseInUse;
    }
    return MsgRunSchemion;
}

// A value outside the five steps gives "?".
const char* StartupStepName(StartupStep step) {
    switch (step) {
        case StartupStep::ReadConfigDsn:
            return "ReadConfigDsn";
        case StartupStep::Connect:
            return "Connect";
        case StartupStep::Probe:
            return "Probe";
        case StartupStep::InstanceLock:
            return "InstanceLock";
        case StartupStep::InitializeOle:
            return "InitializeOle";
    }
    return "?";
}

std::optional<StartupFailure> RunStartupChecks(StartupEnvironment& env) {
    bool connectionOpen = false;
    for (const Check& check : Checks) {
        if (Outcome failure = RunCheck(check, env)) {
            // An empty message, as from a hand-off the running designer took, shows no box.
            if (!failure->message.empty()) {
                ui::ShowMessage(failure->message, StatewrightCaption, failure->icon);
            }
            // A failed open leaves nothing open, but the connection object is still released.
            if (connectionOpen || check.step == StartupStep::Connect) {
                env.CloseStartupConnection();
            }
            return failure;
        }
        // Recorded only after the check passes, so a failure in Connect itself depends on the step
        // test above.
        connectionOpen = connectionOpen || check.connectionOpenAfter;
    }
    return std::nullopt;
}

// Called once the checks have passed, while the start-up connection is still open.
void FinishStartup(StartupEnvironment& env) {
    env.CloseStartupConnection();
}

}  // namespace vpx::app
