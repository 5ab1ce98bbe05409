/*
 * Single-process tests of the registry store in a fresh folder per test: values round-trip with
 * exact type and bytes, key and value names match case-insensitively but keep a stored spelling,
 * hives stay apart, and bad paths and closed or deleted handles are refused. Reads neither create
 * hive files nor wait on another connection's write lock. Some tests reach into the SQLite file
 * directly, to hold locks or to see whether a call changed it.
 */
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "vpx/registry.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/registry_folder_test.h"

using namespace vpx::registry;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A string_view made from a literal stops before its closing NUL, so bytesOf("abc") gives 3 bytes,
// while std::string("abc\0", 4) keeps all 4.
Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

class RegistryStore : public vpx::registry::testing::RegistryFolderTest {};

// One value to store: its name in the key, its registry type and the exact bytes expected back.
struct ValueCase {
    const char* label;
    std::uint32_t type;
    Bytes data;
};

}  // namespace

TEST_F(RegistryStore, ValuesKeepTheirTypeAndExactBytes) {
    // Each case is stored under its label; the cases with and without a trailing NUL, the padded
    // string and the empty ones check that no byte is added or stripped.
    const std::vector<ValueCase> cases = {
        {"string with NUL", REG_SZ, bytesOf(std::string("abc\0", 4))},
        {"string without NUL", REG_SZ, bytesOf("abc")},
        {"empty string value", REG_SZ, Bytes{}},
        {"padded string", REG_SZ, bytesOf(std::string("dsn\0\0\0\0\0", 8))},
        {"expand string", REG_EXPAND_SZ, bytesOf("Self")},
        {"one zero byte", REG_EXPAND_SZ, Bytes{0}},
        {"dword", REG_DWORD, Bytes{0x78, 0x56, 0x34, 0x12}},
        {"binary with zeros", REG_BINARY, Bytes{0, 1, 0, 255}},
        {"empty binary", REG_BINARY, Bytes{}},
    };
    Key key;
    ASSERT_EQ(CreateKey(Hive::LocalMachine, "Software\\Test", &key), Status::Ok);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(SetValue(key, c.label, c.type, c.data.data(),
                           static_cast<std::uint32_t>(c.data.size())),
                  Status::Ok);
        std::uint32_t type = 0;
        // 0xFFFF is a marker the call must overwrite; a null data pointer asks only for type and
        // size.
        std::uint32_t size = 0xFFFF;
        ASSERT_EQ(QueryValue(key, c.label, &type, nullptr, &size), Status::Ok);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.data.size());
        // The path in lower case must reach the same key.
        auto v = ReadValue(Hive::LocalMachine, "software\\test", c.label);
        ASSERT_TRUE(v.found());
        EXPECT_EQ(v->data, c.data);
    }
    std::uint32_t size = 0;
    // A value name never set under an existing key gives NotFound.
    EXPECT_EQ(QueryValue(key, "never written", nullptr, nullptr, &size), Status::NotFound);
}

TEST_F(RegistryStore, SmallBufferReportsMoreDataAndTheSize) {
    ASSERT_EQ(WriteString(Hive::CurrentUser, "Software\\A", "v", "hello"), Status::Ok);
    Key key;
    ASSERT_EQ(OpenKey(Hive::CurrentUser, "Software\\A", &key), Status::Ok);
    std::uint8_t buf[3] = {9, 9, 9};
    std::uint32_t size = sizeof buf;
    // WriteString stored 6 bytes, "hello" and its NUL, so a 3-byte buffer gets MoreData and size
    // is set to the 6 needed.
    EXPECT_EQ(QueryValue(key, "v", nullptr, buf, &size), Status::MoreData);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(buf[0], 9) << "a refused read leaves the buffer alone";
    std::uint8_t big[6];
    size = sizeof big;
    EXPECT_EQ(QueryValue(key, "v", nullptr, big, &size), Status::Ok);
    // Comparing 6 bytes checks the trailing NUL too.
    EXPECT_EQ(std::memcmp(big, "hello", 6), 0);
}

