// A store that cannot be read says so: every call gives Failed, never NotFound or KeyDeleted,
// and nothing writes over the file. A hive that is really missing (or just made, without its
// tables yet) still reads as absent.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "vpx/registry.h"
#include "vpx/registry/testing/as_user.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/registry/testing/spoiled_hive.h"

using namespace vpx::registry;
namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "Software\\Varuno Plexim\\Statewright";

// Another process's lock on the hive, while a case needs one.
using LockHolder = std::optional<vpx::registry::testing::HiveLock>;

void Damage(const fs::path& file, LockHolder&) {
    vpx::registry::testing::DamageHive(file);
}

void MakeForeign(const fs::path& file, LockHolder&) {
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE accounts(name TEXT); INSERT INTO accounts VALUES('kept')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void Lock(const fs::path& file, LockHolder& holder) {
    holder.emplace(file);
}

void MakeUnreadable(const fs::path& file, LockHolder&) {
    ::chmod(file.c_str(), 0);
}

void Remove(const fs::path& file, LockHolder&) {
    fs::remove(file);
}

// What another process leaves for a moment while it makes the hive.
void MakeNew(const fs::path& file, LockHolder&) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary);
}

// The statuses of the calls on a key opened before the store was spoiled, as one line.
std::string Observe(const Key& opened) {
    const auto text = [](Status s) { return std::string(StatusText(s)); };
    Key key;
    std::vector<std::string> names;
    std::uint32_t size = 0;
    Value value;
    const std::uint8_t byte = 1;
    std::string line = "OpenKey " + text(OpenKey(Hive::LocalMachine, kKey, &key));
    line += ", EnumSubKeys " + text(EnumSubKeys(opened, &names));
    line += ", EnumValues " + text(EnumValues(opened, &names));
    line += ", QueryValue " + text(QueryValue(opened, "User DSN", nullptr, nullptr, &size));
    line += ", ReadValue " + text(ReadValue(Hive::LocalMachine, kKey, "User DSN", &value));
    line += ", SetValue " + text(SetValue(opened, "User DSN", REG_BINARY, &byte, 1));
    line += ", DeleteValue " + text(DeleteValue(opened, "User DSN"));
    line += ", CreateKey " + text(CreateKey(Hive::LocalMachine, "Software\\New", &key));
    return line;
}

constexpr const char* kAllFailed =
    "OpenKey failed, EnumSubKeys failed, EnumValues failed, QueryValue failed, ReadValue failed, "
    "SetValue failed, DeleteValue failed, CreateKey failed";
constexpr const char* kAbsent =
    "OpenKey not found, EnumSubKeys key deleted, EnumValues key deleted, QueryValue key deleted, "
    "ReadValue not found, SetValue key deleted, DeleteValue key deleted, CreateKey ok";

struct StoreCase {
    const char* label;
    void (*spoil)(const fs::path& file, LockHolder& holder);
    bool unprivileged;  // root reads any file, so a file without read permission needs a user
    const char* expected;
    bool untouched;     // the file's bytes are the same after every call
    const char* check;  // what CheckHive says: part of its message, or "" for Ok
};

const StoreCase kStoreCases[] = {
    {"8 KB that are no store", Damage, false, kAllFailed, true, "is damaged"},
    {"a database of something else", MakeForeign, false, kAllFailed, true, "is damaged"},
    {"locked by another process past the wait", Lock, false, kAllFailed, true, "cannot be read"},
    {"without read permission", MakeUnreadable, true, kAllFailed, true, "cannot be read"},
    {"missing", Remove, false, kAbsent, false, ""},
    {"just made, no tables yet", MakeNew, false, kAbsent, false, ""},
};

class StoreFailures : public vpx::registry::testing::RegistryFolderTest {
  protected:
    // A new hive holding "User DSN", spoiled by `fault` while the result lives.
    vpx::registry::testing::SpoiledHive SpoiledWithDsn(vpx::registry::testing::HiveFault fault) {
        const fs::path file = vpx::registry::testing::LocalMachineFile(dir_);
        fs::remove_all(file);
        EXPECT_EQ(WriteString(Hive::LocalMachine, kKey, "User DSN", "cfg"), Status::Ok);
        return vpx::registry::testing::SpoiledHive(file, fault);
    }

    vpx::registry::testing::ScopedBusyTimeout busyWait_;
};

}  // namespace

