/*
 * Scripted dialog answers come from queues that a test fills in advance, and an empty queue gives
 * each dialog's cancel result. The application-details answer is checked with CheckNewApplication
 * as the real dialog's OK would, and the anonymous mode is set only when that check passes.
 * ShellTest resets the application state and releases the shared configuration connection both
 * before and after each test, so no test inherits another's state.
 */
#include "document_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "control_call.h"
#include "vpx/ole/control_factory.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/registration.h"

namespace vpx::document::testing {
namespace {

// Takes the oldest scripted answer, or `fallback` when the test scripted none, so a test that
// scripts nothing gets the cancelled form of every dialog.
template <typename T>
T Pop(std::deque<T>& queue, T fallback) {
    if (queue.empty()) {
        return fallback;
    }
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

}  // namespace

std::optional<AppDbDetails> ScriptedUi::RunDatabaseDetailsDialog() {
    return Pop<std::optional<AppDbDetails>>(dbDialogs, std::nullopt);
}

bool ScriptedUi::RunAppDetailsDialog() {
    // Recorded before the answer is popped, so the test sees the flag for every call, cancelled
    // ones included.
    registeringOpenedApp.push_back(RegisteringOpenedApp);
    AppDetailsAnswer cancelled;
    cancelled.cancel = true;
    AppDetailsAnswer answer = Pop<AppDetailsAnswer>(appDialogs, cancelled);
    if (answer.cancel) {
        return false;
    }
    // While an opened application is being registered (flag 1), its current name is kept and the
    // scripted name is ignored.
    std::string name = RegisteringOpenedApp == 1 ? CurrentAppName : answer.name;
    if (!CheckNewApplication(name, answer.keyword, answer.synopsis)) {
        return false;
    }
    CurrentAppAnonymousMode = answer.anonymous ? 1 : 0;
    return true;
}

std::optional<std::string> ScriptedUi::AskSaveFilePath(const std::string& proposedName) {
    proposedNames.push_back(proposedName);
    return Pop<std::optional<std::string>>(savePaths, std::nullopt);
}

void RegisterFakeControls() {
    ASSERT_EQ(ole::RegisterServer(DOCUMENT_FAKE_CONTROLS_MODULE), ole::HrOk)
        << "cannot register " << DOCUMENT_FAKE_CONTROLS_MODULE;
}

void ShellTest::SetUp() {
    // Each test starts from the program's start-up state; the registry folder is already fresh
    // here, so the fake controls go into it.
    ResetAppState();
    ReleaseConfigDatabase();
    RegisterFakeControls();
    NewDocumentArmed = 1;  // the program's start-up request has been made
}

void ShellTest::TearDown() {
    ReleaseConfigDatabase();
    ResetAppState();
}

std::string ShellTest::Describe(const CStatewrightCntrItem& item) {
    ole::Variant result;
    if (item.GetControl() == nullptr ||
        !CallControlMethod(*item.GetControl(), "Describe", result, {})) {
        return "<no control>";
    }
    return result.Text();
}

}  // namespace vpx::document::testing
