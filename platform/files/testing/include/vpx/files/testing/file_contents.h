// Reading and laying out files in tests of what a write left behind.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vpx::files::testing {

// The whole contents of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes a file with the given owner, group and mode; false when one of them could not be set.
inline bool PutFile(const std::filesystem::path& file, const std::string& bytes, mode_t mode,
                    uid_t owner = 0, gid_t group = 0) {
    std::ofstream(file, std::ios::binary) << bytes;
    return ::chown(file.c_str(), owner, group) == 0 && ::chmod(file.c_str(), mode) == 0;
}

}  // namespace vpx::files::testing
