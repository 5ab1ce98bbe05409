/*
 * Gives the database tests what they need from the test environment. Environment variables name
 * the server's data sources, its admin account and its folder, and a missing variable raises an
 * error that says how to start the server. Around that it makes short unique names and takes an
 * exclusive file lock on a name under the test folder. It can freeze the server process and later
 * resume it, time a call that may hang, and keep a per-process private ODBC folder. It also
 * creates a throwaway database and user through the SqlServer data source. PrivateOdbcFolder has
 * to come before the process's first ODBC call.
 */
#include "vpx/odbc/testing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/fault.h"

namespace vpx::odbc::testing {
namespace {

// An unset variable and one set to "" both give "", so every check below treats them the same.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string RequireEnv(const char* name) {
    std::string value = Env(name);
    if (value.empty()) {
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the tests through scripts/test, or "
                                 "eval \"$(scripts/start-test-db)\" first");
    }
    return value;
}

// sizeof digits counts the closing NUL: 36 characters plus NUL is 37, so pick spans 0..35 and
// never yields the NUL. The generator is seeded afresh on each call.
std::string RandomSuffix(size_t length) {
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<size_t> pick(0, sizeof digits - 2);
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        out += digits[pick(generator)];
    }
    return out;
}

}  // namespace

// Only checks that both variables are non-empty; no server is contacted.
bool TestDb::Available() {
    return !Env("VPX_TEST_DB_DIR").empty() && !Env("ODBCSYSINI").empty();
}

// Access and PassThrough leave the switch through break and both get the Access data source.
std::string TestDb::Dsn(Dialect dialect) {
    switch (dialect) {
        case Dialect::Oracle:
            return RequireEnv("VPX_TEST_DSN_ORACLE");
        case Dialect::SqlServer:
            return RequireEnv("VPX_TEST_DSN_SQLSERVER");
        case Dialect::Access:
        case Dialect::PassThrough:
            break;
    }
    return RequireEnv("VPX_TEST_DSN_ACCESS");
}

std::string TestDb::AdminUser() {
    return RequireEnv("VPX_TEST_DB_ADMIN_USER");
}
std::string TestDb::AdminPassword() {
    return RequireEnv("VPX_TEST_DB_ADMIN_PASSWORD");
}
std::string TestDb::Folder() {
    return RequireEnv("VPX_TEST_DB_DIR");
}

std::string TestDb::AdminConnectionString(Dialect dialect) {
    return MakeConnectionString(Dsn(dialect), AdminUser(), AdminPassword());
}

// Keeps the lines after an exact, case-sensitive "[name]" header, up to the next line starting
// with '['. A missing file or section gives "", and header lines are never part of the body.
std::string OdbcIniSection(const std::string& iniPath, const std::string& name) {
    std::ifstream in(iniPath);
    std::string line, body;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + name + "]";
        } else if (inside) {
            body += line + "\n";
        }
    }
    return body;
}

// E.g. prefix "My-Test" with pid 12345 and counter 0 gives "mytest_12345_0_" plus four random
// characters, 19 in all, kept whole. Past 32 characters the front is cut so the pid, counter and
// random tail survive, and a cut that starts with a digit gets 'x' in its place.
std::string UniqueName(std::string_view prefix) {
    static std::atomic<int> counter{0};
    std::string name;
    for (char c : prefix) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    name += "_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_";
    name += RandomSuffix(4);
    if (name.size() > 32) {
        name.erase(0, name.size() - 32);
        if (std::isdigit(static_cast<unsigned char>(name[0]))) {
            name[0] = 'x';
        }
    }
    return name;
}

ServerLock::ServerLock(std::string_view name) {
    std::filesystem::path folder = std::filesystem::path(TestDb::Folder()) / "locks";
    std::filesystem::create_directories(folder);
    std::string path = (folder / (std::string(name) + ".lock")).string();
    // flock conflicts between separate opens even in one process, so two ServerLocks of the same
    // name exclude each other. O_CLOEXEC keeps child processes from inheriting the lock.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    // A holder that never lets go fails the waiting test instead of hanging the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // Polls without blocking every 50 ms so the five-minute deadline can be checked. Any error
    // other than EWOULDBLOCK gives up at once.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > giveUp) {
            ::close(fd_);
            fd_ = -1;
            throw std::runtime_error("cannot lock " + path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ServerLock::~ServerLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

namespace {

// True when every thread of process `pid` is stopped ("T" in /proc/<pid>/task/*/stat).
bool IsStopped(int pid) {
    // A stat line reads "pid (comm) state ...", and comm may hold ')' or spaces, so the last ')'
    // is found. In "123 (srv) T" close is 8 and the state is at 10. An unreadable task folder
    // (e.g. a process gone) leaves any false.
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'T') {
            return false;
        }
        any = true;
    }
    return any;
}

}  // namespace

