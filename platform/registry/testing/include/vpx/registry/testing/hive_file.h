// What a test can see of a hive's file from outside the store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vpx::registry::testing {

inline std::filesystem::path LocalMachineFile(const std::filesystem::path& folder) {
    return folder / "local_machine.sqlite";
}

inline std::filesystem::path CurrentUserFile(const std::filesystem::path& folder) {
    return folder / "current_user.sqlite";
}

inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every path under `folder`, with the bytes of each file, as one text: what a test compares to
// see that nothing was made or written there.
inline std::string FolderContents(const std::filesystem::path& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        all += entry.path().string() + "\n";
        if (entry.is_regular_file() && !entry.is_symlink()) {
            all += FileBytes(entry.path()) + "\n";
        }
    }
    return all;
}

// The file change counter of the SQLite header (bytes 24-27, big-endian), which SQLite raises
// with every transaction that writes to the file; 0 when the file is missing or shorter.
inline std::uint32_t ChangeCounter(const std::filesystem::path& file) {
    const std::string bytes = FileBytes(file);
    if (bytes.size() < 28) {
        return 0;
    }
    std::uint32_t n = 0;
    for (int i = 24; i < 28; ++i) {
        n = (n << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    }
    return n;
}

// Overwrites the hive file in place with 8 KB that are no store, as damage leaves it; returns
// the bytes, for a test to check that nothing wrote over them.
inline std::string DamageHive(const std::filesystem::path& file) {
    const std::string garbage(8192, '\x5a');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;
    return garbage;
}

// What every report of that file's damage says.
inline std::string DamagedReport(const std::filesystem::path& file) {
    return "\"" + file.string() + "\" is damaged";
}

}  // namespace vpx::registry::testing
