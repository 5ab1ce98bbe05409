// Drives the real schemion program under the X display in DISPLAY as a person would: mnemonic
// keys, typing, Return and Escape. Checks the data source, the registry and the database it
// leaves, and saves a screenshot of each dialog in the build's artifacts folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/odbc/testing.h"
#include "vpx/registry.h"
#include "vpx/setup/texts.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vpx::odbc::testing::TestDb;

namespace vpx::setup {
namespace {

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        ::pclose(pipe);
    }
    return out;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit = 15s) {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
        if (done()) {
            return true;
        }
    }
    return done();
}

std::string Bytes(const char* key, const char* name) {
    auto value = registry::ReadValue(registry::Hive::LocalMachine, key, name);
    return value ? std::string(value->data.begin(), value->data.end()) : "<missing>";
}

std::string Padded(const std::string& text, size_t size) {
    std::string out = text;
    out.resize(size, '\0');
    return out;
}

class SchemionGui : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need an X display";
        if (!TestDb::Available()) {
            GTEST_SKIP() << "the test database is not running (scripts/start-test-db)";
        }
        std::string pattern = (fs::temp_directory_path() / "schemion-gui-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "registry");
        fs::create_directories(odbc());
        for (const char* file : {"odbcinst.ini", "odbc.ini"}) {
            fs::copy_file(fs::path(std::getenv("ODBCSYSINI")) / file, odbc() / file);
        }
        fs::create_directories(SCHEMION_ARTIFACTS);
        ::setenv("VPX_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
    }

    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (!root_.empty()) {
            fs::remove_all(root_);
        }
    }

    fs::path odbc() const { return root_ / "odbc"; }
    fs::path messageLog() const { return root_ / "messages.log"; }

    void Start() {
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::setenv("VPX_MESSAGE_LOG", messageLog().c_str(), 1);
            ::setenv("ODBCSYSINI", odbc().c_str(), 1);
            ::setenv("NO_AT_BRIDGE", "1", 1);
            ::execl(SCHEMION_PROGRAM, "schemion", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    // The program's visible window with exactly this title.
    std::string Window(const std::string& title) const {
        std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " +
                                     std::to_string(pid_) + " --name " + Quote("^" + title + "$") +
                                     " 2>/dev/null"));
        std::string id;
        ids >> id;
        return id;
    }

    std::string WaitWindow(const std::string& title) {
        std::string id;
        EXPECT_TRUE(WaitFor([&] { return !(id = Window(title)).empty(); })) << "no " << title;
        std::this_thread::sleep_for(300ms);  // let it paint
        return id;
    }

    void Keys(const std::string& window, const std::string& keys) {
        Shell("xdotool windowfocus --sync " + window + " key --delay 100 " + keys);
        std::this_thread::sleep_for(300ms);
    }

    void Type(const std::string& window, const std::string& text) {
        Shell("xdotool windowfocus --sync " + window + " type --delay 30 -- " + Quote(text));
        std::this_thread::sleep_for(200ms);
    }

    void Screenshot(const std::string& window, const std::string& name) {
        const fs::path png = fs::path(SCHEMION_ARTIFACTS) / (name + ".png");
        Shell("import -window " + window + " " + Quote(png.string()) + " 2>/dev/null");
        EXPECT_TRUE(fs::exists(png)) << png;
    }

    // Waits until the program has shown a message with this text; returns its log line.
    std::string WaitMessage(const std::string& text) {
        std::string line;
        EXPECT_TRUE(WaitFor([&] {
            std::istringstream lines(ReadAll(messageLog()));
            while (std::getline(lines, line)) {
                if (line.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        })) << "no message: "
            << text << "\nshown:\n"
            << ReadAll(messageLog());
        return line;
    }

    // Answers the message box on top with Return (its default button).
    void AnswerMessage(const std::string& screenshot = {}, const std::string& title = Caption) {
        std::string box = WaitWindow(title);
        if (!screenshot.empty()) {
            Screenshot(box, screenshot);
        }
        Keys(box, "Return");
        WaitFor([&] { return Window(title).empty(); }, 5s);
    }

    int WaitForExit() {
        int status = 0;
        bool ended = WaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; });
        EXPECT_TRUE(ended) << "schemion did not end";
        if (!ended) {
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root_;
    pid_t pid_ = -1;
};

TEST_F(SchemionGui, AccessChosenAtStartUpRegistersTheServerFile) {
    const fs::path dataFile = root_ / "VPX $erver" / "data.mdb";
    fs::create_directories(dataFile.parent_path());
    odbc::CreateAccessDatabase(dataFile.string());
    Start();

    std::string engine = WaitWindow(EngineDialogCaption);
    Screenshot(engine, "schemion_engine_dialog");
    Keys(engine, "alt+a alt+o");
    std::string dir = WaitWindow("Select VPX Install Directory");
    // A path typed without Browse is not taken.
    Type(dir, dataFile.string());
    Keys(dir, "alt+o");
    EXPECT_EQ(WaitMessage(msg::SelectDataMdb),
              std::string("Schemion\tnone\tok\t") + msg::SelectDataMdb);
    AnswerMessage("schemion_select_data_mdb_message", ProgramTitle);
    Keys(dir, "alt+b");
    std::string open = WaitWindow("Open");
    Type(open, dataFile.string());
    Screenshot(open, "schemion_file_dialog");
    Keys(open, "Return");
    ASSERT_TRUE(WaitFor([&] { return Window("Open").empty(); }));
    Screenshot(dir, "schemion_install_dir_dialog");
    Keys(dir, "alt+o");
    EXPECT_EQ(WaitMessage(msg::GeneratedSuccessfully),
              std::string("VPX Schemion\tnone\tok\t") + msg::GeneratedSuccessfully);
    AnswerMessage("schemion_generated_message");

    // The engine dialog again; Access now opens the main dialog on the data source.
    engine = WaitWindow(EngineDialogCaption);
    Keys(engine, "alt+a alt+o");
    std::string main = WaitWindow("Varuno Plexim Database Management");
    Screenshot(main, "schemion_main_dialog_access");

    const std::string ini = ReadAll(odbc() / "odbc.ini");
    EXPECT_NE(ini.find("[VPXConfigAccessDb]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("DBQ=" + dataFile.string() + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("UID=tamberlinroute\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("PWD"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("hexrawlob538tqjmfud"), std::string::npos) << ini;
    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), Padded("VPXConfigAccessDb", 100));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue), Padded("Access", 20));
    for (const char* name : {ReloadValue, AppKeywordValue, UsersValue}) {
        EXPECT_EQ(Bytes(ServerKey, name), "") << name;
    }

    Keys(main, "alt+a");
    std::string about = WaitWindow("About Schemion");
    Screenshot(about, "schemion_about_box");
    Keys(about, "Return");
    ASSERT_TRUE(WaitFor([&] { return Window("About Schemion").empty(); }));

    Keys(main, "Escape");
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(SchemionGui, CreatesAndRemovesTheSchemaOnSqlServer) {
    odbc::testing::ServerLock lock("VarunoPlexim");
    const std::string account = odbc::testing::UniqueName("gui");
    const std::string password = "pw" + odbc::testing::UniqueName("p");
    ASSERT_EQ(
        registry::WriteString(registry::Hive::LocalMachine, DesignerKey, AccountNameValue, account),
        registry::Status::Ok);
    ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine, DesignerKey, AccountPasswordValue,
                                    password),
              registry::Status::Ok);
    const std::string dsn = TestDb::Dsn(odbc::Dialect::SqlServer);
    auto canLogIn = [&] {
        try {
            odbc::Connection connection;
            connection.open(odbc::MakeConnectionString(dsn, account, password));
            connection.query("select * from sms_application").close();
            return true;
        } catch (const odbc::DbError&) {
            return false;
        }
    };
    Start();

    std::string engine = WaitWindow(EngineDialogCaption);
    Keys(engine, "alt+s");
    Screenshot(engine, "schemion_engine_dialog_sql_server");
    Keys(engine, "alt+o");
    std::string main = WaitWindow("Varuno Plexim Database Management");
    auto enterLogin = [&] {
        Type(main, dsn);
        Keys(main, "Tab");
        Type(main, TestDb::AdminUser());
        Keys(main, "Tab");
        Type(main, TestDb::AdminPassword());
    };
    enterLogin();
    Keys(main, "alt+i");
    Screenshot(main, "schemion_main_dialog_sql_server");
    Keys(main, "alt+c");
    // The progress display stands only while the statements run: catch it when it can be.
    std::string progress;
    WaitFor([&] { return !(progress = Window(GeneratingCaption)).empty(); }, 3s);
    if (!progress.empty()) {
        Screenshot(progress, "schemion_progress_dialog");
    }
    WaitMessage(msg::CreatedSuccessfully);
    AnswerMessage("schemion_created_message");

    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), Padded(dsn, 100));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue), Padded("SQL Server", 20));
    EXPECT_TRUE(canLogIn()) << "the account as the settings name it must log in";

    // The fields were cleared and the focus left in the password edit.
    Keys(main, "shift+Tab shift+Tab");
    enterLogin();
    Keys(main, "alt+r");
    EXPECT_NE(WaitMessage(msg::ConfirmRemove).find("VPX Schemion\terror\tokcancel\t"),
              std::string::npos);
    AnswerMessage("schemion_remove_confirm_message");
    WaitMessage(msg::RemovedSuccessfully);
    AnswerMessage("schemion_removed_message");

    EXPECT_EQ(Bytes(DesignerKey, UserDsnValue), Padded("", 100));
    EXPECT_EQ(Bytes(DesignerKey, DatabaseServerValue), Padded("", 20));
    EXPECT_FALSE(canLogIn());
    odbc::Connection admin;
    admin.open(TestDb::AdminConnectionString(odbc::Dialect::SqlServer));
    auto rows = admin.query(
        "SELECT COUNT(*) FROM information_schema.schemata WHERE "
        "LOWER(schema_name) = 'varunoplexim'",
        {}, odbc::Rewrite::AsWritten);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(0), 0);

    Screenshot(main, "schemion_main_dialog_after_remove");
    Keys(main, "Escape");
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(SchemionGui, CancellingTheEngineDialogEndsTheProgram) {
    Start();
    std::string engine = WaitWindow(EngineDialogCaption);
    Keys(engine, "Escape");
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_FALSE(fs::exists(messageLog()));
}

}  // namespace
}  // namespace vpx::setup
