// The one error type of the database layer.
#pragma once

#include <stdexcept>
#include <string>

namespace vpx::odbc {

// A failed database call: the five-character SQLSTATE, the driver's native error code and the
// error text. On a bridged connection (see Dialect) text() is the text the programs search for
// (for example one containing "ORA-01017" for a failed login on an "Oracle" data source), and
// driverText() keeps what the engine really said. what() returns text().
class DbError : public std::runtime_error {
  public:
    DbError(std::string sqlState, long nativeCode, std::string text, std::string driverText = {});

    const std::string& sqlState() const { return sqlState_; }
    long nativeCode() const { return nativeCode_; }
    const std::string& text() const { return text_; }
    const std::string& driverText() const { return driverText_; }

  private:
    std::string sqlState_;
    long nativeCode_;
    std::string text_;
    std::string driverText_;
};

}  // namespace vpx::odbc
