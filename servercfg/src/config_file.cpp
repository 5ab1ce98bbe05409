#include "vpx/servercfg/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "vpx/files/file_replacement.h"

namespace vpx::servercfg {
namespace {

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

WriteOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes,
                             std::string* reason) {
    try {
        files::ReplaceFile(path, bytes);
        return WriteOutcome::Written;
    } catch (const files::FileError& error) {
        if (reason != nullptr) {
            *reason = error.what();
        }
        return error.kind() == files::FileError::Kind::Refused ? WriteOutcome::OpenFailed
                                                               : WriteOutcome::WriteFailed;
    }
}

}  // namespace vpx::servercfg
