/*
 * Works out the text an edit would hold after typing, and checks the SMS push numbers before they
 * are stored. StoreSmsPushNumbers parses the three texts in page order with ParseUnsignedText, and
 * writes the page only when all of them pass.
 */
#include "vpx/servercfg/page_rules.h"

#include <array>
#include <limits>

#include "vpx/servercfg/config_text.h"

namespace vpx::servercfg {

std::string TextAfterTyping(std::string_view text, std::size_t from, std::size_t to,
                            std::string_view typed) {
    // Positions are clamped and a reversed selection collapses to `from`: for "123", from 2, to 1,
    // the typed text goes after "12" and nothing is removed.
    from = std::min(from, text.size());
    to = std::min(std::max(from, to), text.size());
    std::string out(text.substr(0, from));
    out += typed;
    out += text.substr(to);
    return out;
}

std::optional<std::uint32_t> ParseUnsignedText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (text.empty() || !IsNumericText(text)) {
        return std::nullopt;
    }
    std::uint64_t n = 0;
    for (char c : text) {
        n = n * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit, so "4294967296" gives none, while any number of leading zeros
        // is fine.
        if (n > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(n);
}

std::optional<PageRefusal> StoreSmsPushNumbers(const SmsPushTexts& texts, SmsPushSettings& page) {
    struct Field {
        SmsPushField field;
        const std::string* text;
        std::optional<std::uint32_t> max;
        std::uint32_t* target;
    };
    // Changes go to a copy; `page` is assigned only once all three pass, so a refused expiry time
    // leaves even a valid poll interval unstored.
    SmsPushSettings next = page;
    const std::array<Field, 3> fields = {{
        {SmsPushField::PollInterval, &texts.pollInterval, kMaxPushPeriod, &next.pollInterval},
        {SmsPushField::ExpiryTime, &texts.expiryTime, kMaxPushPeriod, &next.expiryTime},
        {SmsPushField::PullFactor, &texts.pullFactor, std::nullopt, &next.pullFactor},
    }};
    for (const Field& f : fields) {
        const auto value = ParseUnsignedText(*f.text);
        if (!value) {
            return PageRefusal{"Please enter a positive integer.", f.field};
        }
        if (f.max && *value > *f.max) {
            return PageRefusal{
                "Please enter an integer between 0 and " + std::to_string(*f.max) + ".", f.field};
        }
        *f.target = *value;
    }
    page = next;
    return std::nullopt;
}

}  // namespace vpx::servercfg
