// The pages' own rules, apart from their controls: what a key press may make of an edit's text,
// and the checks made when the user leaves the SMS push page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

// The text an edit would hold after `typed` replaces the selection [from, to) of `text`.
std::string TextAfterTyping(std::string_view text, std::size_t from, std::size_t to,
                            std::string_view typed);

// An unsigned 32-bit number written in decimal, blanks around it allowed; none otherwise.
std::optional<std::uint32_t> ParseUnsignedText(std::string_view text);

// The texts of the SMS push page's three number edits.
struct SmsPushTexts {
    std::string pollInterval;
    std::string expiryTime;
    std::string pullFactor;
};

enum class SmsPushField { PollInterval, ExpiryTime, PullFactor };

inline constexpr std::uint32_t kMaxPushPeriod = 90000;

// A refused page: the message to show and the edit to return the user to.
struct PageRefusal {
    std::string message;
    SmsPushField field;
};

// Reads the push numbers into `page`: each an unsigned number, the poll interval and the expiry
// time no more than 90000. The first failure is returned and `page` keeps its old numbers.
std::optional<PageRefusal> StoreSmsPushNumbers(const SmsPushTexts& texts, SmsPushSettings& page);

}  // namespace vpx::servercfg
