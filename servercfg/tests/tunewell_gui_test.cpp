// Drives the real tunewell program under the X display in DISPLAY, as a person would: keys to
// switch pages and type, Return for OK, Escape for Cancel. Screenshots go to the build's
// artifacts folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "vpx/registry/testing/temp_dir.h"
#include "vpx/servercfg/config_file.h"
#include "vpx/ui/testing/x_driver.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vpx::ui::testing::Keys;
using vpx::ui::testing::ReadFile;
using vpx::ui::testing::Type;
using vpx::ui::testing::WaitFor;

namespace {

const std::string kAppMan =
    "SESSIONTIMEOUT = 600\r\nMAXSESSIONS = 20\r\nRELOAD = true\r\nRELOADPERIOD = 60\r\n"
    "EMULATOR = false\r\nSESSIONTERMINATIONMESSAGE = true\r\nSMSPUSH = true\r\n"
    "PUSHPOLLINTERVAL = 4\r\nPUSHEXPIRYTIME = 12\r\nSTOREPUSHEDMESSAGES = false\r\n"
    "PULLFACTOR = 6\r\n";
const std::string kGsm = "SERIALPORT = /dev/ttyS1\r\nBAUDRATE = 19200\r\nSMSCADDRESS = 447000\r\n";
const std::string kTrace = "TRACING = true\r\n";

class TunewellGui : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests need an X display";
        fs::create_directories(root_ / "bin");
        fs::create_directories(cfg());
    }

    void TearDown() override { program_.reset(); }

    fs::path cfg() const { return root_ / "working" / "cfg"; }
    fs::path messageLog() const { return root_ / "messages.log"; }

    void Put(const char* file, const std::string& bytes) {
        std::ofstream(cfg() / file, std::ios::binary) << bytes;
    }

    // Starts tunewell with its current folder in the fixture's bin, beside working/.
    void Start() {
        program_ = std::make_unique<vpx::ui::testing::Program>(vpx::ui::testing::Launch{
            .program = TUNEWELL_PROGRAM,
            .env = {{vpx::ui::testing::MessageLogVariable, messageLog().string()}},
            .workingDir = root_ / "bin"});
        ASSERT_TRUE(WaitFor([&] { return Windows().size() == 1; }, 10s)) << "no Tunewell window";
        sheet_ = Windows().front();
    }

    // The program's visible windows named "Tunewell": the sheet, and a message box over it.
    std::vector<std::string> Windows() const {
        return vpx::ui::testing::Windows(program_->pid(), "^Tunewell$");
    }

    void Screenshot(const std::string& window, const std::string& name) {
        const fs::path png = vpx::ui::testing::Screenshot(name, window);
        EXPECT_TRUE(fs::exists(png)) << png;
    }

    // Waits until the program's one window is another than `gone` (a message box once the sheet
    // has closed, or the sheet once a message box has) and returns it; "" when none came.
    std::string OnlyWindowBut(const std::string& gone) const {
        std::string next;
        WaitFor([&] {
            const auto windows = Windows();
            next = windows.size() == 1 && windows.front() != gone ? windows.front() : "";
            return !next.empty();
        });
        return next;
    }

    // Waits for the program to end and returns its exit status.
    int WaitForExit() {
        const std::optional<int> status = program_->WaitForExit(10s);
        EXPECT_TRUE(status.has_value()) << "tunewell did not end";
        return status.value_or(-1);
    }

    vpx::registry::testing::TempDir temp_{"tunewell-gui-"};
    const fs::path root_ = temp_.path();
    std::unique_ptr<vpx::ui::testing::Program> program_;
    std::string sheet_;
};

}  // namespace

