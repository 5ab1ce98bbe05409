// A write killed with SIGKILL at any point leaves the old file or the new one, whole, and the next
// write removes what the killed one left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vpx/files/file_replacement.h"
#include "vpx/files/testing/file_contents.h"
#include "vpx/files/testing/killed_writer.h"
#include "vpx/registry/testing/temp_dir.h"

namespace vpx::files {
namespace {

namespace fs = std::filesystem;
using testing::ChildEnd;

using testing::ReadWholeFile;

std::size_t EntryCount(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class KilledWrite : public ::testing::Test {
  protected:
    void SetUp() override { std::ofstream(file_, std::ios::binary) << old_; }

    // The file is one of the two, whole; the next write leaves the file alone in its folder.
    void ExpectOldOrNewThenCleanedUp() {
        const std::string now = ReadWholeFile(file_);
        EXPECT_TRUE(now == old_ || now == new_) << now.size() << " bytes";
        ReplaceFile(file_, old_);
        EXPECT_EQ(EntryCount(folder_.path()), 1u) << "the next write removed the leftovers";
    }

    registry::testing::TempDir folder_{"vpx-killed-write-"};
    fs::path file_ = folder_.path() / "alpha.sdg";
    std::string old_ = std::string(300000, 'o');
    std::string new_ = std::string(200000, 'n') + std::string(200000, 'N');
};

TEST_F(KilledWrite, AtEachCallOfTheWrite) {
    int kills = 0;
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        const ChildEnd end = testing::KillWriterAt(nth, [&] { ReplaceFile(file_, new_); });
        ASSERT_NE(end, ChildEnd::Failed);
        if (end == ChildEnd::Finished) {
            EXPECT_EQ(ReadWholeFile(file_), new_);
            break;
        }
        ++kills;
        ExpectOldOrNewThenCleanedUp();
    }
    EXPECT_GT(kills, 5);
}

TEST_F(KilledWrite, AtTimesAcrossTheWrite) {
    for (int micros = 0; micros <= 3000; micros += 150) {
        SCOPED_TRACE(std::to_string(micros) + " microseconds");
        const ChildEnd end = testing::KillWriterAfter(std::chrono::microseconds(micros),
                                                      [&] { ReplaceFile(file_, new_); });
        ASSERT_NE(end, ChildEnd::Failed);
        ExpectOldOrNewThenCleanedUp();
    }
}

}  // namespace
}  // namespace vpx::files
