#include "vpx/app/open_request.h"

#include <filesystem>

namespace vpx::app {
namespace {

constexpr std::string_view Head = "[open(\"";
constexpr std::string_view Tail = "\")]";

}  // namespace

std::string OpenRequest(std::string_view path) {
    std::string request(Head);
    for (char c : path) {
        request += c;
        if (c == '"') {
            request += '"';
        }
    }
    return request += Tail;
}

std::optional<std::string> ParseOpenRequest(std::string_view request) {
    if (request.size() > MaxOpenRequest || request.size() < Head.size() + Tail.size() ||
        !request.starts_with(Head) || !request.ends_with(Tail)) {
        return std::nullopt;
    }
    const std::string_view quoted =
        request.substr(Head.size(), request.size() - Head.size() - Tail.size());
    std::string path;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '"') {
            // Inside the quotes a quote stands only doubled.
            if (i + 1 >= quoted.size() || quoted[i + 1] != '"') {
                return std::nullopt;
            }
            ++i;
        } else if (quoted[i] == '\0') {
            return std::nullopt;
        }
        path += quoted[i];
    }
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

std::string OpenRequestSocket(const std::string& registryFolder) {
    return (std::filesystem::path(registryFolder) / "statewright.ipc").string();
}

}  // namespace vpx::app
