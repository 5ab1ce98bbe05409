/*
 * Google Test cases run CHalvern against the registry library. Each test either writes through
 * CHalvern and reads back with the library's own calls, or the reverse, under the registry folder
 * the RegistryFolderTest fixture provides. One table of member-function pointers runs the same
 * checks on the current-user and local-machine roots. Failures are provoked with an unusable
 * folder, over-long paths, and damaged or spoiled store files, and are judged by captured standard
 * output and by the files being left as they were. Allocation counts, timed waits and reader
 * threads check for leaks, single waits and base-key changes during reads.
 */
#include "Halvern.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "halvern_paths.h"
#include "vpx/registry.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/registry/testing/spoiled_hive.h"

using vpx::registry::Hive;

namespace {

// Getter results that are heap copies are malloc'ed, so HeapString frees them with std::free when
// it goes out of scope.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using HeapString = std::unique_ptr<char, FreeDeleter>;

// The CHalvern methods take char*, so literals are cast; nothing may write through the result.
char* s(const char* text) {
    return const_cast<char*>(text);
}

class HalvernTest : public vpx::registry::testing::RegistryFolderTest {
  protected:
    // Every test starts with this base key, which is why the direct reads below look under
    // "Software\\" followed by this name.
    void SetUp() override { halvern_.SetRegistryKey(s("Varuno Plexim")); }
    CHalvern halvern_;
};

// Holds one root's hive and the three CHalvern members that act on it, so a loop over kRoots runs
// one test body against both roots.
struct Root {
    const char* label;
    Hive hive;
    int (CHalvern::*getInt)(char*, char*, int);
    bool (CHalvern::*writeInt)(char*, char*, int);
    char* (CHalvern::*getString)(char*, char*, char*, unsigned long);
};

const Root kRoots[] = {
    {"current user", Hive::CurrentUser, &CHalvern::GetProfileIntA, &CHalvern::WriteProfileInt,
     &CHalvern::GetINIValue},
    {"local machine", Hive::LocalMachine, &CHalvern::GetLocalMachineInt,
     &CHalvern::WriteLocalMachineInt, &CHalvern::GetLocalMachineStringValue},
};

}  // namespace

TEST_F(HalvernTest, IntegerReadWritesTheDefaultOnceThenReturnsTheStoredValue) {
    for (const auto& root : kRoots) {
        SCOPED_TRACE(root.label);
        // missing key: created, default written and returned
        EXPECT_EQ((halvern_.*root.getInt)(s("Application Manager"), s("Port"), 5), 5);
        // A direct read that bypasses CHalvern: the default must have been stored as a 4-byte
        // REG_DWORD.
        auto stored = vpx::registry::ReadValue(
            root.hive, "Software\\Varuno Plexim\\Application Manager", "Port");
        ASSERT_TRUE(stored.found());
        EXPECT_EQ(stored->type, vpx::registry::REG_DWORD);
        EXPECT_EQ(stored->data.size(), 4u);
        // The second default, 9, is ignored and the stored 5 is returned, so the default is
        // written only once.
        EXPECT_EQ((halvern_.*root.getInt)(s("Application Manager"), s("Port"), 9), 5);
        // existing key, missing value
        EXPECT_EQ((halvern_.*root.getInt)(s("Application Manager"), s("Retries"), -3), -3);
        // -3 was written by the previous call, so the new default 0 is not used.
        EXPECT_EQ((halvern_.*root.getInt)(s("Application Manager"), s("Retries"), 0), -3);
        EXPECT_TRUE((halvern_.*root.writeInt)(s("Application Manager"), s("Port"), 7001));
        EXPECT_EQ((halvern_.*root.getInt)(s("Application Manager"), s("Port"), 1), 7001);
    }
}

