/*
 * Keeps one process-wide hook, guarded by a mutex, that Intercept consults on each wrapped system
 * call. Each arming function replaces whatever was armed before and zeroes the count, so only the
 * latest FailAt, BeforeCall or FailEvery holds. A one-shot arming disarms itself by zeroing at
 * once it fires, while FailEvery keeps failing until Clear.
 */
#include "vpx/files/fault.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include "system_call.h"

namespace vpx::files {
namespace {

struct Hook {
    std::mutex mutex;
    long at = 0;                     // 0: not armed
    std::function<void()> action;    // empty: fail the call
    std::vector<std::string> calls;  // the calls counted; empty: all
    int error = EIO;
    bool every = false;  // every counted call fails, not only the nth
    long count = 0;
    bool fired = false;
    std::string firedCall;

    bool Counts(const char* name) const {
        return calls.empty() || std::find(calls.begin(), calls.end(), name) != calls.end();
    }
};

Hook& TheHook() {
    static Hook hook;
    return hook;
}

void Arm(long nth, std::function<void()> action, std::vector<std::string> calls = {},
         int error = EIO, bool every = false) {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    hook.at = nth;
    hook.action = std::move(action);
    hook.calls = std::move(calls);
    hook.error = error;
    hook.every = every;
    hook.count = 0;
    hook.fired = false;
    hook.firedCall.clear();
}

}  // namespace

namespace fault {

void FailAt(long nth, std::string_view call) {
    Arm(nth, {}, call.empty() ? std::vector<std::string>{} : std::vector{std::string(call)});
}

void BeforeCall(long nth, std::function<void()> action) {
    Arm(nth, std::move(action));
}

void FailEvery(std::vector<std::string> calls, int error) {
    Arm(1, {}, std::move(calls), error, true);
}

void Clear() {
    Arm(0, {});
}

bool Fired() {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    return hook.fired;
}

std::string FiredCall() {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    return hook.firedCall;
}

}  // namespace fault

namespace detail {

int Intercept(const char* name) {
    std::function<void()> action;
    {
        Hook& hook = TheHook();
        std::lock_guard lock(hook.mutex);
        // An unarmed hook, or a call outside the named list, is not counted at all.
        if (hook.at == 0 || !hook.Counts(name)) {
            return 0;
        }
        if (hook.every) {
            hook.fired = true;
            hook.firedCall = name;
            return hook.error;
        }
        // Example: FailAt(3, "fsync") lets two fsync calls through and fails the third; calls of
        // other names leave the count alone.
        if (++hook.count != hook.at) {
            return 0;
        }
        hook.at = 0;
        hook.fired = true;
        hook.firedCall = name;
        if (!hook.action) {
            return hook.error;
        }
        // The action is moved out and run after the lock is released, so an action that calls
        // Fired or a wrapped call does not relock the non-recursive mutex.
        action = std::move(hook.action);
    }
    action();
    return 0;
}

}  // namespace detail
}  // namespace vpx::files