StoppedServer::StoppedServer() {
    const std::string path = (std::filesystem::path(TestDb::Folder()) / "server.pid").string();
    std::ifstream in(path);
    // pid 0, -1 or 1 would signal a process group, every process or init, so they are refused.
    if (!(in >> pid_) || pid_ <= 1) {
        throw std::runtime_error("no server process id in " + path);
    }
    if (::kill(pid_, SIGSTOP) != 0) {
        throw std::runtime_error("cannot stop the test database server");
    }
    // The signal takes effect a moment later: until then the server may still answer.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!IsStopped(pid_)) {
        if (std::chrono::steady_clock::now() > giveUp) {
            // The destructor does not run after a throwing constructor, so the server is resumed
            // here instead of being left stopped.
            Resume();
            throw std::runtime_error("the test database server did not stop");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

StoppedServer::~StoppedServer() {
    Resume();
}

void StoppedServer::Resume() {
    if (pid_ > 1) {
        ::kill(pid_, SIGCONT);
        // Cleared so an explicit Resume and the destructor send only one SIGCONT.
        pid_ = -1;
    }
}

bool EndsWithin(std::chrono::milliseconds limit, const std::function<void()>& call,
                const std::function<void()>& release) {
    // release runs whether or not the call ended in time, so a blocked call can finish. get() then
    // waits for it and rethrows its exception, so the function returns only once the call has
    // ended.
    std::future<void> done = std::async(std::launch::async, call);
    const bool ended = done.wait_for(limit) == std::future_status::ready;
    release();
    done.get();
    return ended;
}

namespace {

// unixODBC keeps the ODBC folder's path once it has read it, so a process gets one private
// folder; each PrivateOdbcFolder starts it again from the shared folder's files.
struct ProcessOdbcFolder {
    std::string shared;
    std::string path;

    // Built once per process by the static in TheProcessOdbcFolder and removed at program exit.
    ProcessOdbcFolder()
        : shared(RequireEnv("ODBCSYSINI")),
          path(
              (std::filesystem::temp_directory_path() / ("vpx-odbc-" + UniqueName("p"))).string()) {
        std::filesystem::create_directories(path);
    }
    ProcessOdbcFolder(const ProcessOdbcFolder&) = delete;
    ProcessOdbcFolder& operator=(const ProcessOdbcFolder&) = delete;

    ~ProcessOdbcFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // The old copy is removed first because copy_file with default options fails on an existing
    // target. A file absent from the shared folder stays absent here.
    void Reset() const {
        namespace fs = std::filesystem;
        for (const char* file : {"odbcinst.ini", "odbc.ini"}) {
            fs::path from = fs::path(shared) / file;
            std::error_code ignored;
            fs::remove(fs::path(path) / file, ignored);
            if (fs::exists(from)) {
                fs::copy_file(from, fs::path(path) / file);
            }
        }
    }
};

ProcessOdbcFolder& TheProcessOdbcFolder() {
    static ProcessOdbcFolder folder;
    return folder;
}

// Once set, later PrivateOdbcFolders are allowed even after ODBC calls, since unixODBC already
// keeps this private path.
bool privateFolderMade = false;

}  // namespace

bool PrivateOdbcFolder::Possible() {
    // No counted fault-layer call yet is taken to mean no ODBC call yet in this process.
    return privateFolderMade || fault::TotalCalls() == 0;
}

PrivateOdbcFolder::PrivateOdbcFolder() {
    if (!Possible()) {
        throw std::logic_error(
            "PrivateOdbcFolder after this process's first ODBC call: unixODBC keeps the shared "
            "folder then; run the test in a process of its own (as ctest does)");
    }
    privateFolderMade = true;
    ProcessOdbcFolder& folder = TheProcessOdbcFolder();
    folder.Reset();
    previous_ = folder.shared;
    path_ = folder.path;
    ::setenv("ODBCSYSINI", path_.c_str(), 1);
}

PrivateOdbcFolder::~PrivateOdbcFolder() {
    // The private folder stays this process's ODBC folder (see above), holding the shared
    // data sources again.
    TheProcessOdbcFolder().Reset();
}

// The same name and password are created at two host patterns, each granted everything on the new
// database of that name.
ScratchAccount::ScratchAccount(std::string_view prefix)
    : name_(UniqueName(prefix)), password_("Pw" + RandomSuffix(12)) {
    Connection admin;
    admin.open(TestDb::AdminConnectionString(Dialect::SqlServer));
    admin.execute("CREATE DATABASE `" + name_ + "`", {}, Rewrite::AsWritten);
    admin.execute("CREATE USER '" + name_ + "'@'%' IDENTIFIED BY '" + password_ + "'", {},
                  Rewrite::AsWritten);
    admin.execute("CREATE USER '" + name_ + "'@'localhost' IDENTIFIED BY '" + password_ + "'", {},
                  Rewrite::AsWritten);
    for (const char* host : {"%", "localhost"}) {
        admin.execute("GRANT ALL PRIVILEGES ON `" + name_ + "`.* TO '" + name_ + "'@'" + host + "'",
                      {}, Rewrite::AsWritten);
    }
}

ScratchAccount::~ScratchAccount() {
    try {
        Connection admin;
        admin.open(TestDb::AdminConnectionString(Dialect::SqlServer));
        // IF EXISTS lets cleanup go on after a partly failed creation; any error is swallowed so
        // the destructor never throws.
        admin.execute("DROP DATABASE IF EXISTS `" + name_ + "`", {}, Rewrite::AsWritten);
        admin.execute("DROP USER IF EXISTS '" + name_ + "'@'%', '" + name_ + "'@'localhost'", {},
                      Rewrite::AsWritten);
    } catch (const std::exception&) {
        // The server may already be gone at the end of a run; nothing to clean then.
    }
}

// Connects as the scratch account through the given dialect's data source.
std::string ScratchAccount::ConnectionString(Dialect dialect) const {
    return MakeConnectionString(TestDb::Dsn(dialect), name_, password_);
}

}  // namespace vpx::odbc::testing