TEST_F(TunewellGui, OkWritesTheSettingChangedOnAPageAndEveryPageIsShown) {
    Put("Appman.cfg", kAppMan);
    Put("GsmService.cfg", kGsm);
    Put("Trace.cfg", kTrace);
    Start();
    Screenshot(sheet_, "tunewell-application-manager");

    Keys(sheet_, "ctrl+Next");  // GSM Modem; its SMSC address edit takes the focus, selected
    Type(sheet_, "+44791a+1");  // letters and a second "+" are not taken
    Screenshot(sheet_, "tunewell-gsm-modem");
    Keys(sheet_, "ctrl+Next");
    Screenshot(sheet_, "tunewell-tracing");
    Keys(sheet_, "ctrl+Next");
    Screenshot(sheet_, "tunewell-sms-push");
    Keys(sheet_, "ctrl+Prior ctrl+Prior");  // back to the SMSC address, where Return is OK
    Keys(sheet_, "Return");

    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(cfg() / "GsmService.cfg"),
              "SERIALPORT = /dev/ttyS1\r\nBAUDRATE = 19200\r\nSMSCADDRESS = +447911\r\n");
    EXPECT_EQ(ReadFile(cfg() / "Appman.cfg"), kAppMan);
    EXPECT_EQ(ReadFile(cfg() / "Trace.cfg"), kTrace);
    EXPECT_FALSE(fs::exists(messageLog())) << ReadFile(messageLog());
}

TEST_F(TunewellGui, ASerialPortNameThatIsNotUtf8IsShownAndWrittenBackByteForByte) {
    const std::string gsm =
        "SERIALPORT = /dev/tty\xdcSB0\r\nBAUDRATE = 19200\r\nSMSCADDRESS = 447000\r\n";
    Put("GsmService.cfg", gsm);
    Start();
    Keys(sheet_, "ctrl+Next");  // GSM Modem
    Screenshot(sheet_, "tunewell-serial-port-not-utf8");
    Keys(sheet_, "Return");

    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(cfg() / "GsmService.cfg"), gsm);
}

TEST_F(TunewellGui, CancelLeavesDamagedAndMissingFilesUntouched) {
    const std::string lineFeedsOnly = "SESSIONTIMEOUT = 5\nMAXSESSIONS = 6\n";
    Put("Appman.cfg", lineFeedsOnly);
    Put("GsmService.cfg", kGsm);
    Start();
    Type(sheet_, "42");                   // the session timeout, selected when the sheet opens
    Keys(sheet_, "ctrl+Next ctrl+Next");  // VPX Tracing; its switch takes the focus
    Keys(sheet_, "space");                // tracing on
    Screenshot(sheet_, "tunewell-before-cancel");
    Keys(sheet_, "Escape");

    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(cfg() / "Appman.cfg"), lineFeedsOnly);
    EXPECT_EQ(ReadFile(cfg() / "GsmService.cfg"), kGsm);
    EXPECT_FALSE(fs::exists(cfg() / "Trace.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(cfg()), fs::directory_iterator()), 2);
}

TEST_F(TunewellGui, APollIntervalAbove90000KeepsTheUserOnTheSmsPushPage) {
    Put("Appman.cfg", kAppMan);
    Start();
    Keys(sheet_, "ctrl+Prior");  // SMS Push, the last page
    Keys(sheet_, "Tab");         // from the push switch to the poll interval
    Type(sheet_, "90001");
    Keys(sheet_, "ctrl+Prior");  // leaving the page is refused

    ASSERT_TRUE(WaitFor([&] { return Windows().size() == 2; })) << "no message box";
    EXPECT_EQ(ReadFile(messageLog()),
              "Tunewell\twarning\tok\tPlease enter an integer between 0 and 90000.\n");
    Screenshot("root", "tunewell-poll-interval-refused");
    std::string box;
    for (const std::string& w : Windows()) {
        if (w != sheet_) {
            box = w;
        }
    }
    Keys(box, "Return");
    ASSERT_TRUE(WaitFor([&] { return Windows().size() == 1; }));

    // Still on the page, the poll interval selected: put it right and press OK there.
    Type(sheet_, "90000");
    Screenshot(sheet_, "tunewell-poll-interval-corrected");
    Keys(sheet_, "Return");
    EXPECT_EQ(WaitForExit(), 0);
    const std::string appMan = ReadFile(cfg() / "Appman.cfg");
    EXPECT_NE(appMan.find("\r\nPUSHPOLLINTERVAL = 90000\r\n"), std::string::npos) << appMan;
    // Missing files left their pages empty; the writers give an empty port and rate their own
    // defaults.
    EXPECT_EQ(ReadFile(cfg() / "GsmService.cfg"),
              "SERIALPORT = com1\r\nBAUDRATE = 9600\r\nSMSCADDRESS\r\n");
    EXPECT_EQ(ReadFile(cfg() / "Trace.cfg"), "TRACING = false\r\n");
}

TEST_F(TunewellGui, PastedLettersAreRefusedByTheSmscAddressEdit) {
    Put("GsmService.cfg", kGsm);
    Start();
    Keys(sheet_, "ctrl+Next");       // GSM Modem, the SMSC address selected
    Keys(sheet_, "Tab Tab ctrl+c");  // copy the serial port's text
    Keys(sheet_, "shift+Tab shift+Tab ctrl+v");
    Screenshot(sheet_, "tunewell-paste-refused");
    Keys(sheet_, "Return");

    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(cfg() / "GsmService.cfg"), kGsm);
}

