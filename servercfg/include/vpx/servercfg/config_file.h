// Whole-file reads and writes of one configuration file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vpx::servercfg {

// The file's bytes, or none when it is missing or is not a readable regular file.
std::optional<std::string> ReadConfigFile(const std::filesystem::path& path);

enum class WriteOutcome { Written, OpenFailed, WriteFailed };

// Writes the bytes to a temporary file beside `path` and renames it over `path`, so a failed
// write leaves the old file whole. A symbolic link is written through to the file it names. A
// file that existed keeps its mode, owner and group; one the user may not write is left alone
// (OpenFailed). When no replacement can take the old owner, the file is rewritten where it
// stands.
WriteOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vpx::servercfg