TEST_F(RegistryStore, KeysAreCaseInsensitiveAndCasePreserving) {
    Key key;
    // Disposition reports whether CreateKey made the key or found it.
    Disposition d{};
    ASSERT_EQ(CreateKey(Hive::LocalMachine, "Software\\Varuno Plexim\\Statewright", &key, &d),
              Status::Ok);
    EXPECT_EQ(d, Disposition::CreatedNewKey);
    ASSERT_EQ(CreateKey(Hive::LocalMachine, "SOFTWARE\\varuno plexim\\STATEWRIGHT", &key, &d),
              Status::Ok);
    EXPECT_EQ(d, Disposition::OpenedExistingKey);
    // The handle's path keeps the spelling of the first creation, not the one just passed.
    EXPECT_EQ(key.path, "Software\\Varuno Plexim\\Statewright");
    ASSERT_EQ(
        WriteString(Hive::LocalMachine, "software\\varuno plexim\\statewright", "User DSN", "cfg"),
        Status::Ok);
    EXPECT_EQ(ReadString(Hive::LocalMachine, "Software\\Varuno Plexim\\Statewright", "USER dsn"),
              "cfg");
    std::vector<std::string> names;
    ASSERT_EQ(EnumValues(key, &names), Status::Ok);
    // One value, named as first written, though written and read with other cases.
    EXPECT_EQ(names, std::vector<std::string>{"User DSN"});
    Key software;
    ASSERT_EQ(OpenKey(Hive::LocalMachine, "software", &software), Status::Ok);
    ASSERT_EQ(EnumSubKeys(software, &names), Status::Ok);
    // Enumeration returns the subkey's stored spelling.
    EXPECT_EQ(names, std::vector<std::string>{"Varuno Plexim"});
}

TEST_F(RegistryStore, HivesAreSeparate) {
    ASSERT_EQ(WriteDword(Hive::CurrentUser, "Software\\X", "n", 7), Status::Ok);
    EXPECT_TRUE(ReadValue(Hive::LocalMachine, "Software\\X", "n").missing());
    Key key;
    // Opening the key in the other hive fails even though the same path exists in CurrentUser.
    EXPECT_EQ(OpenKey(Hive::LocalMachine, "Software\\X", &key), Status::NotFound);
}

TEST_F(RegistryStore, MalformedPathsAreRefused) {
    Key key;
    // A doubled backslash makes an empty path component and is refused, as is a single
    // 1100-character component; leading and trailing backslashes are dropped instead.
    EXPECT_EQ(CreateKey(Hive::LocalMachine, "Software\\\\Empty", &key), Status::InvalidArgument);
    EXPECT_EQ(CreateKey(Hive::LocalMachine, std::string(1100, 'k'), &key), Status::InvalidArgument);
    ASSERT_EQ(CreateKey(Hive::LocalMachine, "\\Software\\Trailing\\", &key), Status::Ok);
    EXPECT_EQ(key.path, "Software\\Trailing");
}

TEST_F(RegistryStore, DeletingKeysAndValues) {
    ASSERT_EQ(WriteString(Hive::LocalMachine, "Software\\P\\C", "v", "x"), Status::Ok);
    Key root;
    // An empty path opens the hive's root.
    ASSERT_EQ(OpenKey(Hive::LocalMachine, "", &root), Status::Ok);
    Key child;
    ASSERT_EQ(OpenKey(Hive::LocalMachine, "Software\\P\\C", &child), Status::Ok);
    // DeleteKey removes only a key without subkeys.
    EXPECT_EQ(DeleteKey(root, "Software\\P"), Status::AccessDenied) << "it still has a subkey";
    EXPECT_EQ(DeleteValue(child, "v"), Status::Ok);
    EXPECT_EQ(DeleteValue(child, "v"), Status::NotFound);
    ASSERT_EQ(WriteString(Hive::LocalMachine, "Software\\P\\C", "v", "x"), Status::Ok);
    // DeleteTree matches the path case-insensitively and removes P with everything below it.
    EXPECT_EQ(DeleteTree(root, "software\\p"), Status::Ok);
    EXPECT_TRUE(ReadString(Hive::LocalMachine, "Software\\P\\C", "v").missing());
    const std::uint8_t b = 1;
    // The handle to C is still open but its key is gone, so a write through it reports KeyDeleted.
    EXPECT_EQ(SetValue(child, "v", REG_BINARY, &b, 1), Status::KeyDeleted);
    Key again;
    EXPECT_EQ(OpenKey(Hive::LocalMachine, "Software\\P", &again), Status::NotFound);
    // Only the named tree goes; its parent Software stays.
    EXPECT_EQ(OpenKey(Hive::LocalMachine, "Software", &again), Status::Ok);
}

