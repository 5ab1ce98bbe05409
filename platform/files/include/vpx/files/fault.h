// Test hook: every system call through which a file is replaced passes through one counter, so a
// test can make the Nth call fail as the system would (EIO), act just before it (for example
// kill the process there), or make every call of some names fail as a full disk would.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vpx::files::fault {

// From now on the `nth` (1-based) call named `call` ("rename", "fsync", ...; empty counts every
// call) fails with errno EIO. One shot. Resets the counter.
void FailAt(long nth, std::string_view call = {});
// From now on `action` runs just before the `nth` call. One shot. Resets the counter.
void BeforeCall(long nth, std::function<void()> action);
// From now on every call named in `calls` fails with `error` until Clear, as a full file system
// fails each write with ENOSPC, or one that lacks a call fails it with EOPNOTSUPP.
void FailEvery(std::vector<std::string> calls, int error);
// Removes the hook and resets the counter.
void Clear();
// True once the armed failure or action has fired (for FailEvery: once a call has failed).
bool Fired();
// The name of the call that the hook fired at ("rename", "fsync", ...), empty before.
std::string FiredCall();

// Clears the hook on construction and destruction, for a test's scope.
class Scope {
  public:
    Scope() { Clear(); }
    ~Scope() { Clear(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace vpx::files::fault
