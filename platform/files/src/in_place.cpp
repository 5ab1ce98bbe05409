// Rewriting a file where it stands, for a file whose folder takes no new file from the user or
// whose owner a new file cannot take: the old contents are kept in memory and the room for the
// new ones reserved before any old byte is overwritten, and a failure puts the old contents back.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "replacement_state.h"
#include "system_call.h"

namespace vpx::files {

using detail::Call;
using detail::WriteAll;

void FileReplacement::State::OpenInPlace() {
    fd = Call("memfd_create", [] { return ::memfd_create("vpx-save", MFD_CLOEXEC); });
    if (fd < 0) {
        Refuse(std::string("no room for the new contents: ") + std::strerror(errno));
    }
}

void FileReplacement::State::KeepOldBytes() {
    const int in = Call("open", [&] {
        return ::open(target.path.c_str(),
                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    if (in < 0) {
        Refuse(std::string("its old contents cannot be read to keep them while it is rewritten "
                           "where it stands: ") +
               std::strerror(errno));
    }
    struct stat now {};
    if (::fstat(in, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
        ::close(in);
        Refuse("another file took its place while it was being written");
    }
    oldBytes.assign(static_cast<std::size_t>(now.st_size), '\0');
    std::size_t got = 0;
    while (got < oldBytes.size()) {
        const ssize_t n = Call("read", [&] {
            return ::pread(in, oldBytes.data() + got, oldBytes.size() - got,
                           static_cast<off_t>(got));
        });
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(in);
            FailUnchanged("reading its old contents failed", error);
        }
        if (n == 0) {
            break;  // cut shorter meanwhile: what it holds now is what is kept
        }
        got += static_cast<std::size_t>(n);
    }
    oldBytes.resize(got);
    ::close(in);
}

void FileReplacement::State::ReserveInPlace() {
    // The old bytes are kept to be put back, and the room for the new ones is taken before the
    // first old byte is overwritten, so that a full file system fails the save here, not halfway.
    KeepOldBytes();
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0) {
        FailUnchanged("reading the new contents back failed", errno);
    }
    if (size == 0) {
        return;
    }
    int reserved = -1;
    do {
        reserved =
            Call("fallocate", [&] { return ::fallocate(targetFd, FALLOC_FL_KEEP_SIZE, 0, size); });
    } while (reserved != 0 && errno == EINTR);
    if (reserved == 0) {
        return;
    }
    if (errno == EOPNOTSUPP || errno == ENOSYS) {
        Refuse(
            "its file system cannot reserve room for the new contents, so they cannot be "
            "written over the old ones safely");
    }
    FailUnchanged("no room could be reserved for the new contents", errno);
}

// Copies the new bytes over the old ones; 0, or the error that stopped it. `written`: how far the
// old bytes may have been overwritten.
int FileReplacement::State::CopyInPlace(off_t size, off_t* written) {
    std::array<char, 1 << 16> buffer{};
    off_t at = 0;
    while (at < size) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        const bool whole = WriteAll(targetFd, buffer.data(), static_cast<std::size_t>(n), written);
        if (!whole) {
            return errno;
        }
        at = *written;
    }
    return 0;
}

void FileReplacement::State::InstallInPlace() {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const auto oldSize = static_cast<off_t>(oldBytes.size());
    off_t written = 0;
    int error = size < 0 ? errno : CopyInPlace(size, &written);
    if (error == 0 && Call("fsync", [&] { return ::fsync(targetFd); }) != 0) {
        error = errno;
    }
    // Cut to the new length only once all the new bytes are there.
    if (error == 0 && size < oldSize) {
        written = oldSize;
        if (Call("ftruncate", [&] { return ::ftruncate(targetFd, size); }) != 0 ||
            Call("fsync", [&] { return ::fsync(targetFd); }) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        PutOldBytesBack(std::min(written, oldSize), error);
    }
}

void FileReplacement::State::PutOldBytesBack(off_t overwritten, int error) {
    off_t at = 0;
    const auto oldSize = static_cast<off_t>(oldBytes.size());
    const bool back =
        WriteAll(targetFd, oldBytes.data(), static_cast<std::size_t>(overwritten), &at) &&
        Call("ftruncate", [&] { return ::ftruncate(targetFd, oldSize); }) == 0 &&
        Call("fsync", [&] { return ::fsync(targetFd); }) == 0;
    const int backError = errno;
    const std::string failed =
        std::string("rewriting the file where it stands failed: ") + std::strerror(error);
    if (back) {
        Fail(failed + "; its old contents were put back", 0);
    }
    Fail(failed + ", and putting its old contents back failed too (it may be incomplete)",
         backError);
}

}  // namespace vpx::files
