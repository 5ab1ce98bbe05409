/*
 * Drives a program under test from the outside. Program forks, execs and reaps it with waitpid.
 * Window lookup, focus, keys, clicks and drags go through xdotool, screenshots through
 * ImageMagick's import, and pixel reads through convert. The xdotool and import commands run under
 * timeout so a hung tool cannot stall the test, and window ids, regexes, typed text and paths pass
 * through Quote. The polling helpers build on WaitFor, re-running a query until it answers or the
 * limit passes, and MessageLog reads back the file that a program's message handler appends to.
 */
#include "vpx/ui/testing/x_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace vpx::ui::testing {

// popen runs the command through /bin/sh, and the output is read in 512-byte chunks until end of
// file; the exit status is discarded, and a failed popen gives an empty string.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return out;
}

// Each single quote ends the quoted run, adds an escaped quote and reopens the run, so it's
// becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A file that cannot be opened gives nothing to copy, so the result is the empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Program::Program(const Launch& launch) {
    // Everything the child needs is made before fork, so the child only sets and execs.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launch.program.c_str()));
    for (const std::string& a : launch.args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // In the parent, pid_ is the child's id, or -1 when fork failed; Running reports false for -1,
    // and the destructor then does nothing.
    pid_ = ::fork();
    if (pid_ != 0) {
        return;
    }
    // setenv changes only the child's copy of the environment, so env adds to or overrides
    // inherited variables without touching this process.
    for (const auto& [name, value] : launch.env) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Exit status 127 marks a failure to change folder, redirect or exec, and WaitForExit reports
    // it as 127.
    if (!launch.workingDir.empty() && ::chdir(launch.workingDir.c_str()) != 0) {
        ::_exit(127);
    }
    if (!launch.standardOutput.empty()) {
        // The file is truncated and becomes the child's standard output; standard error stays
        // shared with this process.
        int fd = ::open(launch.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, 1) < 0) {
            ::_exit(127);
        }
        ::close(fd);
    }
    ::execv(launch.program.c_str(), argv.data());
    ::_exit(127);
}

// SIGTERM gets up to 3 s, then SIGKILL gets another 3 s; both waits reap the child through
// Running.
Program::~Program() {
    if (Running()) {
        ::kill(pid_, SIGTERM);
        if (!WaitForExit(3s)) {
            ::kill(pid_, SIGKILL);
            WaitForExit(3s);
        }
    }
}

bool Program::Running() {
    // Once status_ is set, the child has been reaped, and another waitpid on that pid would fail
    // or could reach a reused pid.
    if (pid_ <= 0 || status_) {
        return false;
    }
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // For example, exit(3) gives 3 and a SIGKILL (signal 9) gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    // r is -1 when waitpid fails, for example when the child was reaped elsewhere; that counts as
    // not running, and status_ stays empty.
    return r == 0;
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds timeout) {
    // The boolean from WaitFor is ignored and status_ is the answer, so a program that ended
    // without being reaped here also yields nullopt.
    WaitFor([this] { return !Running(); }, timeout);
    return status_;
}

// xdotool prints one window id per line, and reading with >> splits on whitespace; any failure, a
// timeout included, gives an empty list.
std::vector<std::string> Windows(pid_t pid, const std::string& nameRegex) {
    std::istringstream ids(Shell("timeout -k 1 10 xdotool search --all --onlyvisible --pid " +
                                 std::to_string(pid) + " --name " + Quote(nameRegex) +
                                 " 2>/dev/null"));
    std::vector<std::string> out;
    for (std::string id; ids >> id;) {
        out.push_back(id);
    }
    return out;
}

std::optional<std::string> WaitForWindow(pid_t pid, const std::string& nameRegex,
                                         std::chrono::milliseconds timeout) {
    std::vector<std::string> found;
    // The lambda keeps the last list it saw, so the first id comes from the same poll that
    // succeeded.
    if (!WaitFor([&] { return !(found = Windows(pid, nameRegex)).empty(); }, timeout)) {
        return std::nullopt;
    }
    return found.front();
}

bool WaitForNoWindow(pid_t pid, const std::string& nameRegex, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return Windows(pid, nameRegex).empty(); }, timeout);
}

std::string WindowName(const std::string& window) {
    std::string name =
        Shell("timeout -k 1 10 xdotool getwindowname " + Quote(window) + " 2>/dev/null");
    // The trailing newline that xdotool prints is stripped.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.pop_back();
    }
    return name;
}

std::optional<Geometry> WindowGeometry(const std::string& window) {
    std::istringstream lines(Shell("timeout -k 1 10 xdotool getwindowgeometry --shell " +
                                   Quote(window) + " 2>/dev/null"));
    Geometry geometry;
    int found = 0;
    // getwindowgeometry --shell prints lines such as X=10 or WIDTH=640, and each value is read
    // with atoi after its prefix.
    const std::pair<const char*, int*> keys[] = {{"X=", &geometry.x},
                                                 {"Y=", &geometry.y},
                                                 {"WIDTH=", &geometry.width},
                                                 {"HEIGHT=", &geometry.height}};
    for (std::string line; std::getline(lines, line);) {
        for (const auto& [key, value] : keys) {
            if (line.rfind(key, 0) == 0) {
                *value = std::atoi(line.c_str() + std::string_view(key).size());
                ++found;
            }
        }
    }
    // Fewer than four matched lines means the output was incomplete or empty, as for a window that
    // is gone.
    if (found != 4) {
        return std::nullopt;
    }
    return geometry;
}

Geometry ScreenGeometry() {
    std::istringstream size(Shell("timeout -k 1 10 xdotool getdisplaygeometry 2>/dev/null"));
    Geometry screen;
    // getdisplaygeometry prints the width and height separated by a space; when it fails, both
    // stay 0.
    size >> screen.width >> screen.height;
    return screen;
}

