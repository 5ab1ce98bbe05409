// The designer's start-up checks, in their order: a configuration database recorded, reachable
// and answering, no other designer running, the hosted-control machinery ready. Each check goes
// through StartupEnvironment, so the sequence runs headless against scripted answers in tests
// and against the registry, the database and the instance lock in the program.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "vpx/app/open_request.h"
#include "vpx/ui/message.h"

namespace vpx::app {

inline constexpr std::string_view MsgNoConfigDsn =
    "Unable to locate VPX database connection details. Please run VPX Schemion.";
inline constexpr std::string_view MsgDatabaseInUse =
    "Unable to connect to VPX database. Please make sure that VPX Database is not in use by any "
    "application other than Varuno Plexim.";
inline constexpr std::string_view MsgRunSchemion =
    "Unable to connect to VPX database. Please run VPX Schemion.";
inline constexpr std::string_view MsgAlreadyRunning =
    "An instance of Statewright is already running.Unable to run another instance.";
// The designer that holds the lock did not take the file in time (it is stopped, or busy).
inline constexpr std::string_view MsgDesignerNotAnswering =
    "An instance of Statewright is already running but does not answer. Unable to open the file "
    "in it.";
inline constexpr std::string_view MsgOleInitFailed =
    "OLE initialization failed.  Make sure that the OLE libraries are the correct version.";

inline constexpr std::chrono::milliseconds InstanceLockWait{1000};

// The message for a failed start-up connection, chosen by the driver's error text.
std::string_view ConnectionFailureMessage(std::string_view errorText);

// What start-up asks of the world. Errors come back as the driver's error text.
class StartupEnvironment {
  public:
    virtual ~StartupEnvironment() = default;
    // A registry store that cannot be read (a damaged file, say), in words that name the file;
    // nullopt when the store can be read. Asked before anything is read from it.
    virtual std::optional<std::string> RegistryProblem() { return std::nullopt; }
    // Every call may throw registry::StoreError when the store cannot be read: the check then
    // fails with the store's words.
    virtual std::string ConfigDsn() = 0;
    // Opens the start-up connection; nullopt when it opened, else the error text.
    virtual std::optional<std::string> OpenStartupConnection() = 0;
    // Runs "select * from SMS_APPLICATION" on it; nullopt when it ran, else the error text.
    virtual std::optional<std::string> ProbeApplications() = 0;
    virtual void CloseStartupConnection() = 0;
    // Takes the single-instance lock, waiting at most `wait`; false when another designer holds it.
    virtual bool LockInstance(std::chrono::milliseconds wait) = 0;
    virtual bool InitializeOle() = 0;
    // Another designer holds the lock: hands it the document this one was started for. Taken:
    // this one then ends without a message; NoAnswer: it ends with MsgDesignerNotAnswering.
    virtual HandOff HandOffToRunningDesigner() { return HandOff::NotTaken; }
};

enum class StartupStep { ReadConfigDsn, Connect, Probe, InstanceLock, InitializeOle };
const char* StartupStepName(StartupStep step);

// Why start-up ends early.
struct StartupFailure {
    StartupStep step;
    std::string message;
    ui::Icon icon;
    // The document went to the running designer: this one's work is done, successfully.
    bool handedOver = false;
};

// Runs the checks in order. On the first failure its message (if any: a hand-off has none) is
// shown (caption "VPX Statewright"), the start-up connection is closed when it was opened, and
// the failure is returned: the program ends. On success the start-up connection stays open until
// the main window is shown (FinishStartup).
std::optional<StartupFailure> RunStartupChecks(StartupEnvironment& env);

// Closes the start-up connection: after the main window is shown, or when a later step of
// start-up fails.
void FinishStartup(StartupEnvironment& env);

}  // namespace vpx::app
