/*
 * Resolves the given path to the file its chain of symbolic links ends at, one link at a time with
 * lstat and read_symlink, and refuses an end that exists but is not a regular file. A missing end
 * is accepted as a new file. Each refusal throws FileError with a message naming both the given
 * path and where the chain led.
 */
#include "target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "vpx/files/file_replacement.h"

namespace vpx::files::detail {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it calls the chain a loop.
constexpr int kMaxLinks = 40;

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a special file";
}

// Example: given "a" linking to "b", messages name it "a" (a link to "b").
std::string Shown(const fs::path& given, const fs::path& target) {
    return given == target ? Quoted(given) : Quoted(given) + " (a link to " + Quoted(target) + ")";
}

[[noreturn]] void Refuse(const fs::path& given, const fs::path& target, const std::string& why) {
    throw FileError(FileError::Kind::Refused,
                    CannotWrite(Shown(given, target), why + "; nothing was changed"));
}

}  // namespace

std::string CannotWrite(const std::string& shown, const std::string& why) {
    return "Cannot write " + shown + ": " + why + ".";
}

Target FindTarget(const fs::path& given) {
    fs::path path = given;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                Refuse(given, path, std::strerror(errno));
            }
            break;  // a new file
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode)) {
                Refuse(given, path,
                       std::string("it is ") + KindOf(st.st_mode) + ", not a regular file");
            }
            break;
        }
        // After kMaxLinks links the chain is refused as a loop, naming only the given path.
        if (links == kMaxLinks) {
            Refuse(given, given, "its symbolic links form a loop");
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            Refuse(given, path, ec.message());
        }
        // A relative link is resolved against the folder holding the link, not the working folder.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    Target target;
    target.path = path;
    // A bare name such as "notes" has no parent, so its temporary goes in the working folder.
    target.folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    target.shown = Shown(given, path);
    return target;
}

}  // namespace vpx::files::detail
