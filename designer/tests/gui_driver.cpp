/*
 * Drives real X programs for GUI tests by running shell commands through Capture, which collects
 * their standard output, and xdotool through Xdo. Program forks and execs the program under test
 * with extra environment variables. Running reaps the child with a non-blocking waitpid and caches
 * its status, so later calls never wait on it again. The window helpers poll xdotool search
 * through WaitUntil every 100 ms until their deadline.
 */
#include "gui_driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace gui {
namespace {

// Single-quotes s for the shell; an embedded quote closes the quote, adds an escaped one and
// reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

std::string Capture(const std::string& command) {
    std::string out;
    // A failed popen gives an empty result, just like a command with no output; the exit status is
    // dropped.
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
            out.append(buf, n);
        }
        ::pclose(p);
    }
    return out;
}

void Xdo(const std::vector<std::string>& args) {
    std::string command = "xdotool";
    for (const std::string& a : args) {
        command += " " + Quote(a);
    }
    Capture(command + " 2>/dev/null");
}

Program::Program(const std::string& path, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env) {
    pid_ = ::fork();
    if (pid_ == 0) {
        // setenv here runs in the child after fork, so only the child's environment changes.
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        // execv needs a null-terminated argv whose first entry is the program path.
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
}

Program::~Program() {
    // SIGTERM first, then SIGKILL if the program still runs after 3 s; each is followed by a wait
    // so the child gets reaped.
    if (Running()) {
        ::kill(pid_, SIGTERM);
        if (!WaitForExit(std::chrono::milliseconds(3000))) {
            ::kill(pid_, SIGKILL);
            WaitForExit(std::chrono::milliseconds(3000));
        }
    }
}

bool Program::Running() {
    // pid_ of -1 means the fork failed; a set status_ means the child was already reaped and must
    // not be waited on again.
    if (pid_ <= 0 || status_) {
        return false;
    }
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // A death by signal is stored as 128 plus the signal number, so SIGTERM (15) gives 143.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    // An error from waitpid (-1) counts as not running and leaves status_ empty.
    return r == 0;
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds timeout) {
    WaitUntil([this] { return !Running(); }, timeout);
    return status_;
}

std::optional<std::string> WaitForWindow(pid_t pid, const std::string& nameRegex,
                                         std::chrono::milliseconds timeout) {
    std::string found;
    WaitUntil(
        [&] {
            std::istringstream ids(Capture("xdotool search --all --onlyvisible --pid " +
                                           std::to_string(pid) + " --name " + Quote(nameRegex) +
                                           " 2>/dev/null"));
            // Polling stops at the first window id the search prints; found stays empty if the
            // timeout passes first.
            return static_cast<bool>(ids >> found);
        },
        timeout);
    if (found.empty()) {
        return std::nullopt;
    }
    return found;
}

bool WaitForNoWindow(pid_t pid, const std::string& nameRegex, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            return Capture("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                           " --name " + Quote(nameRegex) + " 2>/dev/null")
                .empty();
        },
        timeout);
}

std::string WindowName(const std::string& window) {
    std::string name = Capture("xdotool getwindowname " + window + " 2>/dev/null");
    // The trailing newline from xdotool is stripped so the name compares exactly.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.pop_back();
    }
    return name;
}

void Focus(const std::string& window) {
    // Both commands use --sync, so xdotool waits for the change before any keys are sent.
    Xdo({"windowactivate", "--sync", window});
    Xdo({"windowfocus", "--sync", window});
}

void Type(const std::string& text) {
    Xdo({"type", "--delay", "40", text});
}

void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args{"key", "--delay", "80"};
    args.insert(args.end(), keys.begin(), keys.end());
    Xdo(args);
}

void Screenshot(const std::filesystem::path& dir, const std::string& name) {
    // The folder must exist before import writes to it; errors are discarded, so a failed shot
    // leaves no file and no report.
    std::filesystem::create_directories(dir);
    Capture("import -window root " + Quote((dir / name).string()) + " 2>/dev/null");
}

}  // namespace gui
