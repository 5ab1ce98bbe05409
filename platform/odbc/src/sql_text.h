// Small helpers for reading and writing SQL text in the bridge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vpx::odbc::detail {

// SQL text whose string literals are replaced by markers "\x01<n>\x02", so that rules match
// only words of the statement. literals[n] keeps its quotes; a "\x01" of the statement itself is
// kept aside the same way, as the literal "\x01".
struct MaskedSql {
    std::string text;
    std::vector<std::string> literals;
};

MaskedSql MaskLiterals(std::string_view sql);
std::string UnmaskLiterals(std::string_view text, const std::vector<std::string>& literals);
// The content of a quoted literal ('it''s' -> it's).
std::string LiteralContent(std::string_view literal);
// A single-quoted literal; backslashes doubled too when the engine treats them as escapes.
std::string QuoteLiteral(std::string_view value, bool backslashEscapes);
// A backquoted MariaDB identifier.
std::string QuoteName(std::string_view name);
// Splits on commas outside quotes and parentheses; each part trimmed.
std::vector<std::string> SplitArguments(std::string_view text);
std::string Trim(std::string_view text);
// A span of milliseconds as MariaDB takes seconds: "1.500".
std::string SecondsText(long milliseconds);

}  // namespace vpx::odbc::detail
