/*
 * Turns the settings pages into configuration file text and back. The readers of Appman.cfg,
 * GsmService.cfg and Trace.cfg split the text at carriage returns and take each setting by its
 * position, while the push reader searches for its keys anywhere in Appman.cfg's text. Every
 * reader falls back to page defaults instead of failing. The formatters write keys in the order
 * the positional readers expect.
 */
#include "vpx/servercfg/config_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <vector>

namespace vpx::servercfg {
namespace {

// Every written line ends with both characters, and readers need the carriage return: a file whose
// lines end in a line feed alone reads as all defaults.
constexpr std::string_view kLineEnd = "\r\n";
// The baud rates ParseGsmText keeps, compared as exact text, so "09600" or "115200" take the
// default.
constexpr std::array<std::string_view, 5> kBaudRates = {"2400", "4800", "9600", "19200", "38400"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Texts of different lengths never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Drops every character listed in `removed`, wherever it stands: "9 600" becomes "9600".
std::string WithoutChars(std::string_view text, std::string_view removed) {
    std::string out;
    for (char c : text) {
        if (removed.find(c) == std::string_view::npos) {
            out += c;
        }
    }
    return out;
}

// The first `count` lines: each ends at a carriage return, and the next starts two characters
// later (the line feed is skipped unseen). None when a needed line has no carriage return.
std::optional<std::vector<std::string_view>> PositionalLines(std::string_view text,
                                                             std::size_t count) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (lines.size() < count) {
        const std::size_t cr = text.find('\r', start);
        // For "A\r" and a count of 2, the first line is "A" and start becomes 3, past the end, so
        // the second line is refused.
        if (start > text.size() || cr == std::string_view::npos) {
            return std::nullopt;
        }
        lines.push_back(text.substr(start, cr - start));
        // Whatever character follows the carriage return is skipped, line feed or not.
        start = cr + kLineEnd.size();
    }
    return lines;
}

// A positional line's value: the text after its last "=", without blanks and tabs.
struct LineValue {
    bool hasEquals = false;
    std::string value;
};

LineValue ValueOfLine(std::string_view line) {
    // The last "=" counts, so "A = b = c" gives "c"; no "=" gives no value, which callers tell
    // apart from an empty one.
    const std::size_t eq = line.rfind('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    return {true, WithoutChars(line.substr(eq + 1), " \t")};
}

// A text or number setting: a line without "=" is the key alone (an empty value) unless the
// line itself is empty, which gives the default.
std::string TextSetting(std::string_view line, std::string_view fallback) {
    const LineValue v = ValueOfLine(line);
    if (v.hasEquals) {
        return v.value;
    }
    // "MAXSESSIONS" alone gives "", an empty line gives `fallback`.
    return line.empty() ? std::string(fallback) : std::string();
}

// Seconds and counts of the application manager: anything but digits takes the default.
std::string DigitsSetting(std::string_view line, std::string_view fallback) {
    std::string value = TextSetting(line, fallback);
    // IsNumericText accepts an empty text, so the key alone stays empty; "30s" takes the default.
    return IsNumericText(value) ? value : std::string(fallback);
}

// Switches of Appman.cfg stay on unless the value says "false".
bool AppManSwitch(std::string_view line) {
    // A line without "=" has an empty value and reads as on; only "false", in any case, turns a
    // switch off, so "no" or "0" leave it on.
    return !EqualsIgnoringCase(ValueOfLine(line).value, "false");
}

std::uint32_t LeadingNumber(std::string_view value) {
    std::uint64_t n = 0;
    for (char c : value) {
        if (!IsDigit(c)) {
            break;
        }
        // Stops at the first non-digit and saturates at the 32-bit maximum: "12x" gives 12, "x"
        // gives 0, "99999999999" gives 4294967295.
        n = std::min<std::uint64_t>(n * 10 + static_cast<unsigned>(c - '0'),
                                    std::numeric_limits<std::uint32_t>::max());
    }
    return static_cast<std::uint32_t>(n);
}

void AppendSetting(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    // An empty value writes the key alone, which TextSetting reads back as empty.
    if (!value.empty()) {
        out += " = ";
        out += value;
    }
    out += kLineEnd;
}

void AppendSwitch(std::string& out, std::string_view key, bool on) {
    AppendSetting(out, key, on ? "true" : "false");
}

}  // namespace

bool IsNumericText(std::string_view text) {
    return std::ranges::all_of(text, IsDigit);
}

bool IsSmscAddressText(std::string_view text) {
    // Only one plus is removed, so "++1" fails.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    return IsNumericText(text);
}

std::string_view TextBeforeZero(std::string_view bytes) {
    // Without a zero byte find gives npos, which the min turns into the whole text.
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

AppManSettings ParseAppManText(std::string_view text) {
    const AppManSettings defaults = AppManSettings::Defaults();
    // Keys are not checked; fewer than six carriage-return lines give all six defaults, not just
    // the missing ones.
    const auto lines = PositionalLines(text, 6);
    if (!lines) {
        return defaults;
    }
    const auto& l = *lines;
    return {.sessionTimeout = DigitsSetting(l[0], defaults.sessionTimeout),
            .maxSessions = DigitsSetting(l[1], defaults.maxSessions),
            .reload = AppManSwitch(l[2]),
            .reloadPeriod = DigitsSetting(l[3], defaults.reloadPeriod),
            .emulator = AppManSwitch(l[4]),
            .sessionTerminationMessage = AppManSwitch(l[5])};
}

GsmSettings ParseGsmText(std::string_view text) {
    const GsmSettings defaults = GsmSettings::Defaults();
    const auto lines = PositionalLines(text, 3);
    if (!lines) {
        return defaults;
    }
    const auto& l = *lines;
    GsmSettings page;
    page.serialPort = TextSetting(l[0], defaults.serialPort);
    page.baudRate = TextSetting(l[1], defaults.baudRate);
    // The key alone gives an empty text, which is not in the list either.
    if (std::ranges::find(kBaudRates, page.baudRate) == kBaudRates.end()) {
        page.baudRate = defaults.baudRate;
    }
    // The SMS centre's number is kept in international form too ("+" and digits); anything
    // else, and the key alone, is no number.
    page.smscAddress = ValueOfLine(l[2]).value;
    // A rejected address becomes empty, not a default.
    if (!IsSmscAddressText(page.smscAddress) || page.smscAddress == "+") {
        page.smscAddress.clear();
    }
    return page;
}

TraceSettings ParseTraceText(std::string_view text) {
    const auto lines = PositionalLines(text, 1);
    if (!lines) {
        return TraceSettings::Defaults();
    }
    // Unlike Appman.cfg's switches, tracing is on only for "true" in any case; the key alone turns
    // it off.
    return {.tracing = EqualsIgnoringCase(ValueOfLine((*lines)[0]).value, "true")};
}

SmsPushSettings ParseSmsPushText(std::string_view text) {
    static constexpr std::array<std::string_view, 5> kKeys = {
        "SMSPUSH", "PUSHPOLLINTERVAL", "PUSHEXPIRYTIME", "STOREPUSHEDMESSAGES", "PULLFACTOR"};
    // at[i] is key i's first occurrence; the extra slot holds the line end after PULLFACTOR, so
    // each setting ends where the next key begins.
    std::array<std::size_t, kKeys.size() + 1> at{};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // One missing key gives all five defaults, even for keys that were found.
        at[i] = text.find(kKeys[i]);
        if (at[i] == std::string_view::npos) {
            return SmsPushSettings::Defaults();
        }
    }
    at[kKeys.size()] = text.find('\r', at[kKeys.size() - 1]);
    if (at[kKeys.size()] == std::string_view::npos) {
        return SmsPushSettings::Defaults();
    }
    // Each setting runs from its key to the next key (the last to its line end); the value is
    // what follows the last "=", without blanks and without the trailing line end.
    std::array<std::string, kKeys.size()> values;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // A key placed before the previous one leaves a backward span; that setting stays empty,
        // so its switch reads off and its number takes the default.
        if (at[i + 1] < at[i]) {
            continue;
        }
        const std::string_view setting = text.substr(at[i], at[i + 1] - at[i]);
        const std::size_t eq = setting.rfind('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        // Blanks go anywhere, then trailing white space: " true\r\n" becomes "true".
        std::string value = WithoutChars(setting.substr(eq + 1), " ");
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
            value.pop_back();
        }
        values[i] = std::move(value);
    }
    const SmsPushSettings defaults = SmsPushSettings::Defaults();
    auto number = [](const std::string& value, std::uint32_t fallback) {
        // Only an empty value takes the default; "abc" gives 0.
        return value.empty() ? fallback : LeadingNumber(value);
    };
    return {.smsPush = EqualsIgnoringCase(values[0], "true"),
            .storePushedMessages = EqualsIgnoringCase(values[3], "true"),
            .pollInterval = number(values[1], defaults.pollInterval),
            .expiryTime = number(values[2], defaults.expiryTime),
            .pullFactor = number(values[4], defaults.pullFactor)};
}

std::string FormatAppManLines(const AppManSettings& page) {
    std::string out;
    AppendSetting(out, "SESSIONTIMEOUT", page.sessionTimeout);
    AppendSetting(out, "MAXSESSIONS", page.maxSessions);
    AppendSwitch(out, "RELOAD", page.reload);
    AppendSetting(out, "RELOADPERIOD", page.reloadPeriod);
    AppendSwitch(out, "EMULATOR", page.emulator);
    AppendSwitch(out, "SESSIONTERMINATIONMESSAGE", page.sessionTerminationMessage);
    return out;
}

std::string FormatSmsPushLines(const SmsPushSettings& page) {
    std::string out;
    AppendSwitch(out, "SMSPUSH", page.smsPush);
    // Numbers are always written, 0 included, so push lines never stand as the key alone.
    AppendSetting(out, "PUSHPOLLINTERVAL", std::to_string(page.pollInterval));
    AppendSetting(out, "PUSHEXPIRYTIME", std::to_string(page.expiryTime));
    AppendSwitch(out, "STOREPUSHEDMESSAGES", page.storePushedMessages);
    AppendSetting(out, "PULLFACTOR", std::to_string(page.pullFactor));
    return out;
}

std::string FormatGsmLines(const GsmSettings& page) {
    const GsmSettings defaults = GsmSettings::Defaults();
    // Blanks are removed before the empty check, so an all-blank port writes the default.
    std::string port = WithoutChars(page.serialPort, " ");
    std::string out;
    AppendSetting(out, "SERIALPORT", port.empty() ? defaults.serialPort : port);
    AppendSetting(out, "BAUDRATE", page.baudRate.empty() ? defaults.baudRate : page.baudRate);
    // An empty address is written as the key alone.
    AppendSetting(out, "SMSCADDRESS", page.smscAddress);
    return out;
}

std::string FormatTraceLines(const TraceSettings& page) {
    std::string out;
    AppendSwitch(out, "TRACING", page.tracing);
    return out;
}

}  // namespace vpx::servercfg
