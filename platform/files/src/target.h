// The file that a replacement writes: the end of a chain of symbolic links, checked to be a
// regular file (or nothing yet).
#pragma once

#include <filesystem>
#include <string>

namespace vpx::files::detail {

struct Target {
    std::filesystem::path path;    // links followed
    std::filesystem::path folder;  // where its temporary file goes
    std::string shown;             // how messages name it: the path given, and where it leads
};

// Throws FileError (Refused) for a target that is not a regular file, a loop of links, or a path
// that cannot be looked at.
Target FindTarget(const std::filesystem::path& given);

// "Cannot write <shown>: <why>."
std::string CannotWrite(const std::string& shown, const std::string& why);

}  // namespace vpx::files::detail
