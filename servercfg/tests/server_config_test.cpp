/*
 * Checks how ServerConfig reads and writes Appman.cfg, GsmService.cfg and Trace.cfg in one folder.
 * It compares exact bytes and the messages captured by ScriptedMessages: their texts and, where
 * checked, the caption and count shown. The tests cover files that are missing, unreadable, too
 * large or not regular, which are refused and left alone. They also cover failed writes injected
 * through the fault hook, the permissions kept by a replacement, and the temporaries, which must
 * never be left in the folder. ReadConfigFile's byte limit is tested on its own.
 */
#include "vpx/servercfg/server_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>
#include <sstream>

#include "vpx/files/fault.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/servercfg/config_file.h"
#include "vpx/ui/message.h"

using namespace vpx::servercfg;
namespace fs = std::filesystem;

namespace {

class ServerConfigFiles : public testing::Test {
  protected:
    void SetUp() override { fs::create_directories(folder_); }

    void Put(const char* file, const std::string& bytes) {
        std::ofstream(folder_ / file, std::ios::binary) << bytes;
    }
    std::string Get(const char* file) {
        // A file that cannot be opened reads as "" here, since the failed stream gives no bytes.
        std::ifstream in(folder_ / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every entry of the folder, to see that no temporary file is left behind.
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) {
            names.push_back(e.path().filename().string());
        }
        // Sorted, so comparisons do not depend on the order the directory lists its entries in.
        std::sort(names.begin(), names.end());
        return names;
    }

    vpx::registry::testing::TempDir temp_{"tunewell-"};
    const fs::path root_ = temp_.path();
    // Lies at working/cfg below the root, so a program whose current folder is root/bin reaches it
    // as "../working/cfg/".
    const fs::path folder_ = root_ / "working" / "cfg";
};

}  // namespace

// What OK writes for pages whose files could not be read: empty texts and switches off, the
// push page's defaults, and for the modem the writers' own defaults of an empty port and rate.
const std::string kAppManOfEmptyPages =
    "SESSIONTIMEOUT\r\nMAXSESSIONS\r\nRELOAD = false\r\nRELOADPERIOD\r\nEMULATOR = false\r\n"
    "SESSIONTERMINATIONMESSAGE = false\r\nSMSPUSH = false\r\nPUSHPOLLINTERVAL = 2\r\n"
    "PUSHEXPIRYTIME = 8\r\nSTOREPUSHEDMESSAGES = false\r\nPULLFACTOR = 5\r\n";
// An empty value is written as the bare key with no " = ", as SMSCADDRESS is here.
const std::string kGsmOfEmptyPage = "SERIALPORT = com1\r\nBAUDRATE = 9600\r\nSMSCADDRESS\r\n";

// Each case makes all three paths unreadable in one way. The pipe has no writer, so a reader that
// opened it and waited for data would hang the test.
TEST_F(ServerConfigFiles, FilesThatCannotBeOpenedLeaveTheirPagesEmptyAndThePushPageDefaulted) {
    const struct {
        const char* label;
        std::function<void(const fs::path& file)> make;
    } cases[] = {
        {"missing", [](const fs::path&) {}},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the folder, so what one case made does not stand in the next case's way.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const char* file : {kAppManFile, kGsmFile, kTraceFile}) {
            c.make(folder_ / file);
        }
        vpx::ui::ScriptedMessages messages;
        ServerConfig config(folder_);
        config.LoadAllConfig();
        EXPECT_EQ(config.pages().appMan, AppManSettings{});
        EXPECT_EQ(config.pages().gsm, GsmSettings{});
        EXPECT_EQ(config.pages().trace, TraceSettings{});
        // The push page takes Defaults() (poll 2, expiry 8, pull factor 5, as the written file
        // shows), not a zeroed SmsPushSettings.
        EXPECT_EQ(config.pages().smsPush, SmsPushSettings::Defaults());
        EXPECT_TRUE(messages.shown().empty()) << "reading goes on silently";
    }
}