TEST_F(RegistryStore, ClosedKeyIsRefused) {
    Key key;
    ASSERT_EQ(CreateKey(Hive::LocalMachine, "Software\\Q", &key), Status::Ok);
    ASSERT_EQ(CloseKey(&key), Status::Ok);
    std::uint32_t size = 0;
    // After CloseKey the handle is refused, and a second close is refused as well.
    EXPECT_EQ(QueryValue(key, "v", nullptr, nullptr, &size), Status::InvalidArgument);
    EXPECT_EQ(CloseKey(&key), Status::InvalidArgument);
}

TEST_F(RegistryStore, NothingStoredYetReadsAsMissing) {
    EXPECT_TRUE(ReadString(Hive::LocalMachine, "Software\\Varuno Plexim", "x").missing());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "local_machine.sqlite"))
        << "a read must not create the hive";
}

TEST_F(RegistryStore, ReadsGoOnWhileAnotherConnectionHoldsTheWriteLock) {
    ASSERT_EQ(WriteString(Hive::LocalMachine, "Software\\Locked", "v", "x"), Status::Ok);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "local_machine.sqlite").c_str(), &writer), SQLITE_OK);
    // BEGIN IMMEDIATE makes this second connection take SQLite's write lock and keep it until the
    // rollback below.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Opening an existing key and reading its value need no write lock.
    Key key;
    Disposition d{};
    // The key exists, so CreateKey only opens it, reporting OpenedExistingKey.
    EXPECT_EQ(CreateKey(Hive::LocalMachine, "Software\\Locked", &key, &d), Status::Ok);
    EXPECT_EQ(d, Disposition::OpenedExistingKey);
    EXPECT_EQ(ReadString(Hive::LocalMachine, "software\\locked", "V"), "x");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

