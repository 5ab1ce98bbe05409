// Driving a real program under the X display of the test run, as a person would: starting it
// with its own environment, finding its windows with bounded polling, keys, typing, clicks,
// screenshots into the build's artifacts folder and the message log the program writes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vpx::ui::testing {

// The environment variable naming the file where a program logs every message it shows.
inline constexpr const char* MessageLogVariable = "VPX_MESSAGE_LOG";

// Polls `done` every 50 ms until it holds or `limit` has passed; returns whether it held.
template <typename F>
bool WaitFor(F done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        if (done()) {
            return true;
        }
    }
    return done();
}

// Runs a shell command and returns its standard output.
std::string Shell(const std::string& command);
// The text in single quotes for the shell.
std::string Quote(const std::string& text);
// The whole file, or "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

struct Launch {
    std::string program;
    std::vector<std::string> args{};
    std::map<std::string, std::string> env{};  // added to this process's environment
    std::filesystem::path workingDir{};        // empty: this process's current folder
    std::filesystem::path standardOutput{};    // empty: this process's standard output
};

// A program under test; ends it (SIGTERM, then SIGKILL) when it still runs at destruction.
class Program {
  public:
    explicit Program(const Launch& launch);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    // Waits for the program to end; its exit status (128 + signal when killed), nullopt when it
    // still runs at the deadline.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The visible windows of pid whose name matches the regular expression.
std::vector<std::string> Windows(pid_t pid, const std::string& nameRegex);
// The first such window, waiting up to timeout.
std::optional<std::string> WaitForWindow(pid_t pid, const std::string& nameRegex,
                                         std::chrono::milliseconds timeout);
bool WaitForNoWindow(pid_t pid, const std::string& nameRegex, std::chrono::milliseconds timeout);
std::string WindowName(const std::string& window);

// A window's place on the screen and its size, in pixels.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// nullopt when the window's geometry cannot be read (it is gone).
std::optional<Geometry> WindowGeometry(const std::string& window);
// The screen's size (x and y are 0).
Geometry ScreenGeometry();

// Input to the window that has the focus.
void Focus(const std::string& window);
void Keys(const std::string& keys);  // xdotool key names separated by spaces
void Type(const std::string& text);
// Input to a window: focuses it, sends, then gives the program a moment to repaint.
void Keys(const std::string& window, const std::string& keys);
void Type(const std::string& window, const std::string& text);
void Click(const std::string& window, int x, int y, int times = 1);
// A click of the right button (a context menu).
void RightClick(const std::string& window, int x, int y);
// Presses the left button at (x1, y1) of window, moves to (x2, y2) in a few steps, releases.
void Drag(const std::string& window, int x1, int y1, int x2, int y2);

// Saves the window ("root": the whole screen) as <artifacts>/<name>.png; returns the file.
std::filesystem::path Screenshot(const std::string& name, const std::string& window = "root");
// The colour of pixel (x, y) of `picture`, as ImageMagick names it: "srgb(255,255,255)".
std::string PixelOf(const std::filesystem::path& picture, int x, int y);
// The colour that the window shows at (x, y) now (from a screenshot named `name`).
std::string PixelAt(const std::string& window, int x, int y, const std::string& name = "probe");

// The lines "caption\ticon\tbuttons\ttext" a program appended for each message it showed.
class MessageLog {
  public:
    explicit MessageLog(std::filesystem::path path) : path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }
    std::string Text() const { return ReadFile(path_); }
    std::vector<std::string> Lines() const;
    // The first line holding `text`, waiting up to timeout; nullopt when none came.
    std::optional<std::string> WaitForLine(const std::string& text,
                                           std::chrono::milliseconds timeout);

  private:
    std::filesystem::path path_;
};

}  // namespace vpx::ui::testing
