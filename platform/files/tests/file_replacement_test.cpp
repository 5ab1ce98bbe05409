// Replacing a file: what is kept of the old file, which targets are refused, and what a failure at
// each step leaves behind.
#include "vpx/files/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "vpx/files/fault.h"
#include "vpx/files/testing/file_contents.h"
#include "vpx/registry/testing/as_user.h"
#include "vpx/registry/testing/temp_dir.h"

namespace vpx::files {
namespace {

namespace fs = std::filesystem;
using registry::testing::kUnprivilegedId;
using registry::testing::RunUnprivileged;
using registry::testing::TempDir;

// Writes the file as root would set it up and records a non-fatal failure naming the file when its
// owner or mode could not be set, so a case goes on with whatever was written. Owner and group
// default to 0.
void Put(const fs::path& file, const std::string& bytes, mode_t mode = 0644, uid_t owner = 0,
         gid_t group = 0) {
    EXPECT_TRUE(testing::PutFile(file, bytes, mode, owner, group)) << file;
}

// A missing or unreadable file reads as an empty string, so a check against the expected contents
// fails instead of throwing.
std::string Get(const fs::path& file) {
    return testing::ReadWholeFile(file);
}

// Uses stat, not lstat, so a link reports its target. When stat fails, a failed expectation is
// recorded and a zero-filled struct is returned.
struct stat StatOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so that comparisons with expected name lists do not depend on the order the directory
    // happens to list its entries.
    std::sort(names.begin(), names.end());
    return names;
}

// The temporary files of this writer in a folder.
std::vector<fs::path> Temporaries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Matches the marker anywhere in the name, hidden or not. The result is unsorted, so
        // callers only compare it with an empty list or count it.
        if (entry.path().filename().string().find(".vpx-save-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A folder that an unprivileged user may add files to.
class Folder : public TempDir {
  public:
    // Mode 0777 lets the unprivileged user of RunUnprivileged create a temporary beside the
    // target. Tests that need a folder closed to that user set it back to 0755.
    Folder() : TempDir("vpx-files-") { ::chmod(path().c_str(), 0777); }
    fs::path operator/(const std::string& name) const { return path() / name; }
};

// The umask is process-wide, so each case restores the previous mask when its scope ends and later
// cases are unaffected.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

  private:
    mode_t old_;
};

TEST(FileReplacement, KeepsTheOldFilesModeAndGivesANewFileTheUmasksMode) {
    struct Case {
        const char* label;
        std::optional<mode_t> oldMode;  // none: no file yet
        mode_t umask;
        mode_t modeAfter;
    };
    // An existing file keeps its mode whatever the umask, so 0644 under umask 077 stays 0644. A
    // new file gets 0666 & ~umask: 022 gives 0644, 027 gives 0640 and 077 gives 0600.
    const Case cases[] = {
        {"0600", 0600, 022, 0600},         {"0640", 0640, 022, 0640},
        {"0644", 0644, 077, 0644},         {"0444 (root may write)", 0444, 022, 0444},
        {"new, umask 022", {}, 022, 0644}, {"new, umask 027", {}, 027, 0640},
        {"new, umask 077", {}, 077, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder folder;
        const fs::path file = folder / "alpha.sdg";
        if (c.oldMode) {
            Put(file, "old", *c.oldMode);
        }
        // Set after Put, whose chmod fixes the old file's mode anyway, so the mask only acts on
        // the replacement.
        ScopedUmask mask(c.umask);
        ReplaceFile(file, "new");
        EXPECT_EQ(Get(file), "new");
        EXPECT_EQ(StatOf(file).st_mode & 07777, c.modeAfter);
        // Only the target is left in the folder, with no temporary beside it.
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"alpha.sdg"});
    }
}

TEST(FileReplacement, NoTemporaryIsReadableByMoreUsersThanTheFile) {
    for (mode_t mode : {0600, 0640, 0644}) {
        SCOPED_TRACE(mode);
        Folder folder;
        const fs::path file = folder / "alpha.sdg";
        Put(file, "old", mode);
        fault::Scope hook;
        bool fired = true;
        // Looks at the temporaries just before each call of the write.
        for (long nth = 1; fired; ++nth) {
            std::vector<mode_t> seen;
            // Records the mode of every temporary that exists just before call nth.
            fault::BeforeCall(nth, [&] {
                for (const fs::path& temp : Temporaries(folder.path())) {
                    seen.push_back(StatOf(temp).st_mode & 07777);
                }
            });
            ReplaceFile(file, "new");
            fired = fault::Fired();
            for (mode_t tempMode : seen) {
                // The temporary may have no permission bit the file lacks. With a 0640 file, a
                // 0600 temporary passes, but a 0644 temporary fails because the 0004 bit survives
                // the mask.
                EXPECT_EQ(tempMode & ~mode, 0u) << "before " << fault::FiredCall();
            }
        }
    }
}

// Runs the replacement as an unprivileged user. 0: written, 1: refused, 2: write failed.
int ReplaceUnprivileged(const fs::path& file, const std::string& bytes) {
    // Only FileError is mapped. Its kind gives the 1 or 2 that the case tables expect.
    return RunUnprivileged([&] {
        try {
            ReplaceFile(file, bytes);
            return 0;
        } catch (const FileError& e) {
            return e.kind() == FileError::Kind::Refused ? 1 : 2;
        }
    });
}

TEST(FileReplacement, KeepsOwnerAndGroupOrRewritesInPlaceAsAnUnprivilegedUser) {
    constexpr uid_t kNobody = kUnprivilegedId;
    struct Case {
        const char* label;
        mode_t mode;
        uid_t owner;
        gid_t group;
        int outcome;
        const char* contentAfter;
    };
    // The first three cases succeed: either the user owns the file, or the file is rewritten in
    // place because the user may write it. The last two are refused because the user lacks write
    // permission. In all five cases, owner, group and mode stay as they were.
    const Case cases[] = {
        {"the user's own file", 0640, kNobody, kNobody, 0, "new"},
        {"the user's own file in root's group: rewritten in place", 0660, kNobody, 0, 0, "new"},
        {"root's file the user may write: rewritten in place", 0666, 0, 0, 0, "new"},
        {"the user's read-only file", 0444, kNobody, kNobody, 1, "old"},
        {"root's file the user may only read", 0644, 0, 0, 1, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder folder;
        const fs::path file = folder / "Trace.cfg";
        // Runs as root, so the chown to the case's owner and group succeeds.
        Put(file, "old", c.mode, c.owner, c.group);
        EXPECT_EQ(ReplaceUnprivileged(file, "new"), c.outcome);
        EXPECT_EQ(Get(file), c.contentAfter);
        const struct stat st = StatOf(file);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // Neither a refusal nor a rewrite in place leaves a temporary behind.
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"Trace.cfg"});
    }
}

