// Saving a configuration file as a user who may not write everything in the server's folder.
#include "vpx/servercfg/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "vpx/files/testing/file_contents.h"
#include "vpx/registry/testing/as_user.h"
#include "vpx/registry/testing/temp_dir.h"

using namespace vpx::servercfg;
namespace fs = std::filesystem;
using vpx::registry::testing::kUnprivilegedId;

namespace {

// Creates the file with the given bytes and mode, owned by `owner` as both user and group; a
// failure is recorded but the case goes on.
void Put(const fs::path& file, const std::string& bytes, uid_t owner, mode_t mode) {
    EXPECT_TRUE(vpx::files::testing::PutFile(file, bytes, mode, owner, owner)) << file;
}

using vpx::files::testing::ReadWholeFile;

// One save scenario: how the folder is laid out beforehand, what WriteConfigFile must return, and
// what the file the name resolves to must hold afterwards.
struct SaveCase {
    const char* label;
    // Lays out cfg/Trace.cfg (and what it may point to) under the root folder.
    std::function<void(const fs::path& root)> prepare;
    WriteOutcome outcome;
    const char* contentAfter;  // of the file that the name leads to
    uid_t ownerAfter;
    mode_t modeAfter;
};

// The save runs as the unprivileged user, so files owned by kNobody are the saving user's own.
constexpr uid_t kNobody = kUnprivilegedId;
constexpr uid_t kRoot = 0;

}  // namespace

TEST(ConfigFileSave, FileModesOwnersAndLinksAreKept) {
    // From root/cfg this resolves to root/elsewhere/real.cfg.
    const fs::path linked = "../elsewhere/real.cfg";  // relative to the link's folder
    const std::vector<SaveCase> cases = {
        {"the user's own file",
         [](const fs::path& r) { Put(r / "cfg/Trace.cfg", "old", kNobody, 0640); },
         WriteOutcome::Written, "new", kNobody, 0640},
        {"the user's read-only file",
         [](const fs::path& r) { Put(r / "cfg/Trace.cfg", "old", kNobody, 0444); },
         WriteOutcome::OpenFailed, "old", kNobody, 0444},
        {"another user's file the user may only read",
         [](const fs::path& r) { Put(r / "cfg/Trace.cfg", "old", kRoot, 0644); },
         WriteOutcome::OpenFailed, "old", kRoot, 0644},
        {"another user's file the user may write",
         [](const fs::path& r) { Put(r / "cfg/Trace.cfg", "old", kRoot, 0666); },
         WriteOutcome::Written, "new", kRoot, 0666},
        {"a link to a file the user may write",
         [&](const fs::path& r) {
             Put(r / "elsewhere/real.cfg", "old", kNobody, 0600);
             fs::create_symlink(linked, r / "cfg/Trace.cfg");
         },
         WriteOutcome::Written, "new", kNobody, 0600},
        {"a link to a file the user may not write",
         [&](const fs::path& r) {
             Put(r / "elsewhere/real.cfg", "old", kRoot, 0644);
             fs::create_symlink(linked, r / "cfg/Trace.cfg");
         },
         WriteOutcome::OpenFailed, "old", kRoot, 0644},
    };
    // Each case gets a fresh temporary root so no case sees another's files.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        vpx::registry::testing::TempDir temp("tunewell-save-");
        const fs::path root = temp.path();
        for (const char* folder : {"cfg", "elsewhere"}) {
            fs::create_directory(root / folder);
            // create_directory applies the process umask, so the mode is set explicitly.
            ASSERT_EQ(::chmod((root / folder).c_str(), 0777), 0);  // the user may add files
        }
        c.prepare(root);
        const fs::path file = root / "cfg/Trace.cfg";
        const bool wasLink = fs::is_symlink(file);
        // Root may write anything, so the save runs as an unprivileged user.
        const int outcome = vpx::registry::testing::RunUnprivileged(
            [&] { return static_cast<int>(WriteConfigFile(file, "new")); });
        EXPECT_EQ(outcome, static_cast<int>(c.outcome));
        // A link must stay a link; stat follows it, so the owner and mode checked below are those
        // of the target.
        EXPECT_EQ(fs::is_symlink(file), wasLink);
        EXPECT_EQ(ReadWholeFile(file), c.contentAfter);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // Root's 0666 file must still belong to root after a successful save, which a file newly
        // created by the unprivileged user could not.
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        // The mask keeps the permission bits, including set-id and sticky, and drops the file
        // type.
        EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
        // Only Trace.cfg, file or link, may remain in cfg.
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "cfg"), fs::directory_iterator()), 1)
            << "no temporary file is left behind";
    }
}
