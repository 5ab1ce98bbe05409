/*
 * Joins the base key and a section into one registry path with a single backslash between them,
 * and refuses any path longer than kMaxKeyPath characters.
 */
#include "halvern_paths.h"

namespace halvern {

std::string JoinKeyPath(std::string_view base, std::string_view section) {
    std::string path(base);
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    path += section;
    return path;
}

std::optional<std::string> KeyPath(std::string_view base, std::string_view section) {
    std::string path = JoinKeyPath(base, section);
    if (path.size() > kMaxKeyPath) {
        return std::nullopt;
    }
    return path;
}

}  // namespace halvern
