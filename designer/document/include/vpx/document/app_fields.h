// The character rules of application and state names, keywords and synopses.
#pragma once

#include <string_view>

namespace vpx::document {

inline constexpr const char* LabelApplicationName = "Application Name";
inline constexpr const char* LabelApplicationKeyword = "Application Keyword";
inline constexpr const char* LabelApplicationSynopsis = "Application Synopsis";
inline constexpr const char* LabelStateKeyword = "State Keyword";

// True when value passes the rules for label; otherwise shows why (caption "VPX Statewright")
// and returns false. A synopsis may hold anything but an apostrophe; every other field only
// digits, ASCII letters, blanks and full stops; keywords also one word with a lower-case letter.
bool ValidateAppField(std::string_view value, std::string_view label);

// True when keyword is "open", "go" or "more", ignoring letter case.
bool IsReservedKeyword(std::string_view keyword);
// The message that refuses a reserved keyword.
std::string ReservedKeywordMessage(std::string_view keyword);

}  // namespace vpx::document
