// Several processes share one store: concurrent writers lose nothing, a process that keeps the
// store open sees the others' writes at once, and a store that the process can't write (or no
// longer can) refuses writes with a status instead of pretending to succeed.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "vpx/registry.h"
#include "vpx/registry/testing/as_user.h"
#include "vpx/registry/testing/registry_folder_test.h"

using namespace vpx::registry;

namespace {

class RegistryProcesses : public vpx::registry::testing::RegistryFolderTest {};

// Writes count DWORDs named prefix followed by i, each holding i, under one shared key; returns 0
// when all succeed and 1 at the first failed write, so the result serves as a child's exit code.
int writeMany(const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
        const auto name = prefix + std::to_string(i);
        if (WriteDword(Hive::LocalMachine, "Software\\Shared", name,
                       static_cast<std::uint32_t>(i)) != Status::Ok) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

TEST_F(RegistryProcesses, TwoWritersLoseNothing) {
    constexpr int kCount = 1000;
    pid_t a = fork();
    if (a == 0) {
        // _exit ends the child at once with writeMany's result, skipping exit handlers and the
        // rest of the test it inherited from the parent.
        _exit(writeMany("a", kCount));
    }
    pid_t b = fork();
    if (b == 0) {
        _exit(writeMany("b", kCount));
    }
    int sa = 0;
    int sb = 0;
    waitpid(a, &sa, 0);
    waitpid(b, &sb, 0);
    // A child that crashed or saw a failed write fails the test here, before the count is checked.
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);
    Key key;
    ASSERT_EQ(OpenKey(Hive::LocalMachine, "Software\\Shared", &key), Status::Ok);
    std::vector<std::string> names;
    ASSERT_EQ(EnumValues(key, &names), Status::Ok);
    // Names differ by prefix, so 1000 from each writer means 2000 values; any lost write lowers
    // the count.
    EXPECT_EQ(names.size(), 2u * kCount);
    // Step 97 samples i = 0, 97, ..., 970: eleven values of the second writer.
    for (int i = 0; i < kCount; i += 97) {
        auto v = ReadValue(Hive::LocalMachine, "Software\\Shared", "b" + std::to_string(i));
        ASSERT_TRUE(v.found());
        std::uint32_t n = 0;
        std::memcpy(&n, v->data.data(), 4);
        EXPECT_EQ(n, static_cast<std::uint32_t>(i));
    }
}

TEST_F(RegistryProcesses, ReadOnlyStoreRefusesWrites) {
    ASSERT_EQ(WriteString(Hive::LocalMachine, "Software\\Ro", "v", "kept"), Status::Ok);
    ::chmod(dir_.c_str(), 0555);
    ::chmod((dir_ / "local_machine.sqlite").c_str(), 0444);
    // Root ignores file modes, so the writer runs as an unprivileged user.
    int rc = vpx::registry::testing::RunUnprivileged([] {
        // The read must still work on the read-only store; return code 4 tells that apart from the
        // write check's 5.
        if (ReadString(Hive::LocalMachine, "Software\\Ro", "v") != "kept") {
            return 4;
        }
        Status s = WriteString(Hive::LocalMachine, "Software\\Ro", "v", "changed");
        // Only AccessDenied counts: a write reported as Ok, or any other status, gives 5.
        return s == Status::AccessDenied ? 0 : 5;
    });
    EXPECT_EQ(rc, 0);
    // Back in the test process, the value still holds what was written before the modes changed.
    EXPECT_EQ(ReadString(Hive::LocalMachine, "Software\\Ro", "v"), "kept");
}

TEST_F(RegistryProcesses, UnusableFolderRefusesWrites) {
    // A plain file stands where a folder would have to be, so the registry folder below it can
    // never be created.
    const std::string file = (dir_ / "not-a-folder").string();
    std::ofstream(file) << "x";
    setenv("VPX_REGISTRY_DIR", (file + "/registry").c_str(), 1);
    EXPECT_EQ(WriteString(Hive::CurrentUser, "Software\\X", "v", "x"), Status::Failed);
    Key key;
    EXPECT_EQ(CreateKey(Hive::CurrentUser, "Software\\X", &key), Status::Failed);
    EXPECT_TRUE(ReadString(Hive::CurrentUser, "Software\\X", "v").failed())
        << "a store that cannot be used is never an empty one";
}

TEST_F(RegistryProcesses, AWriteOfAnotherProcessIsSeenAtOnceByAProcessThatKeepsTheHiveOpen) {
    ASSERT_EQ(WriteString(Hive::LocalMachine, "Software\\Seen", "v", "before"), Status::Ok);
    Key key;
    // The key is opened and a value read before the fork, so this process already has the hive
    // open when the child writes.
    ASSERT_EQ(CreateKey(Hive::LocalMachine, "Software\\Seen", &key), Status::Ok);
    ASSERT_EQ(ReadString(Hive::LocalMachine, "Software\\Seen", "v"), "before");
    pid_t child = fork();
    if (child == 0) {
        const bool ok =
            WriteString(Hive::LocalMachine, "Software\\Seen", "v", "after") == Status::Ok &&
            WriteString(Hive::LocalMachine, "Software\\Seen\\New", "n", "x") == Status::Ok;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadString(Hive::LocalMachine, "Software\\Seen", "v"), "after");
    std::vector<std::string> names;
    ASSERT_EQ(EnumSubKeys(key, &names), Status::Ok);
    // The handle taken before the fork enumerates the subkey the child created.
    EXPECT_EQ(names, std::vector<std::string>{"New"});
}

TEST_F(RegistryProcesses, AHiveThatBecomesReadOnlyWhileOpenRefusesWrites) {
    // The user's own store, made read-only by the user while the process has it open.
    ASSERT_EQ(::chown(dir_.c_str(), vpx::registry::testing::kUnprivilegedId,
                      vpx::registry::testing::kUnprivilegedId),
              0);
    const std::string dir = dir_.string();
    // The lambda runs as the unprivileged user, who owns the folder after the chown and so creates
    // and owns current_user.sqlite.
    const int rc = vpx::registry::testing::RunUnprivileged([&dir] {
        if (WriteString(Hive::CurrentUser, "Software\\Ro", "v", "kept") != Status::Ok) {
            return 2;
        }
        ::chmod((dir + "/current_user.sqlite").c_str(), 0444);  // the folder stays writable
        // The first write opened the hive writable; taking write permission off the file
        // afterwards must still turn the next write into AccessDenied.
        if (WriteString(Hive::CurrentUser, "Software\\Ro", "v", "changed") !=
            Status::AccessDenied) {
            return 3;
        }
        // The refused write leaves the earlier value in place; return codes 2 to 4 tell which step
        // went wrong.
        return ReadString(Hive::CurrentUser, "Software\\Ro", "v") == "kept" ? 0 : 4;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(RegistryProcesses, AHiveFileReplacedWhileOpenIsReadAnew) {
    ASSERT_EQ(WriteString(Hive::LocalMachine, "Software\\Gone", "v", "old"), Status::Ok);
    // The earlier write left this process with the file open, so its connection still points at
    // the unlinked file.
    std::filesystem::remove(dir_ / "local_machine.sqlite");
    // Another process makes the hive anew while this one still has the old file open.
    pid_t child = fork();
    if (child == 0) {
        _exit(WriteString(Hive::LocalMachine, "Software\\Gone", "w", "new") == Status::Ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // v lived only in the removed file, so missing here shows the reads go to the new file, where
    // w is found.
    EXPECT_TRUE(ReadString(Hive::LocalMachine, "Software\\Gone", "v").missing());
    EXPECT_EQ(ReadString(Hive::LocalMachine, "Software\\Gone", "w"), "new");
}
