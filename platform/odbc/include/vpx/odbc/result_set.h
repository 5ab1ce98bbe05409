// Rows of a query, read forward one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vpx::odbc {

namespace detail {
struct Statement;
}

// The rows of one query. Starts before the first row: call next() to move onto each row.
// Columns are read by 0-based index or by name, the name compared ignoring letter case
// (engines report "APP_NAME", "App_name" or "app_name" for the same column).
// NULL is distinct from the empty string: text() gives nullopt for NULL.
// Movable, not copyable; it must not be used after its Connection is closed (it then throws).
class ResultSet {
  public:
    explicit ResultSet(std::shared_ptr<detail::Statement> statement);
    ResultSet(ResultSet&&) noexcept;
    ResultSet& operator=(ResultSet&&) noexcept;
    ~ResultSet();

    // Moves to the next row; false (and the set is closed) after the last one.
    bool next();
    // Frees the statement. Called by the destructor.
    void close();

    int columnCount() const;
    // The column's name as the engine reports it.
    std::string columnName(int index) const;
    // The column's ODBC SQL type (SQL_VARCHAR, SQL_INTEGER, SQL_TYPE_TIMESTAMP, ...).
    int columnSqlType(int index) const;
    // Index of the named column ignoring case; throws DbError (SQLSTATE "42S22") when missing.
    int columnIndex(std::string_view name) const;
    // True when the set has a column of that name (ignoring case).
    bool hasColumn(std::string_view name) const;

    // The current row's value as text; nullopt for NULL. Throws DbError when no row is current.
    std::optional<std::string> text(int index) const;
    std::optional<std::string> text(std::string_view name) const;
    // The same, with NULL read as "" (as the class library's string fields do).
    std::string textOrEmpty(int index) const;
    std::string textOrEmpty(std::string_view name) const;
    bool isNull(int index) const;
    bool isNull(std::string_view name) const;
    // The value as a whole number (a decimal such as "12.00" is accepted when it is whole);
    // nullopt for NULL; throws DbError (SQLSTATE "22018") when it is not a number.
    std::optional<std::int64_t> integer(int index) const;
    std::optional<std::int64_t> integer(std::string_view name) const;
    std::optional<double> real(int index) const;
    std::optional<double> real(std::string_view name) const;

  private:
    std::shared_ptr<detail::Statement> statement_;
};

}  // namespace vpx::odbc
