/*
 * Builds temporary names that carry the writing process's id and this host's name, and parses them
 * back so that RemoveLeftovers deletes only those whose process is gone. TemporaryTemplate and
 * ProcessOf must agree on the layout: a leading dot, the marker, the pid, '@', the host, a dot and
 * six random characters.
 */
#include "leftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <string_view>

namespace vpx::files::detail {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".vpx-save-";
constexpr std::size_t kRandomLength = 6;  // mkstemp's XXXXXX
// Room for the marker, the process, the host and the random part within a name's 255 bytes.
constexpr std::size_t kNameRoom = 120;

const std::string& HostName() {
    static const std::string name = [] {
        std::array<char, 256> buffer{};
        if (::gethostname(buffer.data(), buffer.size() - 1) != 0) {
            return std::string("localhost");
        }
        return std::string(buffer.data());
    }();
    return name;
}

// The process named by a temporary of this host, or 0 when `name` is no such temporary.
pid_t ProcessOf(std::string_view name) {
    // rfind takes the last marker, so a target whose own name contains the marker still parses.
    const std::size_t marker = name.rfind(kMarker);
    if (name.empty() || name.front() != '.' || marker == std::string_view::npos ||
        name.size() < kRandomLength + 1) {
        return 0;
    }
    std::string_view rest = name.substr(marker + kMarker.size());
    const std::size_t at = rest.find('@');
    const std::size_t dot = rest.size() - kRandomLength - 1;
    if (at == std::string_view::npos || at >= dot || rest[dot] != '.' ||
        rest.substr(at + 1, dot - at - 1) != HostName()) {
        return 0;
    }
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + at, pid);
    return ec == std::errc() && end == rest.data() + at && pid > 0 ? pid : 0;
}

bool Runs(pid_t pid) {
    // When this process is the pid, when signal 0 reaches the pid, or when kill fails with
    // anything but ESRCH (EPERM for another user's process), the process counts as running, so
    // only a surely gone process loses its files.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string TemporaryTemplate(const fs::path& folder, const fs::path& target) {
    std::string name = target.filename().string().substr(0, kNameRoom);
    return (folder / ("." + name + std::string(kMarker) + std::to_string(::getpid()) + "@" +
                      HostName() + ".XXXXXX"))
        .string();
}

void RemoveLeftovers(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = ProcessOf(name);
        struct stat st {};
        // lstat keeps a link or a non-regular entry with a matching name from being removed.
        if (pid == 0 || Runs(pid) || ::lstat(it->path().c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;
        }
        ::unlink(it->path().c_str());
    }
}

}  // namespace vpx::files::detail