TEST_F(RegistryStore, ThreadsReadAndWriteAtOnce) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes and reads a value of its own name, so the value read must be the
        // round just written.
        threads.emplace_back([t, &failures] {
            const std::string name = "n" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                if (WriteDword(Hive::CurrentUser, "Software\\Threads", name,
                               static_cast<std::uint32_t>(i)) != Status::Ok) {
                    ++failures;
                }
                auto v = ReadValue(Hive::CurrentUser, "Software\\Threads", name);
                std::uint32_t n = 0;
                if (!v.found() || v->data.size() != 4 ||
                    (std::memcpy(&n, v->data.data(), 4), n) != static_cast<std::uint32_t>(i)) {
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(RegistryStore, AWriteInsideAReadBatchEndsItAndIsSeen) {
    ASSERT_EQ(WriteString(Hive::CurrentUser, "Software\\Batch", "v", "one"), Status::Ok);
    {
        ReadBatch batch(Hive::CurrentUser);
        // Batches on one hive may nest.
        ReadBatch nested(Hive::CurrentUser);
        EXPECT_EQ(ReadString(Hive::CurrentUser, "Software\\Batch", "v"), "one");
        // A write inside the batch ends it, and the read after it sees the new value.
        EXPECT_EQ(WriteString(Hive::CurrentUser, "Software\\Batch", "v", "two"), Status::Ok);
        EXPECT_EQ(ReadString(Hive::CurrentUser, "Software\\Batch", "v"), "two");
        EXPECT_EQ(WriteString(Hive::CurrentUser, "Software\\Batch\\Child", "w", "x"), Status::Ok);
    }
    // Nothing of the batch is left holding the hive: another connection may write at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "current_user.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE fails if any other connection still holds the write lock on the file.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    {
        // A batch on a hive with no file yet reads it as missing and creates no file.
        ReadBatch onMissingHive(Hive::LocalMachine);
        EXPECT_TRUE(ReadString(Hive::LocalMachine, "Software\\Batch", "v").missing());
        EXPECT_FALSE(std::filesystem::exists(dir_ / "local_machine.sqlite"));
    }
}

TEST_F(RegistryStore, AWriteOfWhatTheValueHoldsAlreadyLeavesTheFileAlone) {
    struct WriteCase {
        const char* label;
        const char* name;
        std::uint32_t type;
        Bytes data;
        bool writes;
    };
    // The cases run in order, each against the state the previous one left, starting from
    // ArrowType holding REG_EXPAND_SZ "Self": the first rewrites the same type and bytes and must
    // not touch the file, the second changes the bytes, and the fifth renames the value by writing
    // it under another case.
    const std::vector<WriteCase> cases = {
        {"the same bytes", "ArrowType", REG_EXPAND_SZ, bytesOf("Self"), false},
        {"other bytes", "ArrowType", REG_EXPAND_SZ, Bytes{0}, true},
        {"the same bytes again", "ArrowType", REG_EXPAND_SZ, Bytes{0}, false},
        {"the same bytes as another type", "ArrowType", REG_BINARY, Bytes{0}, true},
        {"the name in another case", "ARROWTYPE", REG_BINARY, Bytes{0}, true},
        {"no bytes", "ARROWTYPE", REG_BINARY, Bytes{}, true},
        {"no bytes again", "ARROWTYPE", REG_BINARY, Bytes{}, false},
        {"a new value with no bytes", "Other", REG_BINARY, Bytes{}, true},
    };
    Key key;
    ASSERT_EQ(CreateKey(Hive::LocalMachine, "Software\\Varuno Plexim\\Statewright", &key),
              Status::Ok);
    const Bytes self = bytesOf("Self");
    ASSERT_EQ(SetValue(key, "ArrowType", REG_EXPAND_SZ, self.data(), 4), Status::Ok);
    const auto file = vpx::registry::testing::LocalMachineFile(dir_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A changed ChangeCounter of the hive file tells that the call wrote to it.
        const std::uint32_t before = vpx::registry::testing::ChangeCounter(file);
        ASSERT_EQ(
            SetValue(key, c.name, c.type, c.data.data(), static_cast<std::uint32_t>(c.data.size())),
            Status::Ok);
        EXPECT_EQ(vpx::registry::testing::ChangeCounter(file) != before, c.writes);
        auto v = ReadValue(Hive::LocalMachine, "Software\\Varuno Plexim\\Statewright", c.name);
        ASSERT_TRUE(v.found());
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(v->data, c.data);
    }
    std::vector<std::string> names;
    ASSERT_EQ(EnumValues(key, &names), Status::Ok);
    // ARROWTYPE replaced ArrowType rather than adding a second value: one name per value, spelled
    // as last written.
    EXPECT_EQ(names, (std::vector<std::string>{"ARROWTYPE", "Other"}));
    // A deleted key is still refused, whatever the bytes.
    Key root;
    ASSERT_EQ(OpenKey(Hive::LocalMachine, "", &root), Status::Ok);
    ASSERT_EQ(DeleteTree(root, "Software\\Varuno Plexim"), Status::Ok);
    // Even a write with no data pointer and no bytes reports KeyDeleted once the key is gone.
    EXPECT_EQ(SetValue(key, "Other", REG_BINARY, nullptr, 0), Status::KeyDeleted);
}

TEST_F(RegistryStore, RemovingATreeSucceedsWhenItIsGoneAfterwards) {
    struct RemoveCase {
        const char* label;
        const char* parent;
        const char* subKey;
    };
    // Each case first rewrites Software\P\C\D, so every removal starts from the same tree; "c"
    // matches C case-insensitively, and a missing key or parent still counts as removed.
    const RemoveCase cases[] = {
        {"a tree with keys and values below it", "Software\\P", "c"},
        {"a key that is not there", "Software\\P", "Missing"},
        {"a parent that is not there", "Software\\Missing", "c"},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(WriteString(Hive::LocalMachine, "Software\\P\\C\\D", "v", "x"), Status::Ok);
        EXPECT_EQ(RemoveTree(Hive::LocalMachine, c.parent, c.subKey), Status::Ok);
        Key key;
        EXPECT_EQ(OpenKey(Hive::LocalMachine, std::string(c.parent) + "\\" + c.subKey, &key),
                  Status::NotFound);
    }
    Key key;
    EXPECT_EQ(OpenKey(Hive::LocalMachine, "Software\\P", &key), Status::Ok) << "the parent stays";
    // An empty subkey name is refused.
    EXPECT_EQ(RemoveTree(Hive::LocalMachine, "Software\\P", ""), Status::InvalidArgument);
}