namespace {

// Runs a command and tells whether it exited with status 0.
bool Succeeds(const std::string& command) {
    // Output is read and thrown away so the command never blocks on a full pipe before pclose
    // waits for it.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, pipe) > 0) {
    }
    const int status = ::pclose(pipe);
    // pclose returns a wait status, so timeout's exit status 124 after a stuck --sync counts as
    // failure.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// xdotool's --sync polls until the window holds the focus and never gives up: a dialog that
// closes just after the focus was set hands it elsewhere and the poll would wait for ever. Each
// attempt is bounded, and the focus is set again after one that timed out.
void FocusWithin(const std::string& window) {
    // Each attempt is cut at 3 s (killed 1 s later if needed) and followed by a 200 ms pause;
    // after four attempts the function returns without telling whether the focus was gained.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (Succeeds("timeout -k 1 3 xdotool windowfocus --sync " + Quote(window) +
                     " >/dev/null 2>&1")) {
            return;
        }
        std::this_thread::sleep_for(200ms);
    }
}

}  // namespace

void Focus(const std::string& window) {
    // Without a window manager activation is refused at once; the focus below is what counts.
    Succeeds("timeout -k 1 3 xdotool windowactivate --sync " + Quote(window) + " >/dev/null 2>&1");
    FocusWithin(window);
}

void Keys(const std::string& keys) {
    // keys goes to the shell unquoted so its spaces separate key names, pressed 100 ms apart.
    Shell("timeout -k 1 60 xdotool key --delay 100 " + keys + " 2>/dev/null");
}

void Type(const std::string& text) {
    // The -- stops xdotool from reading text that starts with a dash as an option.
    Shell("timeout -k 1 60 xdotool type --delay 40 -- " + Quote(text) + " 2>/dev/null");
}

void Keys(const std::string& window, const std::string& keys) {
    FocusWithin(window);
    Keys(keys);
    std::this_thread::sleep_for(300ms);  // let the page change or the edit repaint
}

void Type(const std::string& window, const std::string& text) {
    FocusWithin(window);
    Type(text);
    std::this_thread::sleep_for(250ms);
}

namespace {

void ClickButton(const std::string& window, int x, int y, int times, int button) {
    // xdotool chains commands: the pointer moves to (x, y) relative to the window, then the button
    // is clicked the given number of times, 80 ms apart; X button 1 is left and 3 is right.
    Shell("timeout -k 1 30 xdotool mousemove --window " + Quote(window) + " " + std::to_string(x) +
          " " + std::to_string(y) + " click --repeat " + std::to_string(times) + " --delay 80 " +
          std::to_string(button) + " 2>/dev/null");
}

}  // namespace

void Click(const std::string& window, int x, int y, int times) {
    ClickButton(window, x, y, times, 1);
}

void RightClick(const std::string& window, int x, int y) {
    ClickButton(window, x, y, 1, 3);
}

void Drag(const std::string& window, int x1, int y1, int x2, int y2) {
    // Slow enough for a busy program to see the press, the held moves and the release apart.
    std::this_thread::sleep_for(300ms);
    std::string command = "timeout -k 1 30 xdotool mousemove --window " + Quote(window) + " " +
                          std::to_string(x1) + " " + std::to_string(y1) + " sleep 0.2 mousedown 1";
    // Eight intermediate moves end exactly at (x2, y2); from (0, 0) to (100, 40), step 3 goes to
    // (37, 15) because the division truncates.
    for (int step = 1; step <= 8; ++step) {
        command += " sleep 0.1 mousemove --window " + Quote(window) + " " +
                   std::to_string(x1 + (x2 - x1) * step / 8) + " " +
                   std::to_string(y1 + (y2 - y1) * step / 8);
    }
    Shell(command + " sleep 0.3 mouseup 1 2>/dev/null");
    std::this_thread::sleep_for(300ms);
}

fs::path Screenshot(const std::string& name, const std::string& window) {
    // VPX_GUI_ARTIFACTS_DIR must be defined when this file is compiled; the folder is created on
    // each call if it is missing.
    const fs::path dir = VPX_GUI_ARTIFACTS_DIR;
    fs::create_directories(dir);
    const fs::path png = dir / (name + ".png");
    if (window.empty()) {
        return png;  // import would wait for a window to be picked with the mouse
    }
    // A later screenshot with the same name replaces the file, so repeated probes under one name
    // keep only the last picture.
    Shell("timeout -k 1 30 import -window " + Quote(window) + " " + Quote(png.string()) +
          " 2>/dev/null");
    return png;
}

std::string PixelOf(const fs::path& picture, int x, int y) {
    // The %[pixel:...] format makes convert print just that pixel's colour name, with no newline;
    // the result is empty when convert fails.
    return Shell("convert " + Quote(picture.string()) + " -format '%[pixel:p{" + std::to_string(x) +
                 "," + std::to_string(y) + "}]' info:");
}

std::string PixelAt(const std::string& window, int x, int y, const std::string& name) {
    return PixelOf(Screenshot(name, window), x, y);
}

std::vector<std::string> MessageLog::Lines() const {
    std::vector<std::string> lines;
    // The whole file is read again on each call, so lines appended since the last call appear.
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> MessageLog::WaitForLine(const std::string& text,
                                                   std::chrono::milliseconds timeout) {
    std::optional<std::string> found;
    WaitFor(
        [&] {
            for (const std::string& line : Lines()) {
                // Matching is by substring anywhere in the line, so a caption or button name can
                // match as well as the text.
                if (line.find(text) != std::string::npos) {
                    found = line;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

}  // namespace vpx::ui::testing