TEST(FileReplacement, AFolderThatTakesNoNewFileGetsItsWritableFileRewrittenInPlace) {
    Folder folder;
    const fs::path file = folder / "Trace.cfg";
    Put(file, "the old contents", 0666);
    // Done after Put: the unprivileged user can no longer add an entry here, so the 0666 file can
    // only be rewritten where it stands.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);  // root's folder
    EXPECT_EQ(ReplaceUnprivileged(file, "new"), 0);
    // Sixteen old bytes become three, so the rewrite must cut the file to the new length.
    EXPECT_EQ(Get(file), "new") << "shorter than before: cut to its length";
    // With no existing file to rewrite in place, a new name in a closed folder is refused.
    EXPECT_EQ(ReplaceUnprivileged(folder / "Other.cfg", "new"), 1) << "no new file";
    EXPECT_FALSE(fs::exists(folder / "Other.cfg"));
}

TEST(FileReplacement, WritesThroughLinksToTheirTarget) {
    struct Case {
        const char* label;
        // Lays out link.sdg in `dir` leading to real/alpha.sdg (which may not exist yet).
        std::function<void(const fs::path& dir)> link;
        bool targetExists;
    };
    const Case cases[] = {
        {"relative link",
         [](const fs::path& d) { fs::create_symlink("real/alpha.sdg", d / "link.sdg"); }, true},
        {"absolute link",
         [](const fs::path& d) { fs::create_symlink(d / "real/alpha.sdg", d / "link.sdg"); }, true},
        {"relative link from another folder",
         [](const fs::path& d) {
             fs::create_directory(d / "other");
             fs::create_symlink("../real/alpha.sdg", d / "other/middle.sdg");
             fs::create_symlink("other/middle.sdg", d / "link.sdg");
         },
         true},
        {"link to a file not there yet",
         [](const fs::path& d) { fs::create_symlink("real/alpha.sdg", d / "link.sdg"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder folder;
        fs::create_directory(folder / "real");
        if (c.targetExists) {
            Put(folder / "real/alpha.sdg", "old", 0600);
        }
        c.link(folder.path());
        ScopedUmask mask(022);
        // The write goes through link.sdg. The link itself must stay a link rather than be
        // replaced by a regular file.
        ReplaceFile(folder / "link.sdg", "new");
        EXPECT_TRUE(fs::is_symlink(folder / "link.sdg"));
        EXPECT_EQ(Get(folder / "real/alpha.sdg"), "new");
        // An existing target keeps its 0600 mode. A target created through the link gets 0666 &
        // ~022, which is 0644.
        EXPECT_EQ(StatOf(folder / "real/alpha.sdg").st_mode & 07777,
                  c.targetExists ? 0600u : 0644u);
        // The target's folder holds only the target, with no temporary left in it.
        EXPECT_EQ(Entries(folder / "real"), std::vector<std::string>{"alpha.sdg"});
    }
}

// A socket file bound in `path`; the descriptor stays open for the test.
int BindSocket(const fs::path& path) {
    // The socket call is not checked. A path longer than sun_path is cut short by snprintf, and a
    // failed bind is recorded as a non-fatal failure.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

TEST(FileReplacement, RefusesWhatIsNotARegularFileAndChangesNothing) {
    struct Case {
        const char* label;
        // Lays out Appman.cfg in `dir`; returns what the message names it leads to.
        std::function<std::string(const fs::path& dir)> prepare;
        const char* why;
    };
    // Captured by reference by the socket case only, and closed at the end of each case so the
    // descriptor does not carry into the next one.
    int socketFd = -1;
    const Case cases[] = {
        {"a link to a character device",
         [](const fs::path& d) {
             // A device node of the test's own where it may make one, the null device else.
             fs::path device = d / "null";
             // Making a device node needs privilege. When mknod fails, the link points at
             // /dev/null instead.
             if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
                 device = "/dev/null";
             }
             fs::create_symlink(device, d / "Appman.cfg");
             // The returned path is used to build the expected message and to check that the
             // link's target was left unchanged.
             return device.string();
         },
         "it is a character device, not a regular file"},
        {"a link to a FIFO",
         [](const fs::path& d) {
             EXPECT_EQ(::mkfifo((d / "pipe").c_str(), 0666), 0);
             fs::create_symlink("pipe", d / "Appman.cfg");
             return (d / "pipe").string();
         },
         "it is a FIFO, not a regular file"},
        {"a socket",
         [&](const fs::path& d) {
             socketFd = BindSocket(d / "Appman.cfg");
             // An empty string means the message names only the file, with no "a link to" part.
             return std::string();
         },
         "it is a socket, not a regular file"},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "Appman.cfg");
             return std::string();
         },
         "it is a folder, not a regular file"},
        {"a loop of two links",
         [](const fs::path& d) {
             // Each link points at the other, so resolving either one fails with a loop.
             fs::create_symlink("Other.cfg", d / "Appman.cfg");
             fs::create_symlink("Appman.cfg", d / "Other.cfg");
             return std::string();
         },
         "its symbolic links form a loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder folder;
        const fs::path file = folder / "Appman.cfg";
        const std::string leadsTo = c.prepare(folder.path());
        const std::vector<std::string> before = Entries(folder.path());
        struct stat old {};
        // lstat records the entry itself, so a link is compared as a link and not as its target.
        ASSERT_EQ(::lstat(file.c_str(), &old), 0);
        // When there is no link target, old is only a placeholder, because leadsToBefore is
        // compared only when leadsTo is not empty.
        const struct stat leadsToBefore = leadsTo.empty() ? old : StatOf(leadsTo);
        try {
            ReplaceFile(file, "new");
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Refused);
            // For the FIFO case, the expected text reads: Cannot write "<dir>/Appman.cfg" (a link
            // to "<dir>/pipe"): it is a FIFO, not a regular file; nothing was changed.
            const std::string shown = "\"" + file.string() + "\"" +
                                      (leadsTo.empty() ? "" : " (a link to \"" + leadsTo + "\")");
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write " + shown + ": " + c.why + "; nothing was changed.");
        }
        struct stat now {};
        ASSERT_EQ(::lstat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_mode, old.st_mode);
        // The same mode and inode show that the entry was neither replaced nor retyped.
        EXPECT_EQ(now.st_ino, old.st_ino);
        if (!leadsTo.empty()) {
            EXPECT_EQ(StatOf(leadsTo).st_mode, leadsToBefore.st_mode);
        }
        EXPECT_EQ(Entries(folder.path()), before);
        if (socketFd >= 0) {
            ::close(socketFd);
            socketFd = -1;
        }
    }
}