TEST_F(StoreFailures, AFailingStoreIsNeverReportedAsAbsence) {
    const fs::path file = vpx::registry::testing::LocalMachineFile(dir_);
    for (const StoreCase& c : kStoreCases) {
        SCOPED_TRACE(c.label);
        fs::remove(file);
        ASSERT_EQ(WriteString(Hive::LocalMachine, kKey, "User DSN", "cfg"), Status::Ok);
        ASSERT_EQ(WriteString(Hive::LocalMachine, std::string(kKey) + "\\Sub", "v", "x"),
                  Status::Ok);
        Key opened;
        ASSERT_EQ(OpenKey(Hive::LocalMachine, kKey, &opened), Status::Ok);
        {
            LockHolder holder;
            c.spoil(file, holder);
            const std::string before =
                fs::exists(file) ? vpx::registry::testing::FileBytes(file) : "";
            if (c.unprivileged) {
                const int rc = vpx::registry::testing::RunUnprivileged([&] {
                    const std::string seen = Observe(opened);
                    std::string problem;
                    CheckHive(Hive::LocalMachine, &problem);
                    if (seen != c.expected || problem.find(c.check) == std::string::npos) {
                        std::fprintf(stderr, "%s\n%s\n", seen.c_str(), problem.c_str());
                        return 1;
                    }
                    return 0;
                });
                EXPECT_EQ(rc, 0);
            } else {
                EXPECT_EQ(Observe(opened), c.expected);
                std::string problem = "not set";
                const Status checked = CheckHive(Hive::LocalMachine, &problem);
                EXPECT_EQ(checked, *c.check == '\0' ? Status::Ok : Status::Failed);
                EXPECT_NE(problem.find(c.check), std::string::npos) << problem;
                if (*c.check != '\0') {
                    EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
                }
            }
            ::chmod(file.c_str(), 0644);
            if (c.untouched) {
                EXPECT_EQ(vpx::registry::testing::FileBytes(file), before)
                    << "nothing writes over a store it cannot read";
            }
        }
    }
}

TEST_F(StoreFailures, DamageBeyondTheFirstPageIsFoundByTheCheck) {
    const fs::path file = vpx::registry::testing::LocalMachineFile(dir_);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(
            WriteString(Hive::LocalMachine, kKey, "v" + std::to_string(i), std::string(100, 'x')),
            Status::Ok);
    }
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 8 * 4096u);
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(size - 2 * 4096));
        f << std::string(4096, '\x5a');
    }
    // Another thread has a connection of its own, with nothing of the file in its cache.
    std::string problem;
    Status checked = Status::Ok;
    std::thread([&] { checked = CheckHive(Hive::LocalMachine, &problem); }).join();
    EXPECT_EQ(checked, Status::Failed);
    EXPECT_NE(problem.find("is damaged"), std::string::npos) << problem;
    EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
}

TEST_F(StoreFailures, AHealthyOrMissingStorePassesTheCheck) {
    std::string problem = "not set";
    EXPECT_EQ(CheckHive(Hive::CurrentUser, &problem), Status::Ok);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(fs::exists(vpx::registry::testing::CurrentUserFile(dir_)))
        << "the check creates nothing";
    ASSERT_EQ(WriteDword(Hive::CurrentUser, "Software\\X", "n", 1), Status::Ok);
    EXPECT_EQ(CheckHive(Hive::CurrentUser, &problem), Status::Ok);
}

