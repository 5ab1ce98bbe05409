// Runs a write in a child process that is killed with SIGKILL in the middle of it, as a crash or
// a kill of the program would end it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "vpx/files/fault.h"

namespace vpx::files::testing {

enum class ChildEnd { Killed, Finished, Failed };

inline ChildEnd EndOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return ChildEnd::Killed;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
}

template <typename Write>
[[noreturn]] void RunInChild(Write& write) {
    try {
        write();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the child's write failed: %s\n", e.what());
        ::_exit(1);
    }
    ::_exit(0);
}

// Runs `write` in a child that kills itself just before the nth system call of the file writer
// (fault::BeforeCall). Finished: the write did fewer calls and ended normally.
template <typename Write>
ChildEnd KillWriterAt(long nth, Write write) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        fault::BeforeCall(nth, [] { ::raise(SIGKILL); });
        RunInChild(write);
    }
    return EndOf(child);
}

// Runs `write` in a child that is killed `delay` after it starts writing.
template <typename Write>
ChildEnd KillWriterAfter(std::chrono::microseconds delay, Write write) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return ChildEnd::Failed;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const char go = 1;
        if (::write(ready[1], &go, 1) != 1) {
            ::_exit(1);
        }
        RunInChild(write);
    }
    ::close(ready[1]);
    char go = 0;
    const bool started = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    if (started) {
        std::this_thread::sleep_for(delay);
    }
    ::kill(child, SIGKILL);
    return EndOf(child);
}

}  // namespace vpx::files::testing