// The call whose failure made the last in-process ReplaceFailingAt fail.
std::string lastFailedCall;

// Replaces the file with the nth call of the write failing, in this process or as the
// unprivileged user. Outcome: 0 written, 1 refused, 2 write failed; plus 10 when the hook fired.
int ReplaceFailingAt(const fs::path& file, const std::string& bytes, long nth, bool unprivileged) {
    // Arms a failure at call nth, runs the replacement and encodes the result. Clearing the hook
    // afterwards keeps it from reaching later replacements.
    const auto attempt = [&] {
        fault::FailAt(nth);
        int outcome = 0;
        try {
            ReplaceFile(file, bytes);
        } catch (const FileError& e) {
            outcome = e.kind() == FileError::Kind::Refused ? 1 : 2;
        }
        // A write that failed at its armed call gives 2 + 10 = 12. A write that finished before
        // reaching call nth gives 0. A result of 10 means the call failed but the write still
        // succeeded.
        outcome += fault::Fired() ? 10 : 0;
        // The failed call's name is kept only when the replacement actually reported an error, and
        // is emptied otherwise.
        lastFailedCall = outcome % 10 != 0 ? fault::FiredCall() : "";
        fault::Clear();
        return outcome;
    };
    return unprivileged ? RunUnprivileged(attempt) : attempt();
}

