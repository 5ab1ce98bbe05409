/*
 * Provides a process-wide test hook that fails, or runs an action before, a chosen call to a
 * wrapped ODBC or installer function, and records the slowest call. Every wrapped call passes
 * through Intercept, which counts calls under the Hook's mutex. At the armed count it either
 * reports a failure or runs a stored action. FailAt, FailWith and RunBefore arm the hook and Clear
 * disarms it. An injected failure is parked in thread-local state, so the next ErrorOf on the same
 * thread returns it instead of querying the driver.
 */
#include "vpx/odbc/fault.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "odbc_call.h"

namespace vpx::odbc {
namespace {

// Shared arming state, read and written only under mutex. count counts calls matching function, or
// all calls when function is empty; total counts every intercepted call and is never reset here.
struct Hook {
    std::mutex mutex;
    long failAt = 0;  // 0: not armed
    long actAt = 0;   // 0: no action armed
    std::function<void()> action;
    std::string function;
    std::string sqlState = "HY000";  // the injected error
    long nativeCode = -999;
    std::string text;                // empty: "Injected failure in <function>"
    long count = 0;
    bool fired = false;
    long total = 0;
};

Hook& TheHook() {
    static Hook hook;
    return hook;
}

// Largest single call duration in whole milliseconds, updated without a lock by NoteCallTime.
std::atomic<long> longestCallMs{0};

// Set when the hook failed the last call of this thread, so the error reader reports the
// injected failure instead of reading diagnostics that the driver never wrote.
thread_local bool lastCallInjected = false;
thread_local DbError lastInjected("HY000", -999, "");

}  // namespace

namespace fault {

// Arms a failure on the nth matching call and resets the error details, any pending action and the
// counters; nth 0 arms nothing.
void FailAt(long nth, std::string_view function) {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    hook.failAt = nth;
    hook.actAt = 0;
    hook.action = nullptr;
    hook.function = std::string(function);
    hook.sqlState = "HY000";
    hook.nativeCode = -999;
    hook.text.clear();
    hook.count = 0;
    hook.fired = false;
}

void FailWith(long nth, std::string_view function, const std::string& sqlState, long nativeCode,
              const std::string& text) {
    // FailAt resets the details and releases its lock first, so the custom error is stored under a
    // second lock.
    FailAt(nth, function);
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    hook.sqlState = sqlState;
    hook.nativeCode = nativeCode;
    hook.text = text;
}

// Leaves the stored error details as they are, since only a failure uses them.
void RunBefore(long nth, std::string_view function, std::function<void()> action) {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    hook.failAt = 0;
    hook.actAt = nth;
    hook.action = std::move(action);
    hook.function = std::string(function);
    hook.count = 0;
    hook.fired = false;
}

void Clear() {
    // An empty function matches every call, so CallCount keeps counting all calls after Clear.
    FailAt(0, {});
}

long CallCount() {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    return hook.count;
}

bool Fired() {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    return hook.fired;
}

long TotalCalls() {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    return hook.total;
}

long LongestCallMilliseconds() {
    return longestCallMs.load();
}

}  // namespace fault

namespace detail {

void NoteCallTime(std::chrono::steady_clock::duration took) {
    const long ms =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
    long longest = longestCallMs.load();
    // compare_exchange_weak reloads longest on failure, so the loop ends once any thread has
    // stored a value at least as large. Example: with longest 40 and ms 55, 55 is stored.
    while (ms > longest && !longestCallMs.compare_exchange_weak(longest, ms)) {
    }
}

bool Intercept(const char* function) {
    Hook& hook = TheHook();
    std::function<void()> action;
    {
        std::lock_guard lock(hook.mutex);
        // Reset on every call so that a real call following an injected one reads the driver's own
        // diagnostics.
        lastCallInjected = false;
        ++hook.total;
        if (!hook.function.empty() && hook.function != function) {
            return false;
        }
        ++hook.count;
        // Each arming fires once: the target count is zeroed on firing, so later calls pass
        // through.
        if (hook.failAt > 0 && hook.count == hook.failAt) {
            hook.failAt = 0;
            hook.fired = true;
            lastCallInjected = true;
            lastInjected =
                DbError(hook.sqlState, hook.nativeCode,
                        hook.text.empty() ? std::string("Injected failure in ") + function
                                          : hook.text);
            return true;
        }
        if (hook.actAt > 0 && hook.count == hook.actAt) {
            hook.actAt = 0;
            hook.fired = true;
            action = std::move(hook.action);
            hook.action = nullptr;
        }
    }
    // The action runs after the lock is released, so the calls it makes re-enter Intercept without
    // deadlocking.
    if (action) {
        action();  // its own calls count on
    }
    return false;
}

DbError ErrorOf(const char* function, SQLSMALLINT handleType, SQLHANDLE handle) {
    // The injected error is consumed once, so only the error read right after the injected call
    // sees it.
    if (lastCallInjected) {
        lastCallInjected = false;
        return lastInjected;
    }
    std::string state;
    long native = 0;
    std::string text;
    // Reads diagnostic records from 1 until SQLGetDiagRec stops succeeding. The first record gives
    // the state and native code, and the messages are joined with newlines. A null handle skips
    // the loop entirely.
    for (SQLSMALLINT record = 1; handle != SQL_NULL_HANDLE; ++record) {
        SQLCHAR sqlState[6] = {};
        SQLINTEGER nativeCode = 0;
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH * 4] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, sqlState, &nativeCode, message,
                                     sizeof message, &length);
        if (!Succeeded(rc)) {
            break;
        }
        if (record == 1) {
            state = reinterpret_cast<const char*>(sqlState);
            native = nativeCode;
        } else {
            text += '\n';
        }
        text += reinterpret_cast<const char*>(message);
    }
    // With no records, the error still gets state HY000 and a message naming the function.
    if (state.empty()) {
        state = "HY000";
    }
    if (text.empty()) {
        text = std::string(function) + " failed";
    }
    return DbError(state, native, text);
}

void Check(SQLRETURN rc, const char* function, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (!Succeeded(rc)) {
        throw ErrorOf(function, handleType, handle);
    }
}

}  // namespace detail
}  // namespace vpx::odbc
