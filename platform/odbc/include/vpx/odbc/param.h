// Values bound to a statement's '?' markers.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vpx::odbc {

// SQL NULL as a bound parameter.
struct Null {
    bool operator==(const Null&) const = default;
};

// One bound parameter value ('?' markers, in order). Text is bound as VARCHAR, so a value
// typed by a user never changes what the statement does.
using Param = std::variant<Null, std::string, std::int64_t, double>;
using Params = std::vector<Param>;

}  // namespace vpx::odbc
