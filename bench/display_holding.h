// The display of a benchmark's run at a device scale of 2. A window of the same size shows four
// times the device pixels there, and the X server paints only what lies on its screen: on a
// screen smaller than the window most of each paint would be left undone and the run would cost
// less than it does an author whose screen holds the window. Then the run gets a private X
// server of its own (Xvfb, as scripts/start-xvfb starts one) with a screen that holds it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/gdicmn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace vpx::bench {

class DisplayHolding {
  public:
    // `window`: the window's size in device pixels at that scale; `screen`: the size of the
    // screen of this run's display.
    DisplayHolding(wxSize window, wxSize screen) {
        const char* own = std::getenv("DISPLAY");
        display_ = own != nullptr ? own : "";
        if (screen.x >= window.x && screen.y >= window.y) {
            return;
        }
        const std::string size = std::to_string(std::max(window.x, screen.x)) + "x" +
                                 std::to_string(std::max(window.y, screen.y)) + "x24";
        if (!Start(size)) {
            std::printf(
                "no X server with a %s screen could be started: the run at a device "
                "scale of 2 paints only what this display's screen shows of its window\n",
                size.c_str());
        }
    }
    ~DisplayHolding() {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }
    DisplayHolding(const DisplayHolding&) = delete;
    DisplayHolding& operator=(const DisplayHolding&) = delete;

    // "DISPLAY=...", for the run.
    std::string Variable() const { return "DISPLAY=" + display_; }

  private:
    // The server tells its display's number on a pipe once it takes connections, and ends when
    // its one client, the run, has gone, also when this program was stopped first.
    bool Start(const std::string& size) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return false;
        }
        const std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen",    "0",
                              size.c_str(), "-nolisten",  "tcp",      "-terminate", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const bool spawned =
            ::posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (spawned && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!spawned) {
            return false;
        }
        server_ = pid;
        if (number.empty()) {
            return false;
        }
        display_ = ":" + number;
        return true;
    }

    pid_t server_ = 0;
    std::string display_;
};

}  // namespace vpx::bench
