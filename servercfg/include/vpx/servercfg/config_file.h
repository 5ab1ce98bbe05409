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

enum class WriteOutcome { Written, OpenFailed, WriteFailed };

// Writes the bytes to a temporary file beside `path` and renames it over `path`, so a failed
// write leaves the old file whole. A symbolic link is written through to the file it names. A
// file that existed keeps its mode, owner and group; one the user may not write is left alone
// (OpenFailed). When no replacement can take the old owner, the file is rewritten where it
// stands.
WriteOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vpx::servercfg
