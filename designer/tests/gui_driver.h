// Driving a real program under the X display of the test run: starting it with its own
// environment, finding its windows, typing, screenshots.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gui {

// Runs a shell command and returns its standard output.
std::string Capture(const std::string& command);
// Runs xdotool with the arguments (each quoted).
void Xdo(const std::vector<std::string>& args);

class Program {
  public:
    Program(const std::string& path, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& env);
    ~Program();  // ends the program when it still runs
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    // Waits for the program to end; its exit status, nullopt when it still runs at the deadline.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The first window of pid whose name matches the regular expression, waiting up to timeout.
std::optional<std::string> WaitForWindow(pid_t pid, const std::string& nameRegex,
                                         std::chrono::milliseconds timeout);
bool WaitForNoWindow(pid_t pid, const std::string& nameRegex, std::chrono::milliseconds timeout);
std::string WindowName(const std::string& window);
void Focus(const std::string& window);
void Type(const std::string& text);
void Keys(const std::vector<std::string>& keys);
// Saves the screen as a PNG in dir/name.
void Screenshot(const std::filesystem::path& dir, const std::string& name);

// Waits until condition holds or the timeout passes; returns whether it held.
template <typename F>
bool WaitUntil(F condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

}  // namespace gui
