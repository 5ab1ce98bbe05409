// Reading the attributes of a connection string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vpx::odbc::detail {

struct ConnectionAttribute {
    std::string name;       // as written
    std::string value;      // braces removed, "}}" read as "}"
    std::string raw;        // the whole "NAME=value" text as written
    bool unclosed = false;  // a braced value that the text ends inside
};

std::vector<ConnectionAttribute> SplitConnectionString(std::string_view text);
// The attribute as it is to be written again: as written, or closed when its brace never was,
// so that it cannot take in what follows it.
std::string AttributeText(const ConnectionAttribute& attribute);
// The value of attribute `name` (any case); "" when missing.
std::string ConnectionAttributeValue(std::string_view text, std::string_view name);
// The string with UID and PWD replaced by the given values (quoted as needed).
std::string WithCredentials(std::string_view text, std::string_view uid, std::string_view pwd);

}  // namespace vpx::odbc::detail
