// A benchmark's second run of itself in another environment: GTK reads its device scale
// (GDK_SCALE) once, as it starts, so the rows at a device scale of 2 run in a program of their
// own.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace vpx::bench {

// Runs this program again with argv, in this environment with `set` ("NAME=value" each) in place
// of the variables of those names; true when it ran and exited with 0.
inline bool RunAgainWith(char** argv, const std::vector<std::string>& set) {
    std::vector<std::string> env = set;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var(*e);
        bool replaced = false;
        for (const std::string& s : set) {
            replaced = replaced || var.starts_with(s.substr(0, s.find('=') + 1));
        }
        if (!replaced) {
            env.push_back(var);
        }
    }
    std::vector<char*> envp;
    for (std::string& var : env) {
        envp.push_back(var.data());
    }
    envp.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    int status = 0;
    return ::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) == 0 &&
           ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vpx::bench
