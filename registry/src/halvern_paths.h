// Building key paths from the base key; shared by the class and its tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvern {

inline constexpr std::size_t kMaxKeyPath = 1023;

// base, then '\' unless base already ends with one, then the section, however long.
std::string JoinKeyPath(std::string_view base, std::string_view section);
// The same, or nullopt when it is longer than a key path may be.
std::optional<std::string> KeyPath(std::string_view base, std::string_view section);

}  // namespace halvern
