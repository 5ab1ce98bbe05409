#include "vpx/files/file_replacement.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "leftovers.h"
#include "replacement_state.h"
#include "system_call.h"

namespace vpx::files {

namespace detail {

bool WriteAll(int fd, const char* data, std::size_t size, off_t* at) {
    while (size > 0) {
        const ssize_t n = at != nullptr
                              ? Call("pwrite", [&] { return ::pwrite(fd, data, size, *at); })
                              : Call("write", [&] { return ::write(fd, data, size); });
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        if (at != nullptr) {
            *at += n;
        }
    }
    return true;
}

}  // namespace detail

namespace {

namespace fs = std::filesystem;
using detail::Call;
using detail::WriteAll;

// The mode a plain create gives under the process's umask. The kernel's record is read first,
// since setting the umask to learn it would race with other threads creating files.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void FileReplacement::State::OpenOld() {
    // Opening for writing is how the user's right to write the file is asked.
    targetFd = Call("open", [&] {
        return ::open(target.path.c_str(),
                      O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    if (targetFd < 0) {
        if (errno != ENOENT) {
            Refuse(std::strerror(errno));
        }
        return;  // a new file
    }
    if (::fstat(targetFd, &old) != 0 || !S_ISREG(old.st_mode)) {
        Refuse("it is not a regular file");
    }
}

void FileReplacement::State::OpenTemporary() {
    std::string name = detail::TemporaryTemplate(target.folder, target.path);
    fd = Call("mkstemp", [&] { return ::mkostemp(name.data(), O_CLOEXEC); });
    if (fd < 0) {
        // A folder that takes no new file from this user, while the old file may be written:
        // rewritten in place. Any other failure (a full disk) leaves the old file alone.
        if (targetFd < 0 || (errno != EACCES && errno != EPERM)) {
            Refuse("no file can be created in \"" + target.folder.string() +
                   "\": " + std::strerror(errno));
        }
        OpenInPlace();
        return;
    }
    temporary = name;
    struct stat now {};
    if (targetFd < 0 || ::fstat(fd, &now) != 0 ||
        (now.st_uid == old.st_uid && now.st_gid == old.st_gid) ||
        Call("fchown", [&] { return ::fchown(fd, old.st_uid, old.st_gid); }) == 0) {
        return;
    }
    if (errno != EPERM) {
        Refuse(std::string("the new file cannot take the old one's owner: ") +
               std::strerror(errno));
    }
    // A new file cannot take the old owner: the old file is rewritten where it stands.
    ::close(fd);
    ::unlink(temporary.c_str());
    fd = -1;
    temporary.clear();
    OpenInPlace();
}

void FileReplacement::State::CloseStream() {
    if (stream != nullptr) {
        const bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
        const int error = errno;
        ::__fpurge(stream);
        std::fclose(stream);
        stream = nullptr;
        if (!flushed && streamError == 0) {
            streamError = error != 0 ? error : EIO;
        }
    }
    if (streamError != 0) {
        Fail("writing the new contents failed", streamError);
    }
}

void FileReplacement::State::InstallByRename() {
    if (Call("rename", [&] { return ::rename(temporary.c_str(), target.path.c_str()); }) != 0) {
        Fail("putting the new contents in place failed", errno);
    }
    temporary.clear();
    // The new file is in place; flushing its folder makes the rename last through a power loss,
    // and a folder that cannot be flushed changes nothing of what the file holds.
    const int folder = Call(
        "open", [&] { return ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (folder >= 0) {
        Call("fsync", [&] { return ::fsync(folder); });
        ::close(folder);
    }
}

void FileReplacement::State::Discard() {
    if (stream != nullptr) {
        ::__fpurge(stream);  // nothing more reaches the file
        std::fclose(stream);
        stream = nullptr;
    }
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    if (targetFd >= 0) {
        ::close(targetFd);
        targetFd = -1;
    }
}

namespace {

// The stream's writes; after one has failed, the stream writes nothing more and Prepare fails.
ssize_t CookieWrite(void* cookie, const char* data, std::size_t size) {
    auto& s = *static_cast<FileReplacement::State*>(cookie);
    if (s.streamError == 0 && !WriteAll(s.fd, data, size)) {
        s.streamError = errno != 0 ? errno : EIO;
    }
    return s.streamError == 0 ? static_cast<ssize_t>(size) : -1;
}

int CookieSeek(void* cookie, off64_t* offset, int whence) {
    const off_t at = ::lseek(static_cast<FileReplacement::State*>(cookie)->fd, *offset, whence);
    if (at < 0) {
        return -1;
    }
    *offset = at;
    return 0;
}

}  // namespace

FileReplacement::FileReplacement(const fs::path& path) : state_(std::make_unique<State>()) {
    state_->target = detail::FindTarget(path);
    detail::RemoveLeftovers(state_->target.folder);
    state_->OpenOld();
    state_->OpenTemporary();
}

FileReplacement::~FileReplacement() = default;
FileReplacement::FileReplacement(FileReplacement&&) noexcept = default;
FileReplacement& FileReplacement::operator=(FileReplacement&&) noexcept = default;

const fs::path& FileReplacement::Target() const {
    return state_->target.path;
}

std::FILE* FileReplacement::Stream() {
    State& s = *state_;
    if (s.done || s.prepared || s.fd < 0) {
        throw std::logic_error("the replacement of " + s.target.shown + " takes no more bytes");
    }
    if (s.stream == nullptr) {
        s.stream = ::fopencookie(&s, "w", {nullptr, CookieWrite, CookieSeek, nullptr});
        if (s.stream == nullptr) {
            s.Fail("writing the new contents failed", errno);
        }
    }
    return s.stream;
}

void FileReplacement::Write(std::string_view bytes) {
    std::FILE* stream = Stream();
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        state_->Fail("writing the new contents failed", errno);
    }
}

void FileReplacement::CheckStream() {
    State& s = *state_;
    if (s.streamError != 0) {
        s.Fail("writing the new contents failed", s.streamError);
    }
}

void FileReplacement::Prepare() {
    State& s = *state_;
    if (s.prepared) {
        return;
    }
    if (s.done || s.fd < 0) {
        throw std::logic_error("the replacement of " + s.target.shown + " is over");
    }
    s.CloseStream();
    if (s.InPlace()) {
        s.ReserveInPlace();
    } else {
        const mode_t mode = s.targetFd >= 0 ? (s.old.st_mode & 07777) : NewFileMode();
        if (Call("fchmod", [&] { return ::fchmod(s.fd, mode); }) != 0) {
            s.Fail("giving the new file the old one's mode failed", errno);
        }
        if (Call("fsync", [&] { return ::fsync(s.fd); }) != 0) {
            s.Fail("flushing the new contents to disk failed", errno);
        }
    }
    s.prepared = true;
}

void FileReplacement::Install() {
    State& s = *state_;
    if (s.done) {
        throw std::logic_error("the replacement of " + s.target.shown + " is over");
    }
    Prepare();
    if (s.InPlace()) {
        s.InstallInPlace();
    } else {
        s.InstallByRename();
    }
    s.done = true;
    s.Discard();
}

void ReplaceFile(const fs::path& path, std::string_view bytes) {
    FileReplacement replacement(path);
    replacement.Write(bytes);
    replacement.Install();
}

}  // namespace vpx::files