TEST_F(HalvernTest, IntegerReadOfAnotherTypeKeepsTheDefaultAndTheData) {
    ASSERT_EQ(vpx::registry::WriteString(Hive::LocalMachine, "Software\\Varuno Plexim\\S", "Text",
                                         "abcdefgh"),
              vpx::registry::Status::Ok);
    // The value holds a string, so the integer read gives its default 11; the next read checks
    // that the string was not overwritten.
    EXPECT_EQ(halvern_.GetLocalMachineInt(s("S"), s("Text"), 11), 11);
    EXPECT_EQ(vpx::registry::ReadString(Hive::LocalMachine, "Software\\Varuno Plexim\\S", "Text"),
              "abcdefgh");
}

TEST_F(HalvernTest, StringReadWithDefault) {
    for (const auto& root : kRoots) {
        SCOPED_TRACE(root.label);
        // The key is missing, so the default comes back as a heap copy and is also written.
        HeapString first((halvern_.*root.getString)(s("Sec"), s("Name"), s("dflt"), 0));
        EXPECT_STREQ(first.get(), "dflt");
        auto stored = vpx::registry::ReadValue(root.hive, "Software\\Varuno Plexim\\Sec", "Name");
        ASSERT_TRUE(stored.found());
        EXPECT_EQ(stored->type, vpx::registry::REG_SZ);
        EXPECT_EQ(stored->data.size(), 4u) << "stored without the terminating NUL";
        // "other" is ignored because "dflt" is now stored.
        HeapString again((halvern_.*root.getString)(s("Sec"), s("Name"), s("other"), 0));
        EXPECT_STREQ(again.get(), "dflt");
        // an existing key with a missing value gets the default written
        HeapString missing((halvern_.*root.getString)(s("Sec"), s("Other"), s("xyz"), 0));
        EXPECT_STREQ(missing.get(), "xyz");
    }
}

TEST_F(HalvernTest, ZeroLengthValueIsReplacedByTheDefault) {
    vpx::registry::Key key;
    ASSERT_EQ(vpx::registry::CreateKey(Hive::CurrentUser, "Software\\Varuno Plexim\\Z", &key),
              vpx::registry::Status::Ok);
    // A REG_SZ value with zero data bytes.
    ASSERT_EQ(vpx::registry::SetValue(key, "Empty", vpx::registry::REG_SZ, nullptr, 0),
              vpx::registry::Status::Ok);
    // Zero data bytes are treated like a missing value, so the default "filled" is returned.
    HeapString v(halvern_.GetINIValue(s("Z"), s("Empty"), s("filled"), 0));
    EXPECT_STREQ(v.get(), "filled");
    EXPECT_EQ(halvern_.GetProfileIntA(s("Z"), s("EmptyInt"), 4), 4);
}

TEST_F(HalvernTest, StoredStringComesBackNulTerminatedWithOrWithoutItsNul) {
    // The data is either 3 bytes ("abc" alone) or 4 (with its NUL); the getter must return "abc"
    // with exactly one terminator either way.
    for (bool withNul : {false, true}) {
        vpx::registry::Key key;
        ASSERT_EQ(vpx::registry::CreateKey(Hive::CurrentUser, "Software\\Varuno Plexim\\N", &key),
                  vpx::registry::Status::Ok);
        ASSERT_EQ(
            vpx::registry::SetValue(key, "v", vpx::registry::REG_SZ,
                                    reinterpret_cast<const std::uint8_t*>("abc"), withNul ? 4 : 3),
            vpx::registry::Status::Ok);
        HeapString v(halvern_.GetINIValue(s("N"), s("v"), s("zz"), 0));
        EXPECT_STREQ(v.get(), "abc");
    }
}

TEST_F(HalvernTest, WritersAndTheBaseKey) {
    halvern_.WriteINIValue(s("W"), s("a"), s("one"));
    halvern_.WriteLocalMachineStringValue(s("W"), s("a"), s("two"));
    // WriteINIValue goes to the current-user hive and WriteLocalMachineStringValue to the
    // local-machine hive, so the same section and name hold two different values.
    EXPECT_EQ(vpx::registry::ReadString(Hive::CurrentUser, "Software\\Varuno Plexim\\W", "a"),
              "one");
    EXPECT_EQ(vpx::registry::ReadString(Hive::LocalMachine, "Software\\Varuno Plexim\\W", "a"),
              "two");

    // A base that already ends in a backslash gets no second one, so the path is
    // Software\Trailing\W, as JoinKeyPath builds it.
    halvern_.SetRegistryKey(s("Trailing\\"));
    halvern_.WriteINIValue(s("W"), s("b"), s("three"));
    EXPECT_EQ(vpx::registry::ReadString(Hive::CurrentUser, "Software\\Trailing\\W", "b"), "three");

    // Copy construction and assignment carry the base key along, so the assigned object reads what
    // was written under Trailing.
    CHalvern copy(halvern_);
    CHalvern assigned;
    assigned = copy;
    HeapString v(assigned.GetINIValue(s("W"), s("b"), s("none"), 0));
    EXPECT_STREQ(v.get(), "three");
}

