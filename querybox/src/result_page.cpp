/*
 * Builds the text of one result page from one row of query results. PageValues turns the row's
 * cells into placeholder values, and FillPage puts them into the message in order. VisitedColumns
 * walks the same columns with the same skip rule and tells how far that walk got. The
 * IndexInfoList records are matched to the columns by position, so the first record goes with the
 * first column. When the list is shorter than the row, the rest of the columns have no record and
 * are never skipped.
 */
#include "vpx/querybox/result_page.h"

namespace vpx::querybox {

namespace {

// Whether the column is stored as a session variable but not sent, so takes no placeholder.
bool IsSkipped(const IndexInfo* record, const std::string& columnName) {
    // A null record is never skipped. The name must match exactly, letter case included.
    return record != nullptr && record->ColumnName == columnName && record->SendToUser == 0 &&
           record->StoreColumnValue == 1;
}

}  // namespace

// Example: a row of three cells where the second column's record says store 1 and send 0, with
// shown = 2, gives the values of the first and third cells.
std::vector<std::string> PageValues(const std::vector<ResultCell>& row,
                                    const std::vector<std::string>& names,
                                    const IndexInfoList* list, int shown) {
    std::vector<std::string> values;
    // With no list, the default iterator is never compared or dereferenced, because each use first
    // checks list != nullptr.
    auto record = list != nullptr ? list->begin() : IndexInfoList::const_iterator{};
    for (std::size_t column = 0;
         column < row.size() && static_cast<int>(values.size()) < shown; ++column) {
        // The record moves on for every column visited, skipped ones included, so record k stays
        // paired with column k. With a list, `names` must be at least as long as `row`.
        const IndexInfo* info = list != nullptr && record != list->end() ? &*record++ : nullptr;
        if (list != nullptr && IsSkipped(info, names[column])) {
            continue;
        }
        // An empty cell becomes the text NULL.
        values.push_back(row[column].value_or("NULL"));
    }
    return values;
}

// Example: the message "Hi & \& &&" with the values {"A", "B"} gives "Hi A & B&". "\&" gives a
// literal '&'. Once the values run out, each later '&' is copied as it is, and extra values are
// ignored.
std::string FillPage(const std::string& message, const std::vector<std::string>& values) {
    std::string page;
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < message.size(); ++pos) {
        if (message[pos] == '\\' && pos + 1 < message.size() && message[pos + 1] == '&') {
            page += '&';
            ++pos;
        } else if (message[pos] == '&' && next < values.size()) {
            page += values[next++];
        } else {
            page += message[pos];
        }
    }
    return page;
}

// This is the index of the column after the last one walked. Example: the names a, b, c with b
// skipped and shown = 2 give 3; with shown = 1 they give 1. Unlike PageValues, it is bounded by
// names.size(), not by the row.
std::size_t VisitedColumns(const std::vector<std::string>& names, const IndexInfoList* list,
                           int shown) {
    int placed = 0;
    auto record = list != nullptr ? list->begin() : IndexInfoList::const_iterator{};
    std::size_t column = 0;
    for (; column < names.size() && placed < shown; ++column) {
        const IndexInfo* info = list != nullptr && record != list->end() ? &*record++ : nullptr;
        // A skipped column is passed but adds no value, just as in PageValues.
        placed += list != nullptr && IsSkipped(info, names[column]) ? 0 : 1;
    }
    return column;
}

}  // namespace vpx::querybox
