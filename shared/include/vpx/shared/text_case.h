// Letter case of ASCII text, as the configuration database's names and keywords compare.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace vpx {

inline char LowerChar(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// True when a and b differ at most in letter case.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerChar(x) == LowerChar(y); });
}

inline std::string ToLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

}  // namespace vpx
