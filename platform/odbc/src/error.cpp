/*
 * Constructs database errors and gives dialects their display names.
 */
#include "vpx/odbc/error.h"

#include <utility>

#include "vpx/odbc/dialect.h"

namespace vpx::odbc {

// An empty driverText falls back to the message text, so driverText_ repeats the message when no
// separate driver text is given.
DbError::DbError(std::string sqlState, long nativeCode, std::string text, std::string driverText)
    : std::runtime_error(text),
      sqlState_(std::move(sqlState)),
      nativeCode_(nativeCode),
      text_(std::move(text)),
      driverText_(driverText.empty() ? text_ : std::move(driverText)) {}

std::string_view DialectName(Dialect dialect) {
    switch (dialect) {
        case Dialect::Oracle:
            return "Oracle";
        case Dialect::SqlServer:
            return "SQL Server";
        case Dialect::Access:
            return "Access";
        case Dialect::PassThrough:
            break;
    }
    // PassThrough, and any value outside the named cases, yields "PassThrough".
    return "PassThrough";
}

}  // namespace vpx::odbc
