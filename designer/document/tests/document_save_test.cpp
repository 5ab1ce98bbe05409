// Saving a document: the file keeps its mode (it holds the data source's password), a link stays
// a link to the file it names, what is not a regular file is refused, and a save killed at any
// point leaves the old document or the new one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "document_fixture.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/files/testing/file_contents.h"
#include "vpx/files/testing/killed_writer.h"

namespace vpx::document {
namespace {

namespace fs = std::filesystem;
using files::testing::ChildEnd;

using files::testing::ReadWholeFile;

mode_t ModeOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

std::size_t EntryCount(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class DocumentSave : public testing::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        CurrentAppName = "Weather";
        SaveWithoutRegistration = 0;
    }

    // A document of `boxes` Message Boxes and a Query Box that holds the data source's password.
    void Fill(CStatewrightDoc& doc, int boxes) {
        for (int i = 0; i < boxes; ++i) {
            ASSERT_NE(doc.CreateMessageBoxItem(), nullptr);
        }
        ASSERT_NE(doc.CreateQueryBoxItem(), nullptr);
        PushDbInfoToQueryBoxes(doc, "WeatherDsn", "reader", "s3cret");
    }

    // Saves as the designer's Save does, without the registration.
    bool Save(CStatewrightDoc& doc, const fs::path& path) {
        SaveWithoutRegistration = 1;
        return doc.OnSaveDocument(path.string());
    }

    // The number of items in the file, read as the designer opens it.
    std::size_t ItemsIn(const fs::path& path) {
        CStatewrightDoc doc;
        doc.ReadFile(path.string());
        CurrentAppName = "Weather";
        return doc.Items().size();
    }
};

TEST_F(DocumentSave, KeepsTheFilesModeAndWritesThroughLinks) {
    struct Case {
        const char* label;
        mode_t mode;
        const char* opened;  // the path the document was opened by
        std::function<void(const fs::path& dir)> link;
    };
    const auto none = [](const fs::path&) {};
    const Case cases[] = {
        {"0600", 0600, "real/alpha.sdg", none},
        {"0640", 0640, "real/alpha.sdg", none},
        {"0644", 0644, "real/alpha.sdg", none},
        {"a relative link", 0600, "link.sdg",
         [](const fs::path& d) { fs::create_symlink("real/alpha.sdg", d / "link.sdg"); }},
        {"an absolute link", 0600, "link.sdg",
         [](const fs::path& d) { fs::create_symlink(d / "real/alpha.sdg", d / "link.sdg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TempFolder folder;
        fs::create_directory(folder.path() / "real");
        const fs::path real = folder.path() / "real/alpha.sdg";
        {
            CStatewrightDoc old;
            Fill(old, 4);
            old.WriteFile(real.string());
        }
        ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
        c.link(folder.path());
        const fs::path opened = folder.path() / c.opened;
        const bool wasLink = fs::is_symlink(opened);

        CStatewrightDoc doc;
        Fill(doc, 5);
        ASSERT_TRUE(Save(doc, opened)) << ::testing::PrintToString(messages.texts());
        EXPECT_EQ(fs::is_symlink(opened), wasLink);
        EXPECT_EQ(ItemsIn(real), 6u) << "the file the link names holds the new document";
        EXPECT_EQ(ModeOf(real), c.mode);
        EXPECT_NE(ReadWholeFile(real).find("s3cret"), std::string::npos)
            << "the file holding the password";
        EXPECT_EQ(EntryCount(folder.path() / "real"), 1u) << "no temporary file is left";
    }
}

TEST_F(DocumentSave, ATargetThatIsNoRegularFileIsRefusedAndTheDocumentKeepsItsChanges) {
    const fs::path folder = files.path();
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", folder / "weather.sdg");
    CStatewrightDoc doc;
    Fill(doc, 1);
    doc.SetModifiedFlag();
    EXPECT_FALSE(Save(doc, folder / "weather.sdg"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Failed to save document.\nCannot write \"" +
                                       (folder / "weather.sdg").string() + "\" (a link to \"" +
                                       (folder / "pipe").string() +
                                       "\"): it is a FIFO, not a regular file; nothing was "
                                       "changed."});
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    EXPECT_EQ(EntryCount(folder), 2u);
}

TEST_F(DocumentSave, ASaveKilledAtAnyPointLeavesTheOldOrTheNewDocument) {
    const fs::path path = files.path() / "alpha.sdg";
    CStatewrightDoc old;
    Fill(old, 5);
    old.WriteFile(path.string());
    const std::string oldBytes = ReadWholeFile(path);
    CStatewrightDoc doc;
    Fill(doc, 300);
    const auto save = [&] { doc.WriteFile(path.string()); };
    // Whole, the old or the new one; the next save removes what the killed one left.
    const auto check = [&] {
        const std::string now = ReadWholeFile(path);
        EXPECT_TRUE(now == oldBytes || ItemsIn(path) == 301u) << now.size() << " bytes";
        old.WriteFile(path.string());
        EXPECT_EQ(EntryCount(files.path()), 1u);
    };
    int kills = 0;
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        const ChildEnd end = files::testing::KillWriterAt(nth, save);
        ASSERT_NE(end, ChildEnd::Failed);
        if (end == ChildEnd::Finished) {
            EXPECT_EQ(ItemsIn(path), 301u);
            break;
        }
        ++kills;
        check();
    }
    EXPECT_GT(kills, 20) << "the stream's writes count too";
    for (int micros = 0; micros <= 20000; micros += 1000) {
        SCOPED_TRACE(std::to_string(micros) + " microseconds");
        ASSERT_NE(files::testing::KillWriterAfter(std::chrono::microseconds(micros), save),
                  ChildEnd::Failed);
        check();
    }
}

}  // namespace
}  // namespace vpx::document
