/*
 * Registers the document type with a freedesktop desktop under the user's data folder. It writes a
 * shared-mime-info package, a desktop entry that starts the program with the file, and one SVG
 * icon stored under two names. ShellRegistrationPaths fixes where each file goes and the text
 * builders make their contents. RegisterDocumentType writes them in turn through the file
 * replacement and reports whether the MIME package text changed.
 */
#include "vpx/app/shell_registration.h"

#include "vpx/document/messages.h"
#include "vpx/files/file_replacement.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vpx::app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view IconName = "vpxstatewright";

// Two state boxes joined by a link: the designer's picture of an SMS application.
constexpr std::string_view IconSvg = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <rect x="1" y="3" width="12" height="9" fill="#ffffff" stroke="#000080" stroke-width="2"/>
  <rect x="19" y="20" width="12" height="9" fill="#ffffc0" stroke="#000080" stroke-width="2"/>
  <path d="M7 12 V24 H17" fill="none" stroke="#000000" stroke-width="2"/>
  <path d="M19 24 L14 21 L14 27 Z" fill="#000000"/>
</svg>
)";

// A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes text to path through the file writer, making its folder first. Empty on success.
std::string WriteFileAtomically(const fs::path& path, std::string_view text) {
    // A folder that already exists is no error; only a real failure returns a message.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        return "cannot create " + path.parent_path().string() + ": " + ec.message();
    }
    try {
        files::ReplaceFile(path, text);
    } catch (const files::FileError& error) {
        return error.what();
    }
    return {};
}

// A desktop-entry Exec argument: double-quoted, with ", `, $ and \ escaped.
std::string QuoteExecArgument(const std::string& arg) {
    // Example: the path /o$t first becomes "/o\$t".
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    // The desktop-entry string escape applies on top: each backslash is written twice.
    std::string escaped;
    // Continuing the example, "/o\$t" is written as "/o\\$t".
    for (char c : out) {
        escaped += c;
        if (c == '\\') {
            escaped += '\\';
        }
    }
    return escaped;
}

// Replaces the first slash, so a type written as application/x-demo gives the icon name
// application-x-demo.
std::string MimeIconName() {
    std::string name(DocumentMimeType);
    name[name.find('/')] = '-';
    return name;
}

}  // namespace

// Returns the n-th newline-separated field, counting from 0: for "a\nb\nc", n = 1 gives "b", n = 2
// gives "c" and n = 3 gives an empty view.
std::string_view DocTemplateField(int n) {
    std::string_view s = DocTemplateString;
    for (int i = 0; i < n; ++i) {
        std::size_t nl = s.find('\n');
        if (nl == std::string_view::npos) {
            return {};
        }
        s.remove_prefix(nl + 1);
    }
    return s.substr(0, s.find('\n'));
}

fs::path UserDataHome() {
    // XDG_DATA_HOME counts only when it holds an absolute path; otherwise HOME/.local/share is
    // used, with /tmp standing in for an unset HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/tmp") / ".local" / "share";
}

ShellRegistrationFiles ShellRegistrationPaths(const fs::path& dataHome) {
    const std::string typeId(DocumentTypeId);
    // The program icon is named by IconName and the MIME icon by the type with its slash replaced,
    // so the two icon files differ only in name and folder.
    return {dataHome / "mime" / "packages" / (typeId + ".xml"),
            dataHome / "applications" / (typeId + ".desktop"),
            dataHome / "icons" / "hicolor" / "scalable" / "apps" / (std::string(IconName) + ".svg"),
            dataHome / "icons" / "hicolor" / "scalable" / "mimetypes" / (MimeIconName() + ".svg")};
}

// The glob ties the document extension to the type, and the sub-class line declares it an OLE
// compound storage file.
std::string MimePackageXml() {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      << "  <mime-type type=\"" << DocumentMimeType << "\">\n"
      << "    <comment>" << DocumentTypeName << "</comment>\n"
      << "    <generic-icon name=\"" << MimeIconName() << "\"/>\n"
      << "    <sub-class-of type=\"application/x-ole-storage\"/>\n"
      << "    <glob pattern=\"*." << document::DocumentExtension << "\"/>\n"
      << "  </mime-type>\n"
      << "</mime-info>\n";
    return x.str();
}

// The Exec line passes the opened file as a single %f argument after the quoted program path.
std::string DesktopEntry(const fs::path& program) {
    std::ostringstream d;
    d << "[Desktop Entry]\n"
      << "Type=Application\n"
      << "Version=1.0\n"
      << "Name=VPX Statewright\n"
      << "Comment=" << DocumentTypeName << "\n"
      << "Exec=" << QuoteExecArgument(program.string()) << " %f\n"
      << "Icon=" << IconName << "\n"
      << "MimeType=" << DocumentMimeType << ";\n"
      << "Terminal=false\n"
      << "Categories=Development;\n";
    return d.str();
}

ShellRegistrationResult RegisterDocumentType(const fs::path& dataHome, const fs::path& program) {
    ShellRegistrationResult result;
    const ShellRegistrationFiles files = ShellRegistrationPaths(dataHome);
    const std::string xml = MimePackageXml();
    // Compared before any write, so the flag tells whether the package on disk differed from the
    // new text, an absent file included.
    result.mimePackageChanged = ReadFile(files.mimePackage) != xml;
    const std::pair<const fs::path*, std::string> writes[] = {
        {&files.mimePackage, xml},
        {&files.desktopEntry, DesktopEntry(program)},
        {&files.appIcon, std::string(IconSvg)},
        {&files.mimeIcon, std::string(IconSvg)},
    };
    // Stops at the first failed write and returns its message; files written before it stay in
    // place.
    for (const auto& [path, text] : writes) {
        if (std::string error = WriteFileAtomically(*path, text); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace vpx::app
