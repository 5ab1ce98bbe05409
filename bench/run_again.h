// A benchmark's second run of itself in another environment: GTK reads its device scale
// (GDK_SCALE) once, as it starts, so the rows at a device scale of 2 run in a program of their
// own.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display_holding.h"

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

// The size of the frame that the benchmarks open the designer in, in the window's pixels.
inline wxSize DesignerWindowSize() {
    return {1100, 900};
}

// Runs this program again at a device scale of 2 as RunAgainWith does, on a display whose screen
// holds the designer's frame there (`screen`: the size of this run's display's screen).
inline bool RunAgainAtScale2(char** argv, wxSize screen, std::vector<std::string> set) {
    const DisplayHolding display(DesignerWindowSize() * 2, screen);
    set.push_back("GDK_SCALE=2");
    set.push_back(display.Variable());
    return RunAgainWith(argv, set);
}

}  // namespace vpx::bench
