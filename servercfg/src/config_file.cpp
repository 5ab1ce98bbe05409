#include "vpx/servercfg/config_file.h"

#include <fstream>
#include <system_error>

#include "vpx/files/file_replacement.h"

namespace vpx::servercfg {

std::optional<std::string> ReadConfigFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

WriteOutcome WriteConfigFile(const std::filesystem::path& path, std::string_view bytes,
                             std::string* reason) {
    try {
        files::ReplaceFile(path, bytes);
        return WriteOutcome::Written;
    } catch (const files::FileError& error) {
        if (reason != nullptr) {
            *reason = error.what();
        }
        return error.kind() == files::FileError::Kind::Refused ? WriteOutcome::OpenFailed
                                                               : WriteOutcome::WriteFailed;
    }
}

}  // namespace vpx::servercfg
