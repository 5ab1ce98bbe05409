// A file rewritten where it stands (its folder takes no new file from the user) on a file system
// that has no room left, or that cannot reserve room: the old file stays whole, or the new one is
// written whole.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vpx/files/fault.h"
#include "vpx/files/file_replacement.h"
#include "vpx/files/testing/file_contents.h"
#include "vpx/registry/testing/as_user.h"
#include "vpx/registry/testing/temp_dir.h"

namespace vpx::files {
namespace {

namespace fs = std::filesystem;
using registry::testing::RunUnprivileged;
using testing::ReadWholeFile;

// A small file system of the test's own, mounted over a temporary folder in a mount namespace
// private to this test process, where the machine lets the test make one.
class SmallFileSystem {
  public:
    SmallFileSystem() {
        static const bool privateMounts =
            ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        // Root's folder, 0755: the unprivileged writer cannot add a file to it.
        mounted_ = privateMounts && ::mount("vpx-full", folder_.path().c_str(), "tmpfs", 0,
                                            "size=1m,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount2(folder_.path().c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const fs::path& path() const { return folder_.path(); }

    // Fills what room is left with a file of its own; false when it did not end full.
    bool Fill() const {
        std::FILE* filler = std::fopen((path() / "filler").c_str(), "wb");
        if (filler == nullptr) {
            return false;
        }
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        const bool full = errno == ENOSPC;
        std::fclose(filler);
        return full;
    }

  private:
    registry::testing::TempDir folder_{"vpx-full-disk-"};
    bool mounted_ = false;
};

// A folder that an unprivileged user may not add files to.
class ClosedFolder : public registry::testing::TempDir {
  public:
    ClosedFolder() : TempDir("vpx-closed-") { ::chmod(path().c_str(), 0755); }
};

// Root's file that the unprivileged user may write, in `folder`: rewritten where it stands.
fs::path PutInPlaceFile(const fs::path& folder, const std::string& bytes) {
    const fs::path file = folder / "alpha.sdg";
    EXPECT_TRUE(testing::PutFile(file, bytes, 0666)) << file;
    return file;
}

// The replacement as the unprivileged user, with `hook` armed in its process first. 0: written,
// 1: refused, 2: write failed; `message` gets the failure's text.
int ReplaceInPlace(const fs::path& file, const std::string& bytes,
                   const std::function<void()>& hook, std::string* message) {
    int said[2];
    if (::pipe(said) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const int outcome = RunUnprivileged([&] {
        ::close(said[0]);
        hook();
        try {
            ReplaceFile(file, bytes);
            return 0;
        } catch (const FileError& e) {
            const std::string text = e.what();
            if (::write(said[1], text.data(), text.size()) < 0) {
                return 3;
            }
            return e.kind() == FileError::Kind::Refused ? 1 : 2;
        }
    });
    ::close(said[1]);
    message->clear();
    char buffer[512];
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) {
        message->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(said[0]);
    return outcome;
}

std::string Pattern(std::size_t size, char first) {
    std::string bytes(size, first);
    for (std::size_t i = 0; i < size; i += 997) {
        bytes[i] = static_cast<char>(first + 1 + static_cast<char>(i % 7));
    }
    return bytes;
}

TEST(FullDisk, ARewriteInPlaceKeepsTheOldFileWholeWhenTheNewBytesDoNotFit) {
    struct Case {
        const char* label;
        std::size_t newSize;
        bool fits;  // a full file system still holds it: no more room than the old file's
    };
    const std::string old = Pattern(100000, 'a');  // larger than one write of the copy
    const Case cases[] = {
        {"a larger document", 150000, false},
        {"a document larger within the old one's last block", 100100, true},
        {"a document of the same size", 100000, true},
        {"a smaller document", 40000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = Pattern(c.newSize, 'n');
        SmallFileSystem disk;
        std::function<void()> hook = [] {};
        ClosedFolder closed;
        fs::path folder = closed.path();
        if (disk.mounted()) {
            folder = disk.path();
        } else if (c.fits) {
            continue;  // only a real file system tells what still fits
        } else {
            // No file system of the test's own here: every write fails as on a full disk.
            hook = [] { fault::FailEvery({"fallocate", "pwrite", "ftruncate"}, ENOSPC); };
        }
        const fs::path file = PutInPlaceFile(folder, old);
        if (disk.mounted()) {
            ASSERT_TRUE(disk.Fill()) << "the file system is full";
        }
        std::string message;
        const int outcome = ReplaceInPlace(file, bytes, hook, &message);
        if (c.fits) {
            EXPECT_EQ(outcome, 0) << message;
            EXPECT_TRUE(ReadWholeFile(file) == bytes) << "written whole";
            continue;
        }
        EXPECT_EQ(outcome, 2) << message;
        const std::string now = ReadWholeFile(file);
        EXPECT_EQ(now.size(), old.size()) << "not cut";
        EXPECT_TRUE(now == old) << "the old document is whole";
        EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
        EXPECT_NE(message.find("nothing was changed"), std::string::npos) << message;
    }
}

// Where the old contents cannot be kept safe while they are overwritten, the rewrite is refused
// before anything is written.
TEST(FullDisk, ARewriteInPlaceThatCannotKeepTheOldContentsSafeIsRefused) {
    struct Case {
        const char* label;
        mode_t mode;
        std::function<void()> hook;
        std::string why;
    };
    const Case cases[] = {
        {"a file system that cannot reserve room", 0666,
         [] { fault::FailEvery({"fallocate"}, EOPNOTSUPP); },
         "its file system cannot reserve room for the new contents, so they cannot be written "
         "over the old ones safely"},
        {"a file the user may write but not read", 0222, [] {},
         "its old contents cannot be read to keep them while it is rewritten where it stands: " +
             std::string(std::strerror(EACCES))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClosedFolder folder;
        const std::string old = Pattern(30000, 'a');
        const fs::path file = PutInPlaceFile(folder.path(), old);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        std::string message;
        EXPECT_EQ(ReplaceInPlace(file, Pattern(50000, 'n'), c.hook, &message), 1)
            << "refused: " << message;
        EXPECT_TRUE(ReadWholeFile(file) == old) << "the old document is whole";
        EXPECT_EQ(message,
                  "Cannot write \"" + file.string() + "\": " + c.why + "; nothing was changed.");
    }
}

}  // namespace
}  // namespace vpx::files
