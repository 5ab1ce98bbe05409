// Building key paths from the base key; shared by the class and its tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvern {

inline constexpr std::size_t kMaxKeyPath = 1023;

// base, then '\' unless base already ends with one, then the section. Too long: nullopt.
std::optional<std::string> KeyPath(std::string_view base, std::string_view section);

}  // namespace halvern