TEST_F(HalvernTest, KeyFailureGivesTheLibrarysEmptyStringAndReportsIntegerWrites) {
    // Points the registry folder at a path under /proc, where no store can be made, so every key
    // open fails.
    setenv("VPX_REGISTRY_DIR", "/proc/no-registry-here", 1);
    char* v = halvern_.GetINIValue(s("K"), s("v"), s("d"), 0);
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, "");
    // Both string getters return the same pointer, the library's empty string, rather than a copy
    // of the default "d".
    EXPECT_EQ(halvern_.GetLocalMachineStringValue(s("K"), s("w"), s("d"), 0), v)
        << "one empty string, the library's: the caller frees none of them";
    // An integer read returns 0 on failure, not its default 8.
    EXPECT_EQ(halvern_.GetProfileIntA(s("K"), s("v"), 8), 0);
    testing::internal::CaptureStdout();
    // The failed write returns false and prints its path and value, followed by two spaces and a
    // newline, exactly as compared below.
    EXPECT_FALSE(halvern_.WriteProfileInt(s("K"), s("v"), 12));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WriteProfileInt failed for Software\\Varuno Plexim\\K value 12  \n");
}

// A caller that frees every result but the empty ones, as the library asks, leaks nothing.
TEST_F(HalvernTest, ACallerThatKeepsToTheContractLeaksNothing) {
    ASSERT_EQ(vpx::registry::WriteString(Hive::CurrentUser, "Software\\Varuno Plexim\\L", "v",
                                         "stored"),
              vpx::registry::Status::Ok);
    // Frees only non-null, non-empty results and leaves the shared empty string alone.
    const auto asContract = [](char* result) {
        if (result != nullptr && *result != '\0') {
            std::free(result);
        }
    };
    const auto round = [&] {
        asContract(halvern_.GetINIValue(s("L"), s("v"), s("d"), 0));
        asContract(halvern_.GetINIValue(s("L"), s("empty"), s(""), 0));
        // A 1100-character section makes the path longer than kMaxKeyPath (1023), so this call
        // takes the key-failure path.
        asContract(halvern_.GetINIValue(std::string(1100, 'x').data(), s("v"), s("d"), 0));
        asContract(CHalvern::getVersion());
    };
    round();  // the store's connection and statements are made once
    // uordblks is glibc's count of allocated bytes in use; after 2000 more rounds it may grow by
    // less than 4096 bytes.
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 2000; ++i) {
        round();
    }
    EXPECT_LT(mallinfo2().uordblks - before, 4096u);
    // A missing value with an empty default and a refused long path must return the identical
    // pointer.
    EXPECT_EQ(halvern_.GetINIValue(s("L"), s("new"), s(""), 0),
              halvern_.GetINIValue(std::string(1100, 'x').data(), s("v"), s("d"), 0))
        << "an empty value and a key failure give the same string, the library's";
}