// The whole-value reads keep a failure apart from a missing value, with words that name the
// file.
TEST_F(StoreFailures, TheWholeValueReadsTellAFailureFromAMissingValue) {
    using vpx::registry::testing::HiveFault;
    const fs::path file = vpx::registry::testing::LocalMachineFile(dir_);
    for (HiveFault fault : vpx::registry::testing::kHiveFaults) {
        SCOPED_TRACE(vpx::registry::testing::HiveFaultName(fault));
        const vpx::registry::testing::SpoiledHive spoiled = SpoiledWithDsn(fault);
        const ReadResult<std::string> text = ReadString(Hive::LocalMachine, kKey, "User DSN");
        const ReadResult<Value> value = ReadValue(Hive::LocalMachine, kKey, "Other");
        for (Status status : {text.status(), value.status()}) {
            EXPECT_EQ(status, Status::Failed);
        }
        EXPECT_TRUE(text.failed() && !text.missing() && !text.found());
        EXPECT_NE(text.problem().find(spoiled.Report()), std::string::npos) << text.problem();
        EXPECT_NE(value.problem().find(spoiled.Report()), std::string::npos) << value.problem();
        EXPECT_TRUE(spoiled.Untouched());
    }
    fs::remove_all(file);
    ASSERT_EQ(WriteString(Hive::LocalMachine, kKey, "User DSN", "cfg"), Status::Ok);
    const ReadResult<std::string> missing = ReadString(Hive::LocalMachine, kKey, "Other");
    EXPECT_TRUE(missing.missing());
    EXPECT_EQ(missing.problem(), "");
    EXPECT_EQ(missing.value(), "");
    EXPECT_EQ(ReadString(Hive::LocalMachine, kKey, "User DSN"), "cfg");
    EXPECT_TRUE(ReadString(Hive::LocalMachine, "Software\\\\Empty part", "v").failed())
        << "a path that is no key path is no missing value either";
}

// A tree is not taken for gone from a store that cannot be used.
TEST_F(StoreFailures, RemovingATreeFromAStoreThatCannotBeUsedFails) {
    using vpx::registry::testing::HiveFault;
    for (HiveFault fault : vpx::registry::testing::kHiveFaults) {
        SCOPED_TRACE(vpx::registry::testing::HiveFaultName(fault));
        const vpx::registry::testing::SpoiledHive spoiled = SpoiledWithDsn(fault);
        EXPECT_EQ(RemoveTree(Hive::LocalMachine, "Software", "Varuno Plexim"), Status::Failed);
        EXPECT_TRUE(spoiled.Untouched());
    }
}

// After a failed call the thread can say what went wrong without looking at the file again; a
// store that is only missing has no problem to tell.
TEST_F(StoreFailures, TheLastProblemOfAThreadNamesTheFileOfItsFailedCall) {
    using vpx::registry::testing::HiveFault;
    for (HiveFault fault : vpx::registry::testing::kHiveFaults) {
        SCOPED_TRACE(vpx::registry::testing::HiveFaultName(fault));
        const vpx::registry::testing::SpoiledHive spoiled = SpoiledWithDsn(fault);
        std::string afterRead;
        std::string afterWrite;
        std::string unrelated;
        std::thread([&] {
            Key key;
            EXPECT_EQ(OpenKey(Hive::LocalMachine, kKey, &key), Status::Failed);
            afterRead = LastProblem(Hive::LocalMachine);
            unrelated = LastProblem(Hive::CurrentUser);
            EXPECT_EQ(CreateKey(Hive::LocalMachine, "Software\\New", &key), Status::Failed);
            afterWrite = LastProblem(Hive::LocalMachine);
        }).join();
        EXPECT_NE(afterRead.find(spoiled.Report()), std::string::npos) << afterRead;
        EXPECT_NE(afterWrite.find(spoiled.Report()), std::string::npos) << afterWrite;
        EXPECT_EQ(unrelated, "") << "each hive has its own";
    }
    std::string problem = "not set";
    std::thread([&] {
        Key key;
        EXPECT_EQ(OpenKey(Hive::CurrentUser, kKey, &key), Status::NotFound);
        problem = LastProblem(Hive::CurrentUser);
    }).join();
    EXPECT_EQ(problem, "");
}

