// The shell registration of the designer's document type: a shared-mime-info type for ".sdg"
// files, a desktop entry that opens them with the designer, and their icons, written into the
// user's data folder at every start of the designer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vpx::app {

// Document template string 129: "\nDrafton\nDrafton\nDrafton Files (*.sdg)\n.sdg\n
// VPXStatewright.Document\nDrafton Document".
inline constexpr std::string_view DocTemplateString =
    "\nDrafton\nDrafton\nDrafton Files (*.sdg)\n.sdg\nVPXStatewright.Document\nDrafton Document";
inline constexpr std::string_view DocumentTypeId = "VPXStatewright.Document";
inline constexpr std::string_view DocumentTypeName = "Drafton Document";
inline constexpr std::string_view DocumentMimeType = "application/x-vpxstatewright-document";

// Field n (0 window title, 1 document name, 2 new-file name, 3 filter name, 4 extension,
// 5 type id, 6 type name) of the template string; empty past its end.
std::string_view DocTemplateField(int n);

// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path UserDataHome();

struct ShellRegistrationFiles {
    std::filesystem::path mimePackage;   // mime/packages/VPXStatewright.Document.xml
    std::filesystem::path desktopEntry;  // applications/VPXStatewright.Document.desktop
    std::filesystem::path appIcon;       // icons/hicolor/scalable/apps/vpxstatewright.svg
    std::filesystem::path mimeIcon;      // icons/hicolor/scalable/mimetypes/<type>.svg
};
ShellRegistrationFiles ShellRegistrationPaths(const std::filesystem::path& dataHome);

std::string MimePackageXml();
// The desktop entry that opens documents with `program` (quoted for the Exec key).
std::string DesktopEntry(const std::filesystem::path& program);

struct ShellRegistrationResult {
    bool ok = false;
    bool mimePackageChanged = false;  // the MIME database needs rebuilding
    std::string error;
};

// Writes the four files (each to a temporary file renamed over the old one).
ShellRegistrationResult RegisterDocumentType(const std::filesystem::path& dataHome,
                                             const std::filesystem::path& program);

}  // namespace vpx::app
