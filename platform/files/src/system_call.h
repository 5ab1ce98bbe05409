// Every system call that changes files passes through Call, where the test hook can fail it.
#pragma once

#include <cerrno>

namespace vpx::files::detail {

// Counts the call; runs an armed action; the error number of the armed failure when it fires for
// this call, else 0.
int Intercept(const char* name);

// Runs `call`, or returns -1 with the hook's errno when the hook fails it.
template <typename F>
auto Call(const char* name, F&& call) -> decltype(call()) {
    if (const int error = Intercept(name)) {
        errno = error;
        return -1;
    }
    return call();
}

}  // namespace vpx::files::detail