TEST_F(HalvernTest, ARefusedOverLongPathIsNamedWithItsBaseKeyAndSection) {
    struct LongPath {
        const char* label;
        std::size_t base;     // characters of the name under "Software\"
        std::size_t section;  // characters of the section
    };
    const LongPath cases[] = {
        {"long section", 10, 1100},
        {"long base key", 1010, 20},
        {"base key at the key's limit", 1100, 5},
    };
    for (const LongPath& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name(c.base, 'b');
        // The section is exactly c.section characters long: one "S" followed by c.section - 1 "s".
        const std::string section = "S" + std::string(c.section - 1, 's');
        halvern_.SetRegistryKey(const_cast<char*>(name.c_str()));
        // The base key keeps at most 1023 characters.
        const std::string base = ("Software\\" + name).substr(0, CHalvern::kKeySize - 1);
        for (const Root& root : kRoots) {
            testing::internal::CaptureStdout();
            EXPECT_FALSE((halvern_.*root.writeInt)(const_cast<char*>(section.c_str()), s("v"), 3));
            const std::string out = testing::internal::GetCapturedStdout();
            // The report names the path as base, backslash and section, followed by the value and
            // two spaces, the same form as the earlier failure message.
            EXPECT_NE(out.find(" failed for " + base + "\\" + section + " value 3  \n"),
                      std::string::npos)
                << root.label;
        }
    }
}

namespace {

// Every operation, with what it gives back when the store cannot be used.
struct Operation {
    const char* label;
    Hive hive;
    std::function<void(CHalvern&)> call;
};

// Each lambda checks what an operation gives when the store cannot be used: "" for strings, 0 for
// integers (not the default 5), and false for integer writes. The string writers return nothing,
// so for them only the output can be checked, by the tests that use this list.
std::vector<Operation> StoreOperations() {
    return {
        {"GetINIValue", Hive::CurrentUser,
         [](CHalvern& h) { EXPECT_STREQ(h.GetINIValue(s("S"), s("v"), s("d"), 0), ""); }},
        {"GetLocalMachineStringValue", Hive::LocalMachine,
         [](CHalvern& h) {
             EXPECT_STREQ(h.GetLocalMachineStringValue(s("S"), s("v"), s("d"), 0), "");
         }},
        {"GetProfileIntA", Hive::CurrentUser,
         [](CHalvern& h) { EXPECT_EQ(h.GetProfileIntA(s("S"), s("n"), 5), 0); }},
        {"GetLocalMachineInt", Hive::LocalMachine,
         [](CHalvern& h) { EXPECT_EQ(h.GetLocalMachineInt(s("S"), s("n"), 5), 0); }},
        {"WriteINIValue", Hive::CurrentUser,
         [](CHalvern& h) { h.WriteINIValue(s("S"), s("v"), s("x")); }},
        {"WriteLocalMachineStringValue", Hive::LocalMachine,
         [](CHalvern& h) { h.WriteLocalMachineStringValue(s("S"), s("v"), s("x")); }},
        {"WriteProfileInt", Hive::CurrentUser,
         [](CHalvern& h) { EXPECT_FALSE(h.WriteProfileInt(s("S"), s("n"), 1)); }},
        {"WriteLocalMachineInt", Hive::LocalMachine,
         [](CHalvern& h) { EXPECT_FALSE(h.WriteLocalMachineInt(s("S"), s("n"), 1)); }},
    };
}

// Maps each of the two hives to its store file in the given folder.
std::filesystem::path HiveFileOf(Hive hive, const std::filesystem::path& folder) {
    namespace hives = vpx::registry::testing;
    return hive == Hive::CurrentUser ? hives::CurrentUserFile(folder)
                                     : hives::LocalMachineFile(folder);
}

}  // namespace

// Each operation on a damaged store reports the file on standard output and writes nothing.
TEST_F(HalvernTest, ADamagedStoreIsReportedWithItsFileAndLeftAlone) {
    namespace hives = vpx::registry::testing;
    // Both files are damaged; each operation then touches only the file of its own hive.
    hives::DamageHive(hives::CurrentUserFile(dir_));
    const std::string garbage = hives::DamageHive(hives::LocalMachineFile(dir_));
    for (const Operation& op : StoreOperations()) {
        SCOPED_TRACE(op.label);
        const std::filesystem::path file = HiveFileOf(op.hive, dir_);
        testing::internal::CaptureStdout();
        op.call(halvern_);
        const std::string out = testing::internal::GetCapturedStdout();
        // The expected line joins a fixed prefix with the helper's description of the damaged
        // file.
        EXPECT_NE(out.find("The registry store file " + hives::DamagedReport(file)),
                  std::string::npos)
            << out;
        // The file must still hold exactly the bytes held in garbage.
        EXPECT_EQ(hives::FileBytes(file), garbage);
    }
}

