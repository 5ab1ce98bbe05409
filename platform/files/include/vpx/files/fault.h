// Test hook: every system call through which a file is replaced passes through one counter, so a
// test can make the Nth call fail as the system would (EIO), or act just before it (for example
// kill the process there).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vpx::files::fault {

// From now on the `nth` (1-based) call named `call` ("rename", "fsync", ...; empty counts every
// call) fails with errno EIO. One shot. Resets the counter.
void FailAt(long nth, std::string_view call = {});
// From now on `action` runs just before the `nth` call. One shot. Resets the counter.
void BeforeCall(long nth, std::function<void()> action);
// Removes the hook and resets the counter.
void Clear();
// True once the armed failure or action has fired.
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
