// OK of the property sheet killed with SIGKILL at any point of writing the three files: each file
// is its old or its new self, whole, and the next save removes what the killed one left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "vpx/files/testing/file_contents.h"
#include "vpx/files/testing/killed_writer.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/servercfg/server_config.h"
#include "vpx/ui/message.h"

using namespace vpx::servercfg;
namespace fs = std::filesystem;
using vpx::files::testing::ChildEnd;

namespace {

class KilledSave : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* file : kFiles) {
            // Each old text names its own file, so a file left holding another file's old bytes
            // would fail the check.
            std::ofstream(folder_ / file, std::ios::binary) << "old " << file << "\r\n";
        }
        ServerConfig written(folder_);
        written.pages().trace.tracing = true;
        // The order is SMSC address, baud rate, port, as the GSM readback in the ServerConfig
        // tests shows.
        written.pages().gsm = {"447700900123", "19200", "com2"};
        written.pages().appMan.sessionTimeout = "600";
        // A child forked for a kill saves a copy of newConfig_, so every run writes the same pages
        // and new_ stays valid for all of them.
        newConfig_ = written;
    }

    std::string Get(const char* file) { return vpx::files::testing::ReadWholeFile(folder_ / file); }

    // Each file old or new; the next save leaves the three files alone in the folder.
    void ExpectOldOrNewThenCleanedUp(const std::string& label) {
        for (const char* file : kFiles) {
            const std::string now = Get(file);
            EXPECT_TRUE(now == "old " + std::string(file) + "\r\n" || now == new_[file])
                << label << ": " << file << " holds \"" << now << "\"";
        }
        vpx::ui::ScriptedMessages messages;
        ASSERT_TRUE(ServerConfig(newConfig_).SaveAllConfig());
        // A temporary that a killed child left behind would raise this count. The parent's own
        // full save must remove it, leaving the three files alone.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3)
            << label;
        // Puts the old bytes back, so the next kill again starts from old files rather than from
        // new ones.
        SetUp();
    }

    static constexpr const char* kFiles[] = {kAppManFile, kGsmFile, kTraceFile};
    vpx::registry::testing::TempDir temp_{"tunewell-killed-"};
    fs::path folder_ = temp_.path();
    ServerConfig newConfig_{folder_};
    // Empty until the uninterrupted save fills it; it holds the bytes that a finished save writes
    // to each file.
    std::map<std::string, std::string> new_;
};

TEST_F(KilledSave, AtEachCallAndAtTimesAcrossTheSave) {
    const auto save = [&] {
        vpx::ui::ScriptedMessages messages;
        ServerConfig config(newConfig_);
        if (!config.SaveAllConfig()) {
            // A save that returns false throws, so a failed save cannot pass for one that
            // finished.
            throw std::runtime_error("not saved");
        }
    };
    // The 1000th call lies beyond the save's last one, since the child must finish. Its files then
    // hold the new bytes that every later check accepts.
    ASSERT_EQ(vpx::files::testing::KillWriterAt(1000, save), ChildEnd::Finished);
    for (const char* file : kFiles) {
        new_[file] = Get(file);
    }
    // Brings the old files back after the finished save has written the new ones.
    SetUp();
    int kills = 0;
    // Each run kills the child at the next call, one later than the last. When the child finishes
    // before reaching call nth, every call has been cut once.
    for (long nth = 1;; ++nth) {
        const ChildEnd end = vpx::files::testing::KillWriterAt(nth, save);
        ASSERT_NE(end, ChildEnd::Failed) << "call " << nth;
        if (end == ChildEnd::Finished) {
            break;
        }
        ++kills;
        ExpectOldOrNewThenCleanedUp("call " + std::to_string(nth));
    }
    EXPECT_GT(kills, 20) << "every file's calls, one after the other";
    // Sixteen kills at 0, 100, up to 1500 microseconds after the start catch the save at points
    // between calls as well.
    for (int micros = 0; micros <= 1500; micros += 100) {
        ASSERT_NE(vpx::files::testing::KillWriterAfter(std::chrono::microseconds(micros), save),
                  ChildEnd::Failed);
        ExpectOldOrNewThenCleanedUp(std::to_string(micros) + " microseconds");
    }
}

}  // namespace
