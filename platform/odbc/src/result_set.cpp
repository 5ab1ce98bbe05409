/*
 * Turns a shared detail::Statement into rows of text. next() fetches one row within the
 * statement's limits and reads every column into statement.row. The accessors index that cached
 * row and convert the text to a double or an integer on demand. Name lookups ignore letter case
 * and resolve to an index. Reaching the end or calling close() frees the handle. A connection that
 * closed first leaves a null handle, which next() reports as 08003.
 */
#include "vpx/odbc/result_set.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "bridge_internal.h"
#include "odbc_call.h"
#include "state.h"
#include "statement_limit.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc {
namespace {

// Reads column `number` (1-based) of the current row as text; nullopt for NULL.
std::optional<std::string> ReadColumn(detail::Statement& statement, SQLUSMALLINT number) {
    std::string value;
    // Values longer than the buffer are read in chunks by repeated SQLGetData calls on the same
    // column.
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN rc = VPX_ODBC(SQLGetData, statement.handle, number, SQL_C_CHAR, buffer,
                                sizeof buffer, &indicator);
        // SQL_NO_DATA after earlier chunks means the value is complete; what was appended is
        // returned.
        if (rc == SQL_NO_DATA) {
            break;
        }
        detail::Check(rc, "SQLGetData", SQL_HANDLE_STMT, statement.handle);
        if (indicator == SQL_NULL_DATA) {
            return std::nullopt;
        }
        // A truncated chunk fills the buffer but for its terminating zero.
        bool truncated =
            indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer);
        // A 5000-byte value first reports 5000, so 4095 bytes are appended; the next call reports
        // 905, which is appended, and the loop ends.
        value.append(buffer, truncated ? sizeof buffer - 1 : static_cast<size_t>(indicator));
        if (!truncated) {
            break;
        }
    }
    return value;
}

}  // namespace

ResultSet::ResultSet(std::shared_ptr<detail::Statement> statement)
    : statement_(std::move(statement)) {}
ResultSet::ResultSet(ResultSet&&) noexcept = default;
ResultSet& ResultSet::operator=(ResultSet&&) noexcept = default;
ResultSet::~ResultSet() {
    close();
}

bool ResultSet::next() {
    // After the last row, or after close(), further calls return false without touching the
    // driver.
    if (!statement_ || statement_->finished) {
        return false;
    }
    if (statement_->handle == SQL_NULL_HANDLE) {
        throw DbError("08003", 0, "The result set's connection is closed.");
    }
    detail::Statement& s = *statement_;
    try {
        // A row that takes long to compute counts against the statement's time limit.
        const SQLRETURN rc = detail::RunWithinLimits(s, "SQLFetch", detail::StatementCall::Continue,
                                                     [&] { return SQLFetch(s.handle); });
        // At the end the handle is freed at once and finished is set, so the statement holds no
        // driver resources.
        if (rc == SQL_NO_DATA) {
            s.row.clear();
            s.Free();
            s.finished = true;
            return false;
        }
        s.row.clear();
        // Columns are read in ascending order in one pass, as SQLGetData generally requires.
        for (size_t i = 0; i < s.columns.size(); ++i) {
            s.row.push_back(ReadColumn(s, static_cast<SQLUSMALLINT>(i + 1)));
        }
    } catch (const DbError& error) {
        // A failed fetch leaves no current row, so text() then throws 24000. The error is mapped
        // by the statement's dialect and SQL.
        s.row.clear();
        s.onRow = false;
        throw bridge::MapError(s.dialect, error, s.sql);
    }
    // onRow is set only after every column has been read.
    s.onRow = true;
    return true;
}

// Calling close() again does nothing, because statement_ is already null.
void ResultSet::close() {
    if (statement_) {
        statement_->Free();
        statement_->row.clear();
        statement_.reset();
    }
}

int ResultSet::columnCount() const {
    return statement_ ? static_cast<int>(statement_->columns.size()) : 0;
}

