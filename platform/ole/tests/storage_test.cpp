/*
 * Tests the compound-file writer and reader and the in-memory storage tree. The fixture gives each
 * test its own temporary folder and a sample document: a MemoryStorage with streams, nested
 * sub-storages and class ids. Tests write it with WriteCompoundFile, read it back with
 * ReadCompoundFile and compare the two trees recursively. Other tests check that a save replaces
 * the old file, that a failed save leaves the old file byte for byte unchanged, and that truncated
 * or scribbled files raise StorageError rather than crash. The last test covers the naming and
 * kind rules of MemoryStorage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vpx/files/fault.h"
#include "vpx/ole/storage.h"

namespace vpx::ole {
namespace {

namespace fs = std::filesystem;

const Guid kRootClass = *Guid::Parse("{1C4A8F21-0000-4000-8000-00000000ABCD}");
const Guid kMessageBox = *Guid::Parse("{191080E5-9496-4877-9166-961C63B1C955}");
const Guid kQueryBox = *Guid::Parse("{7F13710B-2CC7-11D6-920A-0050FC330321}");

class CompoundFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name holds the process id and the test name, so neither concurrent test
        // processes nor separate tests share files; TearDown removes the whole folder.
        dir_ = fs::temp_directory_path() /
               ("vpx-storage-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "doc.sdg").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A document like the designer's: a "Contents" stream and one sub-storage per item.
    static MemoryStorage MakeDocument() {
        MemoryStorage root;
        root.SetClassId(kRootClass);
        root.WriteStream("Contents", Bytes{0x00, 0x00, 0x40, 0x40, 3, 's', 'd', 'g'});
        Storage& one = root.CreateStorage("Embedding 1");
        one.SetClassId(kMessageBox);
        one.WriteStream("Contents", Bytes(5000, 0xAB));  // beyond the small-block limit
        Storage& two = root.CreateStorage("Embedding 2");
        two.SetClassId(kQueryBox);
        // A zero-length stream, so the round trip also covers an empty stream.
        two.WriteStream("Contents", Bytes{});
        // A storage two levels below the root, so ExpectSameTree has to recurse more than once.
        two.CreateStorage("Nested").WriteStream("Deep", Bytes{1, 2, 3});
        return root;
    }

    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    fs::path dir_;
    std::string path_;
};

// Compares class id, stream names and storage names, then each stream's bytes, then recurses into
// each sub-storage; `where` grows into the path shown on failure, e.g. "root/Embedding 2/Nested".
// ASSERT on the name lists stops this level before indexing names the other side lacks.
void ExpectSameTree(const Storage& a, const Storage& b, const std::string& where) {
    EXPECT_EQ(a.ClassId(), b.ClassId()) << where;
    ASSERT_EQ(a.StreamNames(), b.StreamNames()) << where;
    ASSERT_EQ(a.StorageNames(), b.StorageNames()) << where;
    for (const std::string& name : a.StreamNames()) {
        // Dereferencing is sound here because the names come from StreamNames and both sides list
        // the same names.
        EXPECT_EQ(*a.ReadStream(name), *b.ReadStream(name)) << where << "/" << name;
    }
    for (const std::string& name : a.StorageNames()) {
        ExpectSameTree(*a.OpenStorage(name), *b.OpenStorage(name), where + "/" + name);
    }
}

TEST_F(CompoundFileTest, WrittenFileReadsBackWithStreamsStoragesAndClassIds) {
    const MemoryStorage doc = MakeDocument();
    WriteCompoundFile(path_, doc);
    auto back = ReadCompoundFile(path_);
    ExpectSameTree(doc, *back, "root");
    EXPECT_EQ(back->OpenStorage("Embedding 2")->ClassId().ToString(),
              "{7F13710B-2CC7-11D6-920A-0050FC330321}");
    // Only the document is left in the folder: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(CompoundFileTest, NamesCountCharactersNotBytes) {
    std::string longest;
    // 31 two-byte characters make 62 bytes; the limit counts characters, so this name is accepted
    // and the one with "e" appended (32 characters) is refused.
    for (int i = 0; i < 31; ++i) {
        longest += "\xC3\xA9";  // é
    }
    MemoryStorage doc;
    doc.WriteStream(longest, Bytes{1});
    EXPECT_THROW(doc.WriteStream(longest + "e", Bytes{}), StorageError) << "32 characters";
    WriteCompoundFile(path_, doc);
    EXPECT_EQ(ReadCompoundFile(path_)->StreamNames(), std::vector<std::string>{longest});
}

TEST_F(CompoundFileTest, SavingReplacesTheOldFile) {
    WriteCompoundFile(path_, MakeDocument());
    MemoryStorage smaller;
    smaller.WriteStream("Contents", Bytes{9});
    WriteCompoundFile(path_, smaller);
    auto back = ReadCompoundFile(path_);
    EXPECT_EQ(back->StorageNames().size(), 0U);
    EXPECT_EQ(*back->ReadStream("Contents"), Bytes{9});
}

TEST_F(CompoundFileTest, FailedSaveLeavesTheOldFileWhole) {
    WriteCompoundFile(path_, MakeDocument());
    const Bytes before = ReadFile(path_);
    // A save into a folder that does not exist fails before anything is renamed.
    EXPECT_THROW(WriteCompoundFile((dir_ / "missing" / "doc.sdg").string(), MakeDocument()),
                 StorageError);
    EXPECT_EQ(ReadFile(path_), before);
    // A failure at any system call of the write: an error, and the old file as it was.
    files::fault::Scope hook;
    int failures = 0;
    // Raises nth until a write succeeds without the injected failure having fired, which means nth
    // is past the write's last call, so every call has been tried once.
    for (long nth = 1;; ++nth) {
        files::fault::FailAt(nth);
        try {
            WriteCompoundFile(path_, MemoryStorage{});
        } catch (const StorageError& e) {
            ++failures;
            // Every failure's message must name the target path.
            EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
            EXPECT_TRUE(ReadFile(path_) == before) << "call " << nth;
            continue;
        }
        if (!files::fault::Fired()) {
            break;
        }
        // Here the failure fired but the write still succeeded with an empty storage, so the
        // document is rewritten to keep the file equal to `before` for the next round.
        WriteCompoundFile(path_, MakeDocument());  // the injected failure changed nothing
    }
    // At least four distinct calls must have failed, showing that the hook reached into the write.
    EXPECT_GT(failures, 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(CompoundFileTest, TruncatedFilesGiveAnError) {
    WriteCompoundFile(path_, MakeDocument());
    const Bytes whole = ReadFile(path_);
    // The file must be larger than 4096 bytes so that the cuts at half and at size - 512 fall past
    // the header and directory.
    ASSERT_GT(whole.size(), 4096U);
    // Cut at the header, inside the directory and inside the big stream: always an error with
    // the path in its text.
    for (std::size_t cut : {std::size_t{0}, std::size_t{100}, std::size_t{511}, std::size_t{512},
                            whole.size() / 2, whole.size() - 512}) {
        WriteFile(path_, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        try {
            ReadCompoundFile(path_);
            ADD_FAILURE() << "a file cut at " << cut << " of " << whole.size() << " was read";
        } catch (const StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
        }
    }
    // Every other cut, sector by sector: an error or a readable tree, never a crash.
    for (std::size_t cut = 0; cut < whole.size(); cut += 64) {
        WriteFile(path_, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        try {
            ReadCompoundFile(path_);
        } catch (const StorageError&) {
        }
    }
}

TEST_F(CompoundFileTest, CorruptFilesGiveAnError) {
    // 4096 bytes of 'x' carry no compound-file header.
    WriteFile(path_, Bytes(4096, 'x'));
    EXPECT_THROW(ReadCompoundFile(path_), StorageError) << "not a compound file";
    EXPECT_THROW(ReadCompoundFile((dir_ / "none.sdg").string()), StorageError) << "missing file";

    WriteCompoundFile(path_, MakeDocument());
    const Bytes whole = ReadFile(path_);
    // Scribble over each 512-byte sector in turn (header, FAT, directory, data): no crash.
    for (std::size_t at = 0; at + 512 <= whole.size(); at += 512) {
        Bytes broken = whole;
        // Flips every 7th byte of the sector, e.g. bytes 0, 7, …, 511 of the first one (74 bytes),
        // with XOR 0xA5.
        for (std::size_t i = at; i < at + 512; i += 7) {
            broken[i] = static_cast<std::uint8_t>(broken[i] ^ 0xA5);
        }
        WriteFile(path_, broken);
        try {
            ReadCompoundFile(path_);
        } catch (const StorageError&) {
        }
    }
}

TEST(MemoryStorageTest, NamesAndKinds) {
    MemoryStorage s;
    s.WriteStream("A", Bytes{1});
    EXPECT_THROW(s.CreateStorage("A"), StorageError) << "a stream already has that name";
    s.CreateStorage("B");
    EXPECT_THROW(s.WriteStream("B", Bytes{}), StorageError) << "a storage already has that name";
    // A name of 32 ASCII characters is over the limit, as the 32-character name in
    // NamesCountCharactersNotBytes is.
    EXPECT_THROW(s.WriteStream(std::string(32, 'n'), Bytes{}), StorageError) << "name too long";
    EXPECT_THROW(s.WriteStream("", Bytes{}), StorageError) << "empty name";
    EXPECT_FALSE(s.ReadStream("B")) << "a storage is not a stream";
    EXPECT_EQ(s.OpenStorage("A"), nullptr) << "a stream is not a storage";
    // Remove reports whether an entry by that name existed: true the first time, false once it is
    // gone.
    EXPECT_TRUE(s.Remove("A"));
    EXPECT_FALSE(s.Remove("A"));

    s.OpenStorage("B")->WriteStream("C", Bytes{7});
    // Changing the original after CopyOf must not show in the copy.
    auto copy = MemoryStorage::CopyOf(s);
    s.OpenStorage("B")->WriteStream("C", Bytes{8});
    EXPECT_EQ(*copy->OpenStorage("B")->ReadStream("C"), Bytes{7}) << "a copy is deep";
}

}  // namespace
}  // namespace vpx::ole
