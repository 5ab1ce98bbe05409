// Replacing a file whole: the new bytes go to a temporary file beside the target, are flushed to
// disk with the old file's mode, owner and group, and then renamed over the target, so a failed or
// killed write leaves either the old file or the new one, never a mixture.
//
// The target is the file that a chain of symbolic links ends at; a target that is not a regular
// file (a device, a FIFO, a socket, a folder, a loop of links) is refused before anything is
// changed. A file the user may write but whose owner a new file cannot take (or in a folder that
// takes no new file) is rewritten where it stands: its old contents are read into memory and the
// room for the new ones is reserved before the first old byte is overwritten, the file is cut to
// the new length only after all new bytes are written, and a failed rewrite puts the old contents
// back. A file system that cannot reserve room refuses such a rewrite. A kill or a crash in the
// middle of a rewrite in place can still leave a mixture. A new file gets the mode that the
// process's umask gives.
//
// Temporary files are named ".<name>.vpx-save-<pid>@<host>.XXXXXX" and are readable by their
// owner alone until they replace the target; each replacement removes the ones beside its target
// that a process of this host left behind and that no longer runs.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vpx::files {

class FileError : public std::runtime_error {
  public:
    enum class Kind {
        Refused,      // the target cannot be written (not a regular file, no permission, no
                      // folder): nothing was written
        WriteFailed,  // writing or installing the new bytes failed: the old file is as it was,
                      // except when a failed rewrite in place could not put the old contents
                      // back (the message says it may be incomplete)
    };
    FileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

// One replacement in two phases: write and Prepare (the new bytes are whole on disk, the target
// untouched), then Install (the rename). Destroyed before Install, it removes its temporary file
// and leaves the target as it was.
class FileReplacement {
  public:
    // Finds and checks the target and opens the temporary file. Throws FileError (Refused).
    explicit FileReplacement(const std::filesystem::path& path);
    ~FileReplacement();
    FileReplacement(FileReplacement&&) noexcept;
    FileReplacement& operator=(FileReplacement&&) noexcept;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file that Install replaces (links followed).
    const std::filesystem::path& Target() const;
    // Where the new bytes go, for writers that stream and seek; owned by this object.
    std::FILE* Stream();
    // Appends bytes to the stream. Throws FileError (WriteFailed).
    void Write(std::string_view bytes);
    // Throws FileError (WriteFailed) when a write through the stream has failed, so that a
    // writer that saw its output fail can report why.
    void CheckStream();
    // Flushes the new bytes to disk and gives them the old file's mode; for a file rewritten in
    // place, they wait in memory, the old contents are read and the room for the new ones is
    // reserved. Throws FileError (WriteFailed, or Refused where room cannot be reserved); the
    // target is untouched.
    void Prepare();
    // Prepares when not yet done, then puts the new bytes in place of the target and flushes the
    // folder. Throws FileError (WriteFailed).
    void Install();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

// The one-shot form: the file at `path` holds `bytes` afterwards. Throws FileError.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vpx::files
