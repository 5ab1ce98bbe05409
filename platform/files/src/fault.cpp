#include "vpx/files/fault.h"

#include <mutex>
#include <utility>

#include "system_call.h"

namespace vpx::files {
namespace {

struct Hook {
    std::mutex mutex;
    long at = 0;                   // 0: not armed
    std::function<void()> action;  // empty: fail the call
    std::string call;              // the calls counted; empty: all
    long count = 0;
    bool fired = false;
    std::string firedCall;
};

Hook& TheHook() {
    static Hook hook;
    return hook;
}

void Arm(long nth, std::function<void()> action, std::string_view call = {}) {
    Hook& hook = TheHook();
    std::lock_guard lock(hook.mutex);
    hook.at = nth;
    hook.action = std::move(action);
    hook.call = std::string(call);
    hook.count = 0;
    hook.fired = false;
    hook.firedCall.clear();
}

}  // namespace

namespace fault {

void FailAt(long nth, std::string_view call) {
    Arm(nth, {}, call);
}

void BeforeCall(long nth, std::function<void()> action) {
    Arm(nth, std::move(action));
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

bool Intercept(const char* name) {
    std::function<void()> action;
    {
        Hook& hook = TheHook();
        std::lock_guard lock(hook.mutex);
        if (hook.at == 0 || (!hook.call.empty() && hook.call != name) || ++hook.count != hook.at) {
            return false;
        }
        hook.at = 0;
        hook.fired = true;
        hook.firedCall = name;
        if (!hook.action) {
            return true;
        }
        action = std::move(hook.action);
    }
    action();
    return false;
}

}  // namespace detail
}  // namespace vpx::files
