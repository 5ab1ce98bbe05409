// Building ODBC connection strings from values that users type.
#pragma once

#include <string>
#include <string_view>

namespace vpx::odbc {

// Returns `value` ready to stand after "NAME=" in a connection string: unchanged when it is
// plain, else enclosed in braces with every '}' doubled, so that a ';', '=' or brace inside a
// value can never end it or add an attribute.
std::string QuoteConnectionValue(std::string_view value);

// The "DSN=%s;UID=%s;PWD=%s" connection string, each value quoted by QuoteConnectionValue.
std::string MakeConnectionString(std::string_view dsn, std::string_view uid, std::string_view pwd);

// Removes PWD=... from a connection string so it can be shown or logged.
std::string RedactConnectionString(std::string_view connectionString);

}  // namespace vpx::odbc
