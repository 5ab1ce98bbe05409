// Every system call that changes files passes through Call, where the test hook can fail it.
#pragma once

#include <cerrno>

namespace vpx::files::detail {

// Counts the call; runs an armed action; true when the armed failure fires for this call.
bool Intercept(const char* name);

// Runs `call`, or returns -1 with errno EIO when the hook fails it.
template <typename F>
auto Call(const char* name, F&& call) -> decltype(call()) {
    if (Intercept(name)) {
        errno = EIO;
        return -1;
    }
    return call();
}

}  // namespace vpx::files::detail
