// Whole-file reads and writes of one configuration file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vpx::servercfg {

// The file's bytes, or none when it is missing or is not a readable regular file.
std::optional<std::string> ReadConfigFile(const std::filesystem::path& path);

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