TEST_F(ServerConfigFiles, OkAfterMissingFilesWritesWhatTheEmptyPagesHold) {
    vpx::ui::ScriptedMessages messages;
    ServerConfig config(folder_);
    config.LoadAllConfig();
    ASSERT_TRUE(config.SaveAllConfig());
    EXPECT_EQ(Get(kAppManFile), kAppManOfEmptyPages);
    EXPECT_EQ(Get(kGsmFile), kGsmOfEmptyPage);
    EXPECT_EQ(Get(kTraceFile), "TRACING = false\r\n");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ServerConfigFiles, ReadsTheFolderGivenRelativeToTheCurrentFolder) {
    Put(kTraceFile, "TRACING = true\r\n");
    // The length of 58 takes in the NUL and "junk" (19 + 17 + 17 + 1 + 4 bytes). The page read
    // back shows that the bytes after the NUL leave no trace.
    Put(kGsmFile,
        std::string("SERIALPORT = com2\r\nBAUDRATE = 4800\r\nSMSCADDRESS = 1\r\n\0junk", 58));
    fs::create_directories(root_ / "bin");
    const fs::path before = fs::current_path();
    fs::current_path(root_ / "bin");
    // With no folder given, the configuration uses "../working/cfg/" against the current folder,
    // which from root/bin is folder_.
    ServerConfig config;
    config.LoadAllConfig();
    // The current folder is restored at once; folder() still reports the relative form it was
    // given.
    fs::current_path(before);
    EXPECT_EQ(config.folder(), fs::path("../working/cfg/"));
    EXPECT_TRUE(config.pages().trace.tracing);
    EXPECT_EQ(config.pages().gsm, (GsmSettings{"1", "4800", "com2"}));
}

TEST_F(ServerConfigFiles, SaveAllWritesTheGoldenBytesOfAllThreeFiles) {
    vpx::ui::ScriptedMessages messages;
    ServerConfig config(folder_);
    ConfigPages& p = config.pages();
    // In order: SESSIONTIMEOUT "600", MAXSESSIONS empty, RELOAD on, RELOADPERIOD "30", EMULATOR
    // off, SESSIONTERMINATIONMESSAGE on, as the expected bytes below spell out.
    p.appMan = {"600", "", true, "30", false, true};
    p.smsPush = {true, false, 10, 48, 3};
    // The port's inner blank is dropped on writing ("/dev/ttyS1"). For that reason the readback at
    // the end compares against the written port, not against p.gsm.
    p.gsm = {"+447911000000", "19200", "/dev/tty S1"};
    p.trace.tracing = true;
    ASSERT_TRUE(config.SaveAllConfig());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(Get(kAppManFile),
              "SESSIONTIMEOUT = 600\r\nMAXSESSIONS\r\nRELOAD = true\r\nRELOADPERIOD = 30\r\n"
              "EMULATOR = false\r\nSESSIONTERMINATIONMESSAGE = true\r\nSMSPUSH = true\r\n"
              "PUSHPOLLINTERVAL = 10\r\nPUSHEXPIRYTIME = 48\r\nSTOREPUSHEDMESSAGES = false\r\n"
              "PULLFACTOR = 3\r\n");
    EXPECT_EQ(Get(kGsmFile),
              "SERIALPORT = /dev/ttyS1\r\nBAUDRATE = 19200\r\nSMSCADDRESS = +447911000000\r\n");
    EXPECT_EQ(Get(kTraceFile), "TRACING = true\r\n");
    // Only the three files remain, so the temporaries used to write them were removed.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Appman.cfg", "GsmService.cfg", "Trace.cfg"}));

    ServerConfig again(folder_);
    again.LoadAllConfig();
    EXPECT_EQ(again.pages().appMan, p.appMan);
    EXPECT_EQ(again.pages().smsPush, p.smsPush);
    EXPECT_EQ(again.pages().gsm, (GsmSettings{"+447911000000", "19200", "/dev/ttyS1"}));
}

