// The SMS pages of a test run: which values of a record take the result message's placeholders,
// and the page they make.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "vpx/shared/index_info.h"

namespace vpx::querybox {

// One value of a record; nullopt for NULL.
using ResultCell = std::optional<std::string>;

// The values of one record that take placeholders, in order: at most `shown`, skipping the
// columns that `list` (may be null) stores as session variables but does not send. NULL is
// shown as "NULL".
std::vector<std::string> PageValues(const std::vector<ResultCell>& row,
                                    const std::vector<std::string>& names,
                                    const IndexInfoList* list, int shown);

// How many columns, from the first, a page reads to place `shown` values.
std::size_t VisitedColumns(const std::vector<std::string>& names, const IndexInfoList* list,
                           int shown);

// One page: the result message with `values` in its placeholders. Only the message's own
// characters form placeholders and "\&" escapes (shown as "&"); a value is inserted as it is,
// whatever it holds.
std::string FillPage(const std::string& message, const std::vector<std::string>& values);

}  // namespace vpx::querybox
