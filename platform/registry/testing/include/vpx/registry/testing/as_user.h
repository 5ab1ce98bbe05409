// Runs a piece of a test in a child process as an unprivileged user: root ignores file modes,
// so refusals that hang on them can only be seen that way.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace vpx::registry::testing {

// The user and group that the child takes ("nobody" on Debian).
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs `body` in a forked child and returns its exit code; the child drops to the unprivileged
// user first when it runs as root. 100: the child did not end normally; 101: it could not drop.
template <typename F>
int RunUnprivileged(F body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 &&
            (::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)) {
            ::_exit(101);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace vpx::registry::testing