namespace {

// What stands where the store's folder should be, under a test folder `top`.
struct LocationCase {
    const char* label;
    const char* folder;                         // the store's folder, under top
    void (*make)(const fs::path& top);          // what is there before the first call
    bool unprivileged;                          // root looks into any folder
    const char* expected;                       // the statuses of a read, the check and a write
    std::string (*words)(const fs::path& top);  // what every failure says; null: none fails
};

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// The statuses of a read, the check and a write of the store in the folder that
// VPX_REGISTRY_DIR names, as one line; the words of each failure go to `problems`.
std::string UseTheStore(std::vector<std::string>* problems) {
    const auto text = [](Status s) { return std::string(StatusText(s)); };
    const ReadResult<std::string> read = ReadString(Hive::LocalMachine, kKey, "User DSN");
    if (read.failed()) {
        problems->push_back(read.problem());
    }
    std::string checkWords;
    const Status checked = CheckHive(Hive::LocalMachine, &checkWords);
    if (checked != Status::Ok) {
        problems->push_back(checkWords);
    }
    const Status written = WriteString(Hive::LocalMachine, kKey, "User DSN", "cfg");
    if (written != Status::Ok) {
        problems->push_back(LastProblem(Hive::LocalMachine));
    }
    return "read " + text(read.status()) + ", check " + text(checked) + ", write " + text(written);
}

const LocationCase kLocationCases[] = {
    {"no folder yet", "new/registry", [](const fs::path&) {}, false,
     "read not found, check ok, write ok", nullptr},
    {"a link to a folder", "link",
     [](const fs::path& top) {
         fs::create_directory(top / "real");
         fs::create_directory_symlink(top / "real", top / "link");
     },
     false, "read not found, check ok, write ok", nullptr},
    {"a file in its place", "registry",
     [](const fs::path& top) { std::ofstream(top / "registry") << "notes"; }, false,
     "read failed, check failed, write failed",
     [](const fs::path& top) { return Quoted(top / "registry") + " is not a folder"; }},
    {"a file above it", "notes/registry",
     [](const fs::path& top) { std::ofstream(top / "notes") << "notes"; }, false,
     "read failed, check failed, write failed",
     [](const fs::path& top) { return Quoted(top / "notes") + " is not a folder"; }},
    {"a link to nothing", "link",
     [](const fs::path& top) { fs::create_directory_symlink(top / "gone", top / "link"); }, false,
     "read failed, check failed, write failed",
     [](const fs::path& top) { return Quoted(top / "link") + " is not a folder"; }},
    {"a folder in place of the hive file", "registry",
     [](const fs::path& top) { fs::create_directories(top / "registry" / "local_machine.sqlite"); },
     false, "read failed, check failed, write failed",
     [](const fs::path& top) {
         return "The registry store file " + Quoted(top / "registry" / "local_machine.sqlite") +
                " cannot be used: it is a folder";
     }},
    {"a folder it may not look into", "registry",
     [](const fs::path& top) {
         fs::create_directory(top / "registry");
         ::chmod((top / "registry").c_str(), 0);
     },
     true, "read failed, check failed, write failed",
     [](const fs::path&) { return std::string("Permission denied"); }},
};

}  // namespace

// Only a folder that is not there yet is an empty store: anything else in its place that is no
// folder, or a folder that cannot be looked into, is a store that cannot be used, for reads,
// the check and writes alike, with words that name what is wrong; and nothing is made there.
TEST(StoreLocation, OnlyAMissingFolderIsAnEmptyStore) {
    vpx::registry::testing::ScopedBusyTimeout busyWait;
    for (const LocationCase& c : kLocationCases) {
        SCOPED_TRACE(c.label);
        const vpx::registry::testing::TempDir top;
        c.make(top.path());
        const std::string before = vpx::registry::testing::FolderContents(top.path());
        const vpx::registry::testing::ScopedRegistryDir setting(top.path() / c.folder);
        const std::string words = c.words != nullptr ? c.words(top.path()) : std::string();
        const auto matches = [&](const std::string& seen, const std::vector<std::string>& said) {
            bool ok = seen == c.expected;
            for (const std::string& problem : said) {
                ok = ok && !words.empty() && problem.find(words) != std::string::npos;
            }
            return ok;
        };
        if (c.unprivileged) {
            const int rc = vpx::registry::testing::RunUnprivileged([&] {
                std::vector<std::string> said;
                const std::string seen = UseTheStore(&said);
                if (!matches(seen, said)) {
                    std::fprintf(stderr, "%s\n", seen.c_str());
                    for (const std::string& problem : said) {
                        std::fprintf(stderr, "%s\n", problem.c_str());
                    }
                    return 1;
                }
                return 0;
            });
            EXPECT_EQ(rc, 0);
        } else {
            std::vector<std::string> said;
            const std::string seen = UseTheStore(&said);
            EXPECT_TRUE(matches(seen, said))
                << seen << "\n"
                << ::testing::PrintToString(said) << "\nexpected: " << words;
        }
        if (words.empty()) {
            ASSERT_TRUE(fs::is_directory(top.path() / c.folder));
            EXPECT_EQ(ReadString(Hive::LocalMachine, kKey, "User DSN"), "cfg");
        } else {
            EXPECT_EQ(vpx::registry::testing::FolderContents(top.path()), before)
                << "nothing made or written";
        }
    }
}
