/*
 * Fills values into a statement while keeping, in typed_, one flag per byte that marks the bytes
 * inserted as values. Find skips any match that touches a flagged byte. PutValue keeps text_ and
 * typed_ the same length. PutEverywhere combines the two to replace each marker that lies in the
 * statement's own text.
 */
#include "filling_statement.h"

#include <algorithm>

namespace vpx::querybox::detail {

FillingStatement::FillingStatement(std::string text)
    : text_(std::move(text)), typed_(text_.size(), false) {}

std::size_t FillingStatement::Find(std::string_view what, std::size_t from) const {
    // Steps one byte past each rejected match, so an overlapping later match is still tried when
    // an earlier one touches typed bytes.
    for (std::size_t pos = text_.find(what, from); pos != std::string::npos;
         pos = text_.find(what, pos + 1)) {
        const auto begin = typed_.begin() + static_cast<std::ptrdiff_t>(pos);
        if (std::none_of(begin, begin + static_cast<std::ptrdiff_t>(what.size()),
                         [](bool typed) { return typed; })) {
            return pos;
        }
    }
    return std::string::npos;
}

void FillingStatement::PutValue(std::size_t pos, std::size_t count, const std::string& value) {
    text_.replace(pos, count, value);
    const auto at = typed_.begin() + static_cast<std::ptrdiff_t>(pos);
    // The replaced flags are erased and one true flag is inserted per value byte, so typed_ stays
    // as long as text_.
    typed_.erase(at, at + static_cast<std::ptrdiff_t>(count));
    typed_.insert(typed_.begin() + static_cast<std::ptrdiff_t>(pos), value.size(), true);
}

void FillingStatement::PutEverywhere(std::string_view marker, const std::string& value) {
    // The search resumes just past the inserted value. For example, a marker at 4 replaced by
    // "abc" resumes the search at 7.
    for (std::size_t pos = Find(marker); pos != std::string::npos;
         pos = Find(marker, pos + value.size())) {
        PutValue(pos, marker.size(), value);
    }
}

}  // namespace vpx::querybox::detail