TEST_F(ServerConfigFiles, ReplacingAFileKeepsItsPermissions) {
    Put(kTraceFile, "TRACING = true\r\n");
    ASSERT_EQ(::chmod((folder_ / kTraceFile).c_str(), 0640), 0);
    ServerConfig config(folder_);
    ASSERT_TRUE(config.SaveTraceConfig({false}));
    EXPECT_EQ(Get(kTraceFile), "TRACING = false\r\n");
    // Masking keeps only the permission bits; 0640 must survive, so a replacement takes on the old
    // file's mode.
    EXPECT_EQ(fs::status(folder_ / kTraceFile).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The folder does not exist, so each of the three files gets its own message, in the order AppMan,
// GSM, Trace.
TEST_F(ServerConfigFiles, AMissingFolderIsReportedForEachFileAndNothingIsWritten) {
    vpx::ui::ScriptedMessages messages;
    ServerConfig config(root_ / "nowhere");
    EXPECT_FALSE(config.SaveAllConfig());
    // The folder where the files were looked for is named, absolute, below the message, and
    // then why the file could not be written.
    const std::string nowhere = (root_ / "nowhere").string();
    const auto why = [&](const std::string& file) {
        return "\n\nFolder: " + nowhere + "\nCannot write \"" + nowhere + "/" + file +
               "\": no file can be created in \"" + nowhere +
               "\": No such file or directory; nothing was changed.";
    };
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{
                  "The File AppMan.cfg could not be opened. Please rectify the problem." +
                      why("Appman.cfg"),
                  "The File GsmService.cfg could not be opened. Please rectify the problem." +
                      why("GsmService.cfg"),
                  "The File Trace.cfg could not be opened. Please rectify the problem." +
                      why("Trace.cfg")}));
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].caption, "Tunewell");
    // Saving never creates the missing folder.
    EXPECT_FALSE(fs::exists(root_ / "nowhere"));
}

TEST_F(ServerConfigFiles, AFailedWriteIsReportedLeavesNoTemporaryFileAndTheNextFileIsWritten) {
    Put(kGsmFile, "SERIALPORT = com2\r\n");
    Put(kTraceFile, "TRACING = false\r\n");
    vpx::ui::ScriptedMessages messages;
    ServerConfig config(folder_);
    config.pages().trace.tracing = true;
    vpx::files::fault::Scope hook;
    // The second rename falls on GsmService.cfg, so Appman.cfg's replacement has already gone
    // through. The injected failure reports as "Input/output error".
    vpx::files::fault::FailAt(2, "rename");  // GsmService.cfg's temporary cannot replace it
    EXPECT_FALSE(config.SaveAllConfig());
    // Only one message: Appman.cfg was written silently before the failure.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{
                  "The File GsmService.cfg could not be written. Please rectify the problem.\n\n"
                  "Folder: " +
                  folder_.string() + "\nCannot write \"" + (folder_ / kGsmFile).string() +
                  "\": putting the new contents in place failed: Input/output error."}));
    // The failed file keeps its old bytes, while Trace.cfg, written after it, holds the new
    // setting.
    EXPECT_EQ(Get(kGsmFile), "SERIALPORT = com2\r\n");
    EXPECT_EQ(Get(kTraceFile), "TRACING = true\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Appman.cfg", "GsmService.cfg", "Trace.cfg"}));
}


