/*
 * Builds, parses and rewrites ODBC connection strings of the form NAME=value;NAME=value. A value
 * is quoted by wrapping it in braces and doubling each '}'. SplitConnectionString reverses that
 * into ConnectionAttribute records that keep both the unquoted value and the raw text.
 * RedactConnectionString, ConnectionAttributeValue and WithCredentials all work on that split, so
 * they read braces, stray segments and unclosed values the same way.
 */
#include "vpx/odbc/connection_string.h"

#include <algorithm>
#include <cctype>

#include "bridge_internal.h"
#include "connection_string_parts.h"
#include "sql_text.h"

namespace vpx::odbc {
namespace {

// Empty values go out bare. A value with leading or trailing whitespace, or with any of ; { } =,
// needs braces, because otherwise it would be trimmed or would end the attribute early.
bool NeedsBraces(std::string_view value) {
    if (value.empty()) {
        return false;
    }
    if (std::isspace(static_cast<unsigned char>(value.front())) ||
        std::isspace(static_cast<unsigned char>(value.back()))) {
        return true;
    }
    return value.find_first_of(";{}=") != std::string_view::npos;
}

}  // namespace

std::string QuoteConnectionValue(std::string_view value) {
    if (!NeedsBraces(value)) {
        return std::string(value);
    }
    // Each '}' is doubled so the reader can tell it from the closing brace: "a;}b" becomes
    // "{a;}}b}" and "x=1" becomes "{x=1}".
    std::string quoted = "{";
    for (char c : value) {
        quoted += c;
        if (c == '}') {
            quoted += '}';
        }
    }
    quoted += '}';
    return quoted;
}

std::string MakeConnectionString(std::string_view dsn, std::string_view uid, std::string_view pwd) {
    return "DSN=" + QuoteConnectionValue(dsn) + ";UID=" + QuoteConnectionValue(uid) +
           ";PWD=" + QuoteConnectionValue(pwd);
}

std::string RedactConnectionString(std::string_view text) {
    std::string out;
    // Attributes named PWD or PASSWORD, in any case, are dropped. The rest keep their raw text and
    // are joined with ';', so empty segments and segments without '=' disappear.
    for (const auto& attribute : detail::SplitConnectionString(text)) {
        if (detail::EqualsIgnoringCase(attribute.name, "PWD") ||
            detail::EqualsIgnoringCase(attribute.name, "PASSWORD")) {
            continue;
        }
        out += (out.empty() ? "" : ";") + attribute.raw;
    }
    return out;
}

namespace detail {

std::vector<ConnectionAttribute> SplitConnectionString(std::string_view text) {
    std::vector<ConnectionAttribute> out;
    size_t i = 0;
    while (i < text.size()) {
        // A segment ends at the next ';' unless its value opens with '{'. A ';' before any '='
        // marks a segment with no name, and that segment is skipped.
        size_t eq = text.find('=', i);
        size_t semicolon = text.find(';', i);
        if (eq == std::string_view::npos ||
            (semicolon != std::string_view::npos && semicolon < eq)) {
            if (semicolon == std::string_view::npos) {
                break;
            }
            i = semicolon + 1;  // a segment without '=' says nothing
            continue;
        }
        ConnectionAttribute attribute;
        attribute.name = Trim(text.substr(i, eq - i));
        size_t end = eq + 1;
        if (end < text.size() && text[end] == '{') {
            attribute.unclosed = true;
            // Inside braces, "}}" reads as one '}' and a single '}' closes the value. If the text
            // ends first, unclosed stays true and the value holds everything to the end. Example:
            // "PWD={a;}}b}" gives the value "a;}b".
            for (++end; end < text.size(); ++end) {
                if (text[end] == '}') {
                    if (end + 1 < text.size() && text[end + 1] == '}') {
                        attribute.value += '}';
                        ++end;
                        continue;
                    }
                    ++end;
                    attribute.unclosed = false;
                    break;
                }
                attribute.value += text[end];
            }
            // Text between the closing brace and the next ';' is kept in raw but not in value.
            end = std::min(text.find(';', end), text.size());
        } else {
            end = std::min(text.find(';', end), text.size());
            attribute.value = std::string(text.substr(eq + 1, end - eq - 1));
        }
        attribute.raw = std::string(text.substr(i, end - i));
        out.push_back(std::move(attribute));
        // When no ';' followed, this steps past the end, which ends the loop.
        i = end + 1;
    }
    return out;
}

std::string AttributeText(const ConnectionAttribute& attribute) {
    return attribute.unclosed ? attribute.name + "=" + QuoteConnectionValue(attribute.value)
                              : attribute.raw;
}

// When a name repeats, the first attribute with that name wins.
std::string ConnectionAttributeValue(std::string_view text, std::string_view name) {
    for (const auto& attribute : SplitConnectionString(text)) {
        if (EqualsIgnoringCase(attribute.name, name)) {
            return attribute.value;
        }
    }
    return {};
}

std::string WithCredentials(std::string_view text, std::string_view uid, std::string_view pwd) {
    std::string out;
    for (const auto& attribute : SplitConnectionString(text)) {
        if (EqualsIgnoringCase(attribute.name, "UID") ||
            EqualsIgnoringCase(attribute.name, "PWD")) {
            continue;
        }
        // Existing UID and PWD attributes, in any case, are dropped and the new ones are appended
        // last: "DSN=x;PWD=y" with "u" and "p;q" gives "DSN=x;UID=u;PWD={p;q}".
        out += AttributeText(attribute) + ";";
    }
    return out + "UID=" + QuoteConnectionValue(uid) + ";PWD=" + QuoteConnectionValue(pwd);
}

}  // namespace detail
}  // namespace vpx::odbc