TEST(FileReplacement, AFailureAtEachStepLeavesTheOldFileWholeAndNoTemporary) {
    struct Case {
        const char* label;
        std::optional<mode_t> oldMode;  // none: no file yet
        bool unprivileged;              // root's 0666 file: rewritten in place
        std::string old = "old";
    };
    const Case cases[] = {
        {"an existing file", 0640, false},
        {"a new file", {}, false},
        {"a file rewritten in place", 0666, true},
        {"a file rewritten in place, getting shorter", 0666, true, std::string(150000, 'o')},
    };
    const std::string bigger(100000, 'n');  // more than one write of the stream
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Folder folder;
        const fs::path file = folder / "Trace.cfg";
        long failures = 0;
        std::set<std::string> failedCalls;
        bool fired = true;
        for (long nth = 1; fired; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth));
            // The file is reset on every pass, because a pass that succeeds replaces it with the
            // new bytes.
            if (c.oldMode) {
                Put(file, c.old, *c.oldMode);
            } else {
                fs::remove(file);
            }
            const int result = ReplaceFailingAt(file, bigger, nth, c.unprivileged);
            // A result of 10 or more means the hook fired; the remainder is the outcome.
            fired = result >= 10;
            const int outcome = result % 10;
            EXPECT_EQ(Temporaries(folder.path()), std::vector<fs::path>{}) << "none left behind";
            // A success, even when the hook fired, must leave the complete new contents.
            if (outcome == 0) {
                ASSERT_TRUE(Get(file) == bigger) << "written whole";
                continue;
            }
            // Any error here must come from the injected failure, not from the write itself.
            ASSERT_TRUE(fired);
            ++failures;
            failedCalls.insert(lastFailedCall);
            // In the new-file case, a failed write must leave no file at all.
            if (!c.oldMode) {
                EXPECT_FALSE(fs::exists(file));
                continue;
            }
            EXPECT_EQ(StatOf(file).st_mode & 07777, *c.oldMode);
            EXPECT_TRUE(Get(file) == c.old) << "the old file is whole";
        }
        // At least four passes must end in an error, so that the failures reach beyond the first
        // steps of the write.
        EXPECT_GT(failures, 3);
        if (!c.unprivileged) {
            // A temporary that cannot be made for another reason than a folder closed to the
            // user (a full disk) is no cause to rewrite the file in place.
            EXPECT_EQ(failedCalls, (std::set<std::string>{"open", "mkstemp", "write", "fchmod",
                                                          "fsync", "rename"}));
        }
    }
}

