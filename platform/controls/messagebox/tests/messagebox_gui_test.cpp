// The Message Box control in a real window under the test display: a double click opens its
// editor over the box, the typed text is kept with Enter and saved into the document.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "temp_registry.h"
#include "vpx/ole/control_factory.h"

extern char** environ;

namespace {

using namespace vpx::ole;
namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

// Polls until check() holds, at most `limit`.
template <typename Check>
bool WaitFor(Check check, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class Host {
  public:
    // Starts the host with its standard output going to log.
    Host(const std::string& document, const std::string& log) {
        const std::string program = MESSAGE_BOX_HOST;
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(document.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                           0644);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~Host() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    pid_t pid_ = -1;
};

std::string Text(Control& control, const char* member) {
    MemberId id = DispIdUnknown;
    control.GetDispatch()->GetIdOfName(member, &id);
    Variant result;
    control.GetDispatch()->Invoke(id, InvokePropertyGet, {}, &result, nullptr, nullptr);
    return result.Text();
}

TEST(MessageBoxGuiTest, DoubleClickEditsTheMessageTextInPlace) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests run under scripts/test (Xvfb)";
    vpx::ole::testing::TempRegistry registry;
    ASSERT_EQ(RegisterServer(MESSAGE_BOX_MODULE), HrOk);
    const fs::path artifacts = fs::path(ARTIFACTS_DIR);
    fs::create_directories(artifacts);
    const std::string document = registry.dir() + "/host.sdg";

    const std::string log = registry.dir() + "/host.log";
    // Whether the host's log holds `line` at least `times` times.
    const auto logged = [&log](const std::string& line, int times = 1) {
        std::ifstream in(log);
        std::stringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        int found = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++found;
        }
        return found >= times;
    };
    Host host(document, log);
    std::string window;
    ASSERT_TRUE(WaitFor([&] {
        window = Shell("xdotool search --onlyvisible --name '^Message Box Host$' | head -1");
        return !window.empty();
    })) << "the host window did not appear";

    // Double click inside the box (the panel fills the frame's client area).
    Shell("xdotool mousemove --window " + window + " 120 120 click --repeat 2 --delay 80 1");
    ASSERT_TRUE(WaitFor([&] { return logged("verb 0x00000000"); }))
        << "the primary verb did not open the editor";
    Shell("xdotool type --delay 30 'Send 1 for news'");
    Shell("import -window root " + (artifacts / "messagebox-editing.png").string());
    Shell("xdotool key Return");
    ASSERT_TRUE(WaitFor([&] { return logged("deactivated"); })) << "Enter did not close the editor";
    Shell("import -window root " + (artifacts / "messagebox-drawn.png").string());

    // Escape leaves the text as it was.
    Shell("xdotool mousemove --window " + window + " 120 120 click --repeat 2 --delay 80 1");
    ASSERT_TRUE(WaitFor([&] { return logged("verb 0x00000000", 2); }));
    Shell("xdotool type --delay 30 ' and more'");
    Shell("xdotool key Escape");
    ASSERT_TRUE(WaitFor([&] { return logged("deactivated", 2); })) << "Escape did not close it";
    Shell("xdotool key ctrl+s");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(document); })) << "the document was not saved";
    ASSERT_TRUE(host.running());

    auto root = ReadCompoundFile(document);
    const Storage* item = root->OpenStorage("Embedding 1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ClassId().ToString(), "{191080E5-9496-4877-9166-961C63B1C955}");
    HResult hr = HrFail;
    auto control = LoadControl(*item, &hr);
    ASSERT_TRUE(control) << HResultText(hr);
    EXPECT_EQ(Text(*control, "MessageTextForDB"), "Send 1 for news");
    EXPECT_EQ(Text(*control, "Label"), "Message_Box_1");
}

}  // namespace