TEST(ConfigFileRead, NothingBeyondTheLimitIsRead) {
    vpx::registry::testing::TempDir temp("tunewell-read-");
    const fs::path file = temp.path() / "Trace.cfg";
    std::ofstream(file, std::ios::binary) << "TRACING = true\r\n";  // 16 bytes
    // The file is exactly 16 bytes, so a limit of 16 reads it whole, while 15 refuses it and
    // returns no bytes at all.
    const ConfigFileBytes atLimit = ReadConfigFile(file, 16);
    EXPECT_EQ(atLimit.outcome, ReadOutcome::Read);
    EXPECT_EQ(atLimit.bytes, "TRACING = true\r\n");
    const ConfigFileBytes overLimit = ReadConfigFile(file, 15);
    EXPECT_EQ(overLimit.outcome, ReadOutcome::TooLarge);
    EXPECT_EQ(overLimit.bytes, "");

    // A file may hold more than its size said when it was measured (this one says 0).
    const fs::path growing = "/proc/self/status";
    // The status file gives a size of 0 yet holds more than 16 bytes. The limit therefore applies
    // to the bytes actually read, not to the size measured first.
    EXPECT_EQ(ReadConfigFile(growing, 16).outcome, ReadOutcome::TooLarge);
    const ConfigFileBytes whole = ReadConfigFile(growing, 1 << 20);
    EXPECT_EQ(whole.outcome, ReadOutcome::Read);
    EXPECT_NE(whole.bytes.find("\nPid:"), std::string::npos) << whole.bytes;
}

// The prefix is 17 characters, so 17 + (kMaxConfigFileBytes + 1 - 17) nines give a file exactly
// one byte over the limit.
TEST_F(ServerConfigFiles, AFileLargerThanAnyConfigurationFileIsRefusedAndLeftAsItIs) {
    // One line just over the limit, as a runaway script might leave it.
    const std::string huge =
        "SESSIONTIMEOUT = " + std::string(kMaxConfigFileBytes + 1 - 17, '9');
    ASSERT_EQ(huge.size(), kMaxConfigFileBytes + 1);
    // The other files in forms that their writers put differently, to see them rewritten.
    const std::map<std::string, std::pair<std::string, std::string>> readAndWritten = {
        {kAppManFile,
         {"SESSIONTIMEOUT = 600\r\nMAXSESSIONS = 20\r\nRELOAD = FALSE\r\nRELOADPERIOD = 60\r\n"
          "EMULATOR = TRUE\r\nSESSIONTERMINATIONMESSAGE = true\r\nSMSPUSH = TRUE\r\n"
          "PUSHPOLLINTERVAL = 4\r\nPUSHEXPIRYTIME = 12\r\nSTOREPUSHEDMESSAGES = false\r\n"
          "PULLFACTOR = 6\r\n",
          "SESSIONTIMEOUT = 600\r\nMAXSESSIONS = 20\r\nRELOAD = false\r\nRELOADPERIOD = 60\r\n"
          "EMULATOR = true\r\nSESSIONTERMINATIONMESSAGE = true\r\nSMSPUSH = true\r\n"
          "PUSHPOLLINTERVAL = 4\r\nPUSHEXPIRYTIME = 12\r\nSTOREPUSHEDMESSAGES = false\r\n"
          "PULLFACTOR = 6\r\n"}},
        {kGsmFile,
         {"SERIALPORT = tty S1\r\nBAUDRATE = 4800\r\nSMSCADDRESS = 1\r\n",
          "SERIALPORT = ttyS1\r\nBAUDRATE = 4800\r\nSMSCADDRESS = 1\r\n"}},
        {kTraceFile, {"TRACING = TRUE\r\n", "TRACING = true\r\n"}},
    };
    // Each file in turn is the oversized one, while the other two hold their readable forms.
    for (const char* refused : {kAppManFile, kGsmFile, kTraceFile}) {
        SCOPED_TRACE(refused);
        for (const auto& [file, texts] : readAndWritten) {
            Put(file.c_str(), file == refused ? huge : texts.first);
        }
        vpx::ui::ScriptedMessages messages;
        ServerConfig config(folder_);
        config.LoadAllConfig();
        // Named once, though Appman.cfg has two readers.
        EXPECT_EQ(messages.texts(),
                  (std::vector<std::string>{
                      std::string("The File ") + refused +
                      " is too large to be a configuration file (more than 4 MB). It is left as "
                      "it is. Please rectify the problem.\n\nFolder: " +
                      folder_.string()}));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, "Tunewell");
        for (const char* file : {kAppManFile, kGsmFile, kTraceFile}) {
            EXPECT_EQ(config.Refused(file), file == std::string(refused)) << file;
        }
        // The refused file's pages are as for a file that cannot be opened.
        const bool appMan = refused == std::string(kAppManFile);
        // Only the refused file's pages stay empty. Trace reads "TRACING = TRUE" as on unless
        // Trace.cfg was the one refused.
        EXPECT_EQ(config.pages().appMan == AppManSettings{}, appMan);
        EXPECT_EQ(config.pages().smsPush == SmsPushSettings::Defaults(), appMan);
        EXPECT_EQ(config.pages().gsm == GsmSettings{}, refused == std::string(kGsmFile));
        EXPECT_EQ(config.pages().trace.tracing, refused != std::string(kTraceFile));

        // Skipping the refused file still counts as success, and no second message appears. The
        // refused bytes stay, while the others take their written forms.
        EXPECT_TRUE(config.SaveAllConfig());
        EXPECT_EQ(messages.shown().size(), 1u) << "leaving it alone is no failure";
        for (const auto& [file, texts] : readAndWritten) {
            EXPECT_EQ(Get(file.c_str()), file == refused ? huge : texts.second) << file;
        }
        EXPECT_EQ(Entries(),
                  (std::vector<std::string>{"Appman.cfg", "GsmService.cfg", "Trace.cfg"}));
    }
}