namespace {

const detail::Column& ColumnAt(const std::shared_ptr<detail::Statement>& s, int index) {
    // A missing statement, a negative index, or an index at or beyond the column count gives
    // 07009.
    if (!s || index < 0 || index >= static_cast<int>(s->columns.size())) {
        throw DbError("07009", 0, "Column index " + std::to_string(index) + " is out of range.");
    }
    return s->columns[static_cast<size_t>(index)];
}

}  // namespace

std::string ResultSet::columnName(int index) const {
    return ColumnAt(statement_, index).name;
}

int ResultSet::columnSqlType(int index) const {
    return ColumnAt(statement_, index).sqlType;
}

bool ResultSet::hasColumn(std::string_view name) const {
    if (!statement_) {
        return false;
    }
    for (const auto& column : statement_->columns) {
        if (detail::EqualsIgnoringCase(column.name, name)) {
            return true;
        }
    }
    return false;
}

// With duplicate names, the first in column order wins.
int ResultSet::columnIndex(std::string_view name) const {
    if (statement_) {
        for (size_t i = 0; i < statement_->columns.size(); ++i) {
            if (detail::EqualsIgnoringCase(statement_->columns[i].name, name)) {
                return static_cast<int>(i);
            }
        }
    }
    throw DbError("42S22", 0, "Column not found: " + std::string(name));
}

std::optional<std::string> ResultSet::text(int index) const {
    // Called only for its range check, which also guarantees statement_ is not null below.
    ColumnAt(statement_, index);
    if (!statement_->onRow || statement_->row.empty()) {
        throw DbError("24000", 0, "No current row.");
    }
    // nullopt stands for SQL NULL.
    return statement_->row[static_cast<size_t>(index)];
}

std::optional<std::string> ResultSet::text(std::string_view name) const {
    return text(columnIndex(name));
}

std::string ResultSet::textOrEmpty(int index) const {
    return text(index).value_or("");
}
std::string ResultSet::textOrEmpty(std::string_view name) const {
    return text(name).value_or("");
}
bool ResultSet::isNull(int index) const {
    return !text(index).has_value();
}
bool ResultSet::isNull(std::string_view name) const {
    return !text(name).has_value();
}

std::optional<double> ResultSet::real(int index) const {
    auto value = text(index);
    if (!value) {
        return std::nullopt;
    }
    const char* begin = value->c_str();
    char* end = nullptr;
    errno = 0;
    double number = std::strtod(begin, &end);
    // Trailing spaces are allowed ("3.5  "); strtod already skips leading blanks.
    while (end && *end == ' ') {
        ++end;
    }
    // Empty text, text with no number, other trailing characters, or an out-of-range value all
    // give 22018.
    if (value->empty() || end == begin || *end != '\0' || errno == ERANGE) {
        throw DbError("22018", 0,
                      "Column " + columnName(index) + " is not a number: \"" + *value + "\"");
    }
    return number;
}

std::optional<double> ResultSet::real(std::string_view name) const {
    return real(columnIndex(name));
}

std::optional<std::int64_t> ResultSet::integer(int index) const {
    auto value = text(index);
    if (!value) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    long long whole = std::strtoll(value->c_str(), &end, 10);
    // Plain decimal text such as "42" returns directly; overflow sets errno and falls through.
    if (!value->empty() && end && *end == '\0' && errno == 0) {
        return whole;
    }
    // Otherwise the value goes through real(): "4.2e1" gives 42 and "42.5" throws. The 9.0e18
    // limit keeps the cast within the int64 range.
    double number = *real(index);
    if (number != std::trunc(number) || std::fabs(number) > 9.0e18) {
        throw DbError("22018", 0,
                      "Column " + columnName(index) + " is not a whole number: \"" + *value + "\"");
    }
    return static_cast<std::int64_t>(number);
}

std::optional<std::int64_t> ResultSet::integer(std::string_view name) const {
    return integer(columnIndex(name));
}

}  // namespace vpx::odbc
