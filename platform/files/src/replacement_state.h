// The state of one replacement, shared by the replacement by rename and the rewrite in place.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "target.h"
#include "vpx/files/file_replacement.h"

namespace vpx::files {

namespace detail {

// Writes all of data, at *at (advanced as it goes, also when a write fails) or at the file's
// offset; false with errno set when a write failed.
bool WriteAll(int fd, const char* data, std::size_t size, off_t* at = nullptr);

}  // namespace detail

struct FileReplacement::State {
    detail::Target target;
    int targetFd = -1;  // the old file, open for writing; -1 for a new file
    struct stat old {};
    int fd = -1;            // the new bytes: a temporary beside the target, or a memory file
    std::string temporary;  // its path; empty while rewriting in place
    std::string oldBytes;   // rewriting in place: the old contents, put back after a failure
    std::FILE* stream = nullptr;
    int streamError = 0;  // the first failed write through the stream
    bool prepared = false;
    bool done = false;

    ~State() { Discard(); }

    bool InPlace() const { return temporary.empty(); }

    // error 0: `what` says it all.
    [[noreturn]] void Fail(const std::string& what, int error) {
        Discard();
        throw FileError(FileError::Kind::WriteFailed,
                        detail::CannotWrite(
                            target.shown, error == 0 ? what : what + ": " + std::strerror(error)));
    }
    [[noreturn]] void Refuse(const std::string& why) {
        Discard();
        throw FileError(FileError::Kind::Refused,
                        detail::CannotWrite(target.shown, why + "; nothing was changed"));
    }
    // A failure before any byte of the target was written.
    [[noreturn]] void FailUnchanged(const std::string& what, int error) {
        Fail(what + ": " + std::strerror(error) + "; nothing was changed", 0);
    }

    void OpenOld();
    void OpenTemporary();
    void OpenInPlace();
    void CloseStream();
    void InstallByRename();
    void KeepOldBytes();
    void ReserveInPlace();
    int CopyInPlace(off_t size, off_t* written);
    void InstallInPlace();
    [[noreturn]] void PutOldBytesBack(off_t overwritten, int error);
    void Discard();
};

}  // namespace vpx::files