TEST_F(TunewellGui, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
    Put("GsmService.cfg", kGsm);
    fs::create_directory(cfg() / "Trace.cfg");  // nothing can replace a folder
    Start();
    Keys(sheet_, "Return");

    // The sheet has closed; the message box is the program's one window.
    const std::string box = OnlyWindowBut(sheet_);
    ASSERT_FALSE(box.empty()) << "no message box";
    // The message names the folder, found from the program's folder ("../working/cfg"), and
    // why the file was not written.
    EXPECT_EQ(ReadFile(messageLog()),
              "Tunewell\tnone\tok\tThe File Trace.cfg could not be opened. Please rectify the "
              "problem.\\n\\nFolder: " +
                  cfg().string() +
                  "/\\nCannot write \"../working/cfg/Trace.cfg\": it is a folder, not a regular "
                  "file; nothing was changed.\n");
    Screenshot("root", "tunewell-write-failed");
    Keys(box, "Return");
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_EQ(ReadFile(cfg() / "GsmService.cfg"), kGsm);
    // Appman.cfg was missing: its page was empty, the push page took its defaults.
    EXPECT_EQ(ReadFile(cfg() / "Appman.cfg"),
              "SESSIONTIMEOUT\r\nMAXSESSIONS\r\nRELOAD = false\r\nRELOADPERIOD\r\n"
              "EMULATOR = false\r\nSESSIONTERMINATIONMESSAGE = false\r\nSMSPUSH = false\r\n"
              "PUSHPOLLINTERVAL = 2\r\nPUSHEXPIRYTIME = 8\r\nSTOREPUSHEDMESSAGES = false\r\n"
              "PULLFACTOR = 5\r\n");
    EXPECT_TRUE(fs::is_directory(cfg() / "Trace.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(cfg()), fs::directory_iterator()), 3);
}

TEST_F(TunewellGui, AFileTooLargeToBeAConfigurationFileIsNamedAndLeftAsItIs) {
    const std::string huge =
        "SESSIONTIMEOUT = " + std::string(vpx::servercfg::kMaxConfigFileBytes + 1 - 17, '9');
    Put("Appman.cfg", huge);
    Put("GsmService.cfg", kGsm);
    Start();  // the message comes before the sheet
    const std::string box = sheet_;
    EXPECT_EQ(ReadFile(messageLog()),
              "Tunewell\tnone\tok\tThe File Appman.cfg is too large to be a configuration file "
              "(more than 4 MB). It is left as it is. Please rectify the problem.\\n\\nFolder: " +
                  cfg().string() + "/\n");
    Screenshot("root", "tunewell-file-too-large");
    Keys(box, "Return");
    sheet_ = OnlyWindowBut(box);
    ASSERT_FALSE(sheet_.empty()) << "no sheet after the message";

    // The page of Appman.cfg is shown greyed: it takes no changes; the other pages do.
    Screenshot(sheet_, "tunewell-file-too-large-page");
    // The greyed page takes no focus, so the tabs take it and keep it on their way.
    Keys(sheet_, "Tab ctrl+Next ctrl+Next");  // VPX Tracing
    Keys(sheet_, "Tab space");                // its switch, on
    Screenshot(sheet_, "tunewell-file-too-large-tracing");
    Keys(sheet_, "Return");

    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_TRUE(ReadFile(cfg() / "Appman.cfg") == huge) << "Appman.cfg was changed";
    EXPECT_EQ(ReadFile(cfg() / "GsmService.cfg"), kGsm);
    EXPECT_EQ(ReadFile(cfg() / "Trace.cfg"), "TRACING = true\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(cfg()), fs::directory_iterator()), 3);
}