// Each operation on a store that cannot be used reports the file once, in the words of the
// failed call: a store that another process keeps locked is waited for once, not a second time
// for the report.
TEST_F(HalvernTest, AStoreThatCannotBeUsedIsReportedAfterOneWait) {
    namespace hives = vpx::registry::testing;
    // Long enough that a busy machine's delays stay well apart from a second wait.
    constexpr int kWaitMs = 1500;
    // The wait for a locked store is set once and held for the whole loop.
    const hives::ScopedBusyTimeout busyWait(kWaitMs);
    for (const hives::HiveFault fault : hives::kHiveFaults) {
        for (const Operation& op : StoreOperations()) {
            SCOPED_TRACE(std::string(hives::HiveFaultName(fault)) + ", " + op.label);
            // A fresh folder for each fault and operation, so a fault left by one case cannot
            // reach the next.
            const hives::ScopedRegistryFolder folder;
            ASSERT_EQ(
                vpx::registry::WriteString(op.hive, "Software\\Varuno Plexim\\S", "v", "kept"),
                vpx::registry::Status::Ok);
            const hives::SpoiledHive spoiled(HiveFileOf(op.hive, folder.path()), fault);
            testing::internal::CaptureStdout();
            const auto start = std::chrono::steady_clock::now();
            op.call(halvern_);
            const auto took = std::chrono::steady_clock::now() - start;
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_NE(out.find(spoiled.Report()), std::string::npos) << out;
            // find and rfind agree only when the report appears exactly once.
            EXPECT_EQ(out.find(spoiled.Report()), out.rfind(spoiled.Report())) << "once: " << out;
            EXPECT_TRUE(spoiled.Untouched());
            if (fault == hives::HiveFault::Busy) {
                // The limit is 1500 * 3 / 2 = 2250 ms: one wait of 1500 ms fits under it, two
                // (3000 ms) do not.
                EXPECT_LT(took, std::chrono::milliseconds(kWaitMs * 3 / 2))
                    << "one wait of " << kWaitMs << " ms, not two";
            }
        }
    }
}

TEST_F(HalvernTest, ThreadsReadWhileTheBaseKeyChanges) {
    // Both bases hold the value, so whichever base a read sees, it finds "v".
    for (const char* base : {"Software\\Varuno Plexim\\T", "Software\\Other\\T"}) {
        ASSERT_EQ(vpx::registry::WriteString(Hive::CurrentUser, base, "n", "v"),
                  vpx::registry::Status::Ok);
    }
    // Counts reads from any thread that came back null or not equal to "v".
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                HeapString v(halvern_.GetINIValue(s("T"), s("n"), s("default"), 0));
                if (v == nullptr || std::strcmp(v.get(), "v") != 0) {
                    ++wrong;
                }
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // Even i switches to "Other" and odd i switches back; the last pass, i = 299, leaves the
        // original base in place.
        halvern_.SetRegistryKey(s(i % 2 == 0 ? "Other" : "Varuno Plexim"));
    }
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(HalvernPaths, BaseKeyJoinsWithOneBackslashAndLongPathsAreRefused) {
    // A base ending in a backslash is joined without another one; 9 + 1100 characters exceeds
    // kMaxKeyPath and gives nullopt.
    EXPECT_EQ(halvern::KeyPath("Software\\", "S"), "Software\\S");
    EXPECT_EQ(halvern::KeyPath("Software\\A", "S"), "Software\\A\\S");
    EXPECT_FALSE(halvern::KeyPath("Software\\", std::string(1100, 'x')).has_value());
}

TEST(HalvernExports, VersionAndFreeFunctions) {
    HeapString version(CHalvern::getVersion());
    // The same string that the JNI layer's kVersion holds.
    EXPECT_STREQ(version.get(), "1.0.1");
    EXPECT_EQ(fnHalvern(), 42);
    EXPECT_EQ(nHalvern, 0);
}
