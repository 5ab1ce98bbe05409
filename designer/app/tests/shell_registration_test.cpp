/*
 * Tests that registering the document type writes a MIME package, a desktop entry and two icons
 * into the data folder the fixture gives as dir_, and that this is done again at every start with
 * the current program path. RegisterDocumentType reports ok, an error text and whether the MIME
 * package changed, and ShellRegistrationPaths names the same files so the tests can read them
 * back. Further cases pin the template string fields by index, the quoting of the Exec key, an
 * entry that is a symlink, and the report when the data folder cannot be made.
 */
#include "vpx/app/shell_registration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "vpx/registry/testing/registry_folder_test.h"

using namespace vpx::app;
namespace fs = std::filesystem;

namespace {

// Reads the whole file through its stream buffer; a missing file gives an empty string, so the
// find checks after it fail instead of crashing.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShellRegistration : public vpx::registry::testing::RegistryFolderTest {};

TEST_F(ShellRegistration, TemplateStringFields) {
    // Fields are taken by index; 0 and 7 are expected empty and index 2 is not pinned here.
    EXPECT_EQ(DocTemplateField(0), "");
    EXPECT_EQ(DocTemplateField(1), "Drafton");
    EXPECT_EQ(DocTemplateField(3), "Drafton Files (*.sdg)");
    EXPECT_EQ(DocTemplateField(4), ".sdg");
    EXPECT_EQ(DocTemplateField(5), "VPXStatewright.Document");
    EXPECT_EQ(DocTemplateField(6), "Drafton Document");
    EXPECT_EQ(DocTemplateField(7), "");
}

TEST_F(ShellRegistration, WritesMimeTypeDesktopEntryAndIcons) {
    auto result = RegisterDocumentType(dir_, "/opt/vpx/bin/statewright");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.mimePackageChanged);

    auto files = ShellRegistrationPaths(dir_);
    const std::string xml = Slurp(files.mimePackage);
    EXPECT_NE(xml.find("<mime-type type=\"application/x-vpxstatewright-document\">"),
              std::string::npos);
    EXPECT_NE(xml.find("<glob pattern=\"*.sdg\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<comment>Drafton Document</comment>"), std::string::npos);

    const std::string desktop = Slurp(files.desktopEntry);
    // rfind with position 0 only matches at the start, so this checks that the file begins with
    // the group header.
    EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(desktop.find("Exec=\"/opt/vpx/bin/statewright\" %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-vpxstatewright-document;\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(files.appIcon));
    EXPECT_TRUE(fs::exists(files.mimeIcon));
    EXPECT_EQ(files.desktopEntry.filename(), "VPXStatewright.Document.desktop");
}

// The entry is overwritten with junk between the runs, so the second run must rewrite it whatever
// it holds, and with the new program path.
TEST_F(ShellRegistration, WrittenAgainAtEveryStart) {
    ASSERT_TRUE(RegisterDocumentType(dir_, "/a/statewright").ok);
    auto files = ShellRegistrationPaths(dir_);
    { std::ofstream(files.desktopEntry) << "damaged"; }

    auto again = RegisterDocumentType(dir_, "/b/statewright");
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.mimePackageChanged) << "the MIME type itself did not change";
    EXPECT_NE(Slurp(files.desktopEntry).find("Exec=\"/b/statewright\" %f"), std::string::npos);
    // Every file beside the entry must end in .desktop, so a scratch file written there and
    // renamed into place must not remain.
    for (const auto& entry : fs::directory_iterator(files.desktopEntry.parent_path())) {
        EXPECT_EQ(entry.path().extension(), ".desktop") << "no temporary file left behind";
    }
}

// The entry is moved away, made owner read/write only and linked back; a second registration must
// write through the link, leaving the link in place and the target's mode unchanged.
TEST_F(ShellRegistration, AnEntryThatIsALinkStaysOneAndKeepsItsFilesMode) {
    ASSERT_TRUE(RegisterDocumentType(dir_, "/a/statewright").ok);
    auto files = ShellRegistrationPaths(dir_);
    // The user keeps the entry elsewhere (a dotfiles folder) and links it in.
    const fs::path kept = dir_ / "dotfiles" / "statewright.desktop";
    fs::create_directories(kept.parent_path());
    fs::rename(files.desktopEntry, kept);
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(kept, files.desktopEntry);

    ASSERT_TRUE(RegisterDocumentType(dir_, "/b/statewright").ok);
    EXPECT_TRUE(fs::is_symlink(files.desktopEntry));
    EXPECT_NE(Slurp(kept).find("Exec=\"/b/statewright\" %f"), std::string::npos);
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ShellRegistration, ProgramPathIsQuotedForTheExecKey) {
    // Trace: the \" in the path becomes \\" and the $ becomes \\$ in the file text, which the C++
    // literal spells with four backslashes each.
    const std::string entry = DesktopEntry("/home/a b/$x\"q/statewright");
    // Exec quoting escapes " and $ with a backslash, which the desktop-entry string escape doubles.
    EXPECT_NE(entry.find("Exec=\"/home/a b/\\\\$x\\\\\"q/statewright\" %f\n"), std::string::npos)
        << entry;
}

TEST_F(ShellRegistration, UnwritableDataFolderIsReported) {
    // A plain file is given as the data folder, so making folders beneath it fails and the error
    // must say "cannot create".
    fs::path file = dir_ / "plain";
    { std::ofstream(file) << "x"; }
    auto result = RegisterDocumentType(file, "/usr/bin/statewright");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot create"), std::string::npos) << result.error;
}

}  // namespace
