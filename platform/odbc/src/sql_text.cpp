/*
 * Masks single-quoted literals so rules see only the statement's words, then restores them.
 * MaskLiterals numbers each literal in order and replaces it with a marker. UnmaskLiterals puts
 * each literal back by its number, so text rewritten between the two calls keeps its markers
 * intact. The other helpers quote values and MariaDB names, split argument lists, trim text and
 * format seconds.
 */
#include "sql_text.h"

#include <cstdio>

namespace vpx::odbc::detail {

MaskedSql MaskLiterals(std::string_view sql) {
    MaskedSql out;
    size_t i = 0;
    while (i < sql.size()) {
        // "a\x01b" becomes "a", a marker numbered 0, then "b", with literals[0] holding the single
        // byte "\x01".
        if (sql[i] == '\x01') {
            // The statement's own marker byte is kept aside like a literal, so that it is never
            // read as a marker.
            out.text += '\x01' + std::to_string(out.literals.size()) + '\x02';
            out.literals.emplace_back(1, '\x01');
            ++i;
            continue;
        }
        if (sql[i] != '\'') {
            out.text += sql[i++];
            continue;
        }
        size_t end = i + 1;
        // A doubled quote inside a literal is an escaped quote and does not end it.
        for (; end < sql.size(); ++end) {
            if (sql[end] == '\'') {
                if (end + 1 < sql.size() && sql[end + 1] == '\'') {
                    ++end;
                    continue;
                }
                break;
            }
        }
        // An unterminated literal runs to the end of the text and is kept whole. For example,
        // x='it''s' becomes x= followed by marker 0, with literals[0] = 'it''s'.
        size_t stop = end < sql.size() ? end + 1 : sql.size();
        out.text += '\x01' + std::to_string(out.literals.size()) + '\x02';
        out.literals.emplace_back(sql.substr(i, stop - i));
        i = stop;
    }
    return out;
}

std::string UnmaskLiterals(std::string_view text, const std::vector<std::string>& literals) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\x01') {
            size_t end = text.find('\x02', i);
            // The number between the markers indexes literals; at() throws for a number with no
            // literal.
            size_t n = std::stoul(std::string(text.substr(i + 1, end - i - 1)));
            out += literals.at(n);
            i = end + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string LiteralContent(std::string_view literal) {
    std::string out;
    // Text shorter than a pair of quotes yields an empty string.
    if (literal.size() < 2) {
        return out;
    }
    std::string_view body = literal.substr(1, literal.size() - 2);
    for (size_t i = 0; i < body.size(); ++i) {
        out += body[i];
        // Each doubled quote collapses to one.
        if (body[i] == '\'' && i + 1 < body.size() && body[i + 1] == '\'') {
            ++i;
        }
    }
    return out;
}

std::string QuoteLiteral(std::string_view value, bool backslashEscapes) {
    std::string out = "'";
    for (char c : value) {
        // "it's" becomes 'it''s'; with backslashEscapes, a\b becomes 'a\\b'.
        if (c == '\'' || (backslashEscapes && c == '\\')) {
            out += c;
        }
        out += c;
    }
    return out + "'";
}

std::string QuoteName(std::string_view name) {
    std::string out = "`";
    for (char c : name) {
        if (c == '`') {
            out += c;
        }
        out += c;
    }
    return out + "`";
}

std::string SecondsText(long milliseconds) {
    char seconds[32];
    // 1500 gives "1.500", and 42 gives "0.042".
    std::snprintf(seconds, sizeof seconds, "%ld.%03ld", milliseconds / 1000, milliseconds % 1000);
    return seconds;
}

std::string Trim(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> parts;
    std::string current;
    char quote = 0;
    int depth = 0;
    for (char c : text) {
        // Inside quotes, commas and parentheses are plain characters until the same quote
        // character returns.
        if (quote) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // Empty text gives no parts, while "a," gives "a" and "", since a trailing empty part is kept
    // once a comma has been seen.
    if (!Trim(current).empty() || !parts.empty()) {
        parts.push_back(Trim(current));
    }
    return parts;
}

}  // namespace vpx::odbc::detail