// The pid of a process that has ended.
pid_t EndedProcess() {
    // The child exits at once and is reaped, so its pid names a process that no longer runs,
    // unless the system reuses the pid.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string HostName() {
    // The buffer is zeroed and one byte is held back, so the name stays NUL-terminated even if
    // gethostname cuts it short without terminating it.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

TEST(FileReplacement, RemovesTheTemporariesOfEndedProcessesBesideItsTarget) {
    Folder folder;
    const std::string host = HostName();
    const std::string ended = std::to_string(EndedProcess());
    // The parent of the test process is still running, so its temporary must be kept.
    const std::string running = std::to_string(::getppid());
    const std::string gone[] = {
        ".alpha.sdg.vpx-save-" + ended + "@" + host + ".a1B2c3",
        ".beta.sdg.vpx-save-" + ended + "@" + host + ".Zz9Yy8",  // of another file
    };
    const std::string kept[] = {
        ".alpha.sdg.vpx-save-" + running + "@" + host + ".a1B2c3",  // still written
        ".alpha.sdg.vpx-save-" + ended + "@other-host.a1B2c3",      // another machine's
        "alpha.sdg.vpx-save-" + ended + "@" + host + ".a1B2c3",     // not hidden: not ours
        ".alpha.sdg.vpx-save-x" + ended + "@" + host + ".a1B2c3",   // no process
        ".alpha.sdg.tmp-" + ended + "-1",
    };
    for (const auto& name : gone) {
        Put(folder / name, "secret", 0600);
    }
    for (const auto& name : kept) {
        Put(folder / name, "other", 0600);
    }
    // A folder that matches the pattern of an ended process's temporary must also survive, since
    // only files are meant to be removed.
    const std::string folderLike = ".gamma.sdg.vpx-save-" + ended + "@" + host + ".q1w2e3";
    fs::create_directory(folder / folderLike);
    // Replacing alpha.sdg is what triggers removal of the leftovers in its folder, including the
    // one belonging to beta.sdg.
    ReplaceFile(folder / "alpha.sdg", "new");
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back(folderLike);
    expected.push_back("alpha.sdg");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folder.path()), expected);
}

TEST(FileReplacement, TwoPhasesLeaveTheTargetAloneUntilInstalled) {
    Folder folder;
    const fs::path file = folder / "alpha.sdg";
    Put(file, "old", 0640);
    {
        // Destroyed at the end of this block without Install, so the test can check what dropping
        // a prepared replacement leaves behind.
        FileReplacement replacement(file);
        replacement.Write("discarded");
        // After Prepare, the temporary holds the complete new contents, while the target still has
        // its old ones.
        replacement.Prepare();
        EXPECT_EQ(Get(file), "old");
        ASSERT_EQ(Temporaries(folder.path()).size(), 1u);
        EXPECT_EQ(Get(Temporaries(folder.path())[0]), "discarded") << "whole before the commit";
    }
    // Dropping the replacement removes its temporary and leaves the target's contents as they
    // were.
    EXPECT_EQ(Get(file), "old") << "dropped without Install";
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"alpha.sdg"});

    FileReplacement replacement(file);
    replacement.Write("new");
    replacement.Prepare();
    // Install puts the prepared contents in place, and the file keeps its 0640 mode.
    replacement.Install();
    EXPECT_EQ(Get(file), "new");
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace vpx::files