TEST_F(ServerConfigFiles, WhatIsNotARegularFileIsRefusedWithAMessageAndLeftAsItIs) {
    // A link to a character device (a file switched off), a link to a FIFO, a loop of links.
    fs::path device = folder_ / "null";
    // makedev(1, 3) is the null device, as the fallback line's comment says. Making it needs root,
    // so otherwise the link points at /dev/null itself.
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        device = "/dev/null";  // not root: the node cannot be made, nor the null device replaced
    }
    fs::create_symlink(device, folder_ / kAppManFile);
    ASSERT_EQ(::mkfifo((folder_ / "gsm.pipe").c_str(), 0600), 0);
    fs::create_symlink("gsm.pipe", folder_ / kGsmFile);
    fs::create_symlink("Trace.other", folder_ / kTraceFile);
    // Trace.cfg links to Trace.other, which links back, so following either never reaches a file.
    fs::create_symlink(kTraceFile, folder_ / "Trace.other");
    // The listing before the save is kept to show that nothing is added, removed or replaced.
    const std::vector<std::string> before = Entries();
    vpx::ui::ScriptedMessages messages;
    ServerConfig config(folder_);
    EXPECT_FALSE(config.SaveAllConfig());
    const std::string folder = "\n\nFolder: " + folder_.string() + "\nCannot write \"";
    // For a link, the message names the target and its kind. For the loop, there is no target to
    // name.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{
                  "The File AppMan.cfg could not be opened. Please rectify the problem." + folder +
                      (folder_ / kAppManFile).string() + "\" (a link to \"" + device.string() +
                      "\"): it is a character device, not a regular file; nothing was changed.",
                  "The File GsmService.cfg could not be opened. Please rectify the problem." +
                      folder + (folder_ / kGsmFile).string() + "\" (a link to \"" +
                      (folder_ / "gsm.pipe").string() +
                      "\"): it is a FIFO, not a regular file; nothing was changed.",
                  "The File Trace.cfg could not be opened. Please rectify the problem." + folder +
                      (folder_ / kTraceFile).string() +
                      "\": its symbolic links form a loop; nothing was changed."}));
    // Every target and link is still what it was, so refusing touched none of them.
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_TRUE(fs::is_fifo(folder_ / "gsm.pipe"));
    EXPECT_TRUE(fs::is_symlink(folder_ / kTraceFile));
    EXPECT_TRUE(fs::is_symlink(folder_ / "Trace.other"));
    EXPECT_EQ(Entries(), before);
}
