#include "vpx/servercfg/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vpx::servercfg {
namespace {

// Mode for a new file: what a plain create would give under the umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file that a chain of symbolic links ends at (the path itself when it is no link).
std::filesystem::path FollowLinks(std::filesystem::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) {
            break;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool WriteInPlace(int fd, std::string_view bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && ::ftruncate(fd, 0) == 0 && WriteAll(fd, bytes) &&
           ::fsync(fd) == 0;
}

// Writes the bytes to a temporary file beside `target` with the mode (and, when `old` is given,
// the owner and group) of the file it replaces, then renames it over `target`. OpenFailed: no
// temporary file could be made with that owner; nothing was changed.
WriteOutcome ReplaceWith(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                         const struct stat* old) {
    std::string temp = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return WriteOutcome::OpenFailed;
    }
    if (old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return WriteOutcome::OpenFailed;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        return WriteOutcome::Written;
    }
    ::unlink(temp.c_str());
    return WriteOutcome::WriteFailed;
}

// Reads to the end of the file, `expected` bytes as it was measured. TooLarge when it turns out
// to hold more than `maxBytes` (it grew meanwhile); a read error leaves the file unread.
ReadOutcome ReadAll(int fd, std::size_t expected, std::uintmax_t maxBytes, std::string& bytes) {
    // One byte beyond the size measured shows whether the file has grown since.
    bytes.resize(expected + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                return ReadOutcome::TooLarge;
            }
            bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(got * 2, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n == 0) {
            bytes.resize(got);
            return ReadOutcome::Read;
        }
        if (n < 0 && errno != EINTR) {
            return ReadOutcome::CannotOpen;
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

}  // namespace

ConfigFileBytes ReadConfigFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    // Non-blocking, so that a pipe in the file's place cannot hold the program up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    ConfigFileBytes file;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        file.outcome = static_cast<std::uintmax_t>(st.st_size) > maxBytes ? ReadOutcome::TooLarge
                                                                           : ReadOutcome::Read;
    }
    if (file.outcome == ReadOutcome::Read) {
        file.outcome = ReadAll(fd, static_cast<std::size_t>(st.st_size), maxBytes, file.bytes);
        if (file.outcome != ReadOutcome::Read) {
            file.bytes.clear();
        }
    }
    ::close(fd);
    return file;
}

WriteOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = FollowLinks(path);
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Nothing there yet; anything but a file is left for the rename to refuse.
        return ReplaceWith(target, bytes, NewFileMode(), nullptr);
    }
    // The old file is replaced only when the user may write it.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return WriteOutcome::OpenFailed;
    }
    WriteOutcome outcome = WriteOutcome::WriteFailed;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        outcome = ReplaceWith(target, bytes, st.st_mode & 07777, &st);
        if (outcome == WriteOutcome::OpenFailed) {
            // No replacement could take the old owner: write the file where it stands.
            outcome = WriteInPlace(fd, bytes) ? WriteOutcome::Written : WriteOutcome::WriteFailed;
        }
    }
    ::close(fd);
    return outcome;
}

}  // namespace vpx::servercfg
