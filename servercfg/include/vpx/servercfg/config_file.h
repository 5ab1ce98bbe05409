// Whole-file reads and writes of one configuration file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vpx::servercfg {

// The largest configuration file read. The writers' files are a few hundred bytes; a file far
// beyond that is not one of them, and reading it would hold the program up for long.
inline constexpr std::uintmax_t kMaxConfigFileBytes = 4 * 1024 * 1024;

enum class ReadOutcome {
    Read,
    CannotOpen,  // missing, not a regular file, or not readable
    TooLarge,    // more than the limit: nothing of it was read
};

struct ConfigFileBytes {
    ReadOutcome outcome = ReadOutcome::CannotOpen;
    std::string bytes;  // the file's bytes when read
};

// Reads the whole file when it holds no more than `maxBytes`.
ConfigFileBytes ReadConfigFile(const std::filesystem::path& path,
                               std::uintmax_t maxBytes = kMaxConfigFileBytes);

// OpenFailed: the file could not be used and nothing was written; WriteFailed: writing it failed.
enum class WriteOutcome { Written, OpenFailed, WriteFailed };

// Writes the bytes through the one file writer (vpx/files/file_replacement.h): a temporary file
// beside the file, renamed over it, so a failed write leaves the old file whole. A symbolic link
// is written through to the file it names; anything but a regular file is refused. A file that
// existed keeps its mode, owner and group; one the user may not write is left alone
// (OpenFailed). When no replacement can take the old owner, the file is rewritten where it
// stands. `reason`, when given, takes the writer's message on a failure.
WriteOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes,
                             std::string* reason = nullptr);

}  // namespace vpx::servercfg
