/*
 * Runs a private database server for the tests and controls it. The constructor runs the
 * start-test-db script and keeps each `export NAME=value` line it prints in a map. Export,
 * DataSourceSection and DriverPath read that map and the ODBC ini files it names. Kill saves the
 * running server's command line from /proc, then kills it. Restart runs that saved command again
 * as a child of the test, so Kill must come before it. The destructor runs stop-test-db and reaps
 * any restarted child.
 */
#include "private_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "vpx/odbc/testing.h"
#include "vpx/ui/testing/x_driver.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;

namespace {

// The value of one `export NAME=value` line as the shell's printf %q wrote it.
std::string Unquoted(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        }
        out += value[i];
    }
    return out;
}

// Returns a non-positive value when no pid can be read. Kill treats that as no server.
pid_t ServerPid(const fs::path& folder) {
    std::ifstream in(folder / "server.pid");
    pid_t pid = -1;
    in >> pid;
    return pid;
}

}  // namespace

// Only stdout is parsed; the script's stderr is thrown away. A line such as `export
// ODBCSYSINI=/tmp/x` stores ODBCSYSINI -> /tmp/x. Lines without the prefix or without '=' are
// ignored. A repeated name keeps its last value.
PrivateServer::PrivateServer(const fs::path& scripts) : scripts_(scripts) {
    std::istringstream lines(
        gui::Shell(gui::Quote((scripts / "start-test-db").string()) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "export ";
        const std::size_t equals = line.find('=');
        if (line.rfind(prefix, 0) == 0 && equals != std::string::npos) {
            exports_[line.substr(prefix.size(), equals - prefix.size())] =
                Unquoted(line.substr(equals + 1));
        }
    }
}

PrivateServer::~PrivateServer() {
    if (!ok()) {
        return;
    }
    // The stop script learns which server to stop from VPX_TEST_DB_DIR.
    const std::string stop = "VPX_TEST_DB_DIR=" + gui::Quote(folder().string()) + " " +
                             gui::Quote((scripts_ / "stop-test-db").string()) + " >/dev/null 2>&1";
    if (std::system(stop.c_str()) != 0) {
        // nothing more to do: the folder is a temporary one
    }
    // A server started by Restart is this process's own child. It is reaped here so it does not
    // stay a zombie.
    if (restarted_ > 0) {
        ::waitpid(restarted_, nullptr, 0);
    }
}

std::string PrivateServer::Export(const std::string& name) const {
    auto found = exports_.find(name);
    // Unknown names give an empty string.
    return found == exports_.end() ? std::string() : found->second;
}

std::string PrivateServer::DataSourceSection(const std::string& name) const {
    return vpx::odbc::testing::OdbcIniSection(fs::path(Export("ODBCSYSINI")) / "odbc.ini", name);
}

std::string PrivateServer::DriverPath(const std::string& name) const {
    std::istringstream lines(
        vpx::odbc::testing::OdbcIniSection(fs::path(Export("ODBCSYSINI")) / "odbcinst.ini", name));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Driver=", 0) == 0) {
            return line.substr(7);
        }
    }
    return {};
}

// True only when the mariadb client, reading root.cnf, exits with status 0.
bool PrivateServer::RunAsRoot(const std::string& sql) const {
    return std::system(("mariadb --defaults-file=" + gui::Quote((folder() / "root.cnf").string()) +
                        " -e " + gui::Quote(sql) + " >/dev/null 2>&1")
                           .c_str()) == 0;
}

bool PrivateServer::Alive() const {
    return std::system(("mariadb-admin --defaults-file=" +
                        gui::Quote((folder() / "root.cnf").string()) + " ping >/dev/null 2>&1")
                           .c_str()) == 0;
}

void PrivateServer::Kill() {
    const pid_t pid = ServerPid(folder());
    if (pid <= 0) {
        return;
    }
    // The command line is read before the kill, while /proc still has it. Its words are separated
    // by NUL. Restart reruns exactly these words.
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    command_.clear();
    for (std::string word; std::getline(cmdline, word, '\0');) {
        command_.push_back(word);
    }
    ::kill(pid, SIGKILL);
    // A killed child that is not reaped still answers kill(pid, 0). Without this wait, the loop
    // below would spin its full 200 x 50 ms = 10 s.
    if (pid == restarted_) {
        ::waitpid(pid, nullptr, 0);
        restarted_ = -1;
    }
    for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) {
        std::this_thread::sleep_for(50ms);
    }
}

bool PrivateServer::Restart() {
    // Nothing to rerun unless Kill saved a command line first.
    if (command_.empty()) {
        return false;
    }
    std::vector<char*> argv;
    // argv points into command_'s own strings, which live until execv replaces the child.
    for (std::string& word : command_) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // The child starts a new session, sends stdin, stdout and stderr to /dev/null, and exits with
    // 127 if execv fails.
    if (pid == 0) {
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        return false;
    }
    restarted_ = pid;
    // The new pid goes into server.pid so a later Kill finds this process.
    std::ofstream(folder() / "server.pid") << pid << "\n";
    // Waits up to 600 x 100 ms = 60 s for a ping. It gives up at once if the child has already
    // exited.
    for (int i = 0; i < 600; ++i) {  // crash recovery may take a while
        if (Alive()) {
            return true;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            restarted_ = -1;
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}
