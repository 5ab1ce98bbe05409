// Running one statement with bound parameters.
#include <cstring>
#include <variant>

#include "odbc_call.h"
#include "state.h"
#include "statement_limit.h"
#include "transactions.h"

namespace vpx::odbc::detail {
namespace {

// Keeps each bound value and its length indicator at a fixed address until execution ends.
struct BoundValue {
    std::string text;
    SQLBIGINT integer = 0;
    double real = 0;
    // Holds the byte length of text, or SQL_NULL_DATA; the driver reads it at execution.
    SQLLEN indicator = 0;
};

void BindOne(Statement& statement, SQLUSMALLINT number, const Param& param, BoundValue& value) {
    SQLRETURN rc;
    if (std::holds_alternative<std::int64_t>(param)) {
        value.integer = std::get<std::int64_t>(param);
        rc = VPX_ODBC(SQLBindParameter, statement.handle, number, SQL_PARAM_INPUT, SQL_C_SBIGINT,
                      SQL_BIGINT, 0, 0, &value.integer, 0, &value.indicator);
    } else if (std::holds_alternative<double>(param)) {
        value.real = std::get<double>(param);
        rc = VPX_ODBC(SQLBindParameter, statement.handle, number, SQL_PARAM_INPUT, SQL_C_DOUBLE,
                      SQL_DOUBLE, 0, 0, &value.real, 0, &value.indicator);
    } else {
        // Null and string share the SQL_C_CHAR binding. For Null, text stays empty and the
        // indicator is SQL_NULL_DATA.
        const bool isNull = std::holds_alternative<Null>(param);
        if (!isNull) {
            value.text = std::get<std::string>(param);
        }
        value.indicator = isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(value.text.size());
        // The column size is never 0: empty text and NULL are described as one character wide.
        SQLULEN size = value.text.empty() ? 1 : value.text.size();
        rc = VPX_ODBC(SQLBindParameter, statement.handle, number, SQL_PARAM_INPUT, SQL_C_CHAR,
                      SQL_VARCHAR, size, 0, value.text.data(),
                      static_cast<SQLLEN>(value.text.size()), &value.indicator);
    }
    Check(rc, "SQLBindParameter", SQL_HANDLE_STMT, statement.handle);
}

}  // namespace

void Statement::Free() {
    if (handle != SQL_NULL_HANDLE) {
        // The handle is nulled so that a later Free, from the destructor or the connection, does
        // nothing.
        VPX_ODBC(SQLFreeHandle, SQL_HANDLE_STMT, handle);
        handle = SQL_NULL_HANDLE;
    }
    onRow = false;
}

void BindAll(Statement& statement, const Params& params, std::vector<BoundValue>& values) {
    // Sized once before binding. The driver keeps the addresses of these elements, so the vector
    // must not grow again until execution ends.
    values.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        BindOne(statement, static_cast<SQLUSMALLINT>(i + 1), params[i], values[i]);
    }
}

void ExecuteOn(Statement& statement, const std::string& sql, const Params& params) {
    // Declared here so the bound buffers outlive the SQLExecDirect call.
    std::vector<BoundValue> values;
    BindAll(statement, params, values);
    // Copied because SQLExecDirect takes a non-const SQLCHAR pointer.
    std::string text = sql;
    // A searched UPDATE or DELETE that touches no row answers SQL_NO_DATA: not an error.
    RunWithinLimits(statement, "SQLExecDirect", StatementCall::Start, [&] {
        return SQLExecDirect(statement.handle, reinterpret_cast<SQLCHAR*>(text.data()),
                             static_cast<SQLINTEGER>(text.size()));
    });
}

void PrepareOn(Statement& statement, const std::string& sql) {
    std::string text = sql;
    RunWithinLimits(statement, "SQLPrepare", StatementCall::Start, [&] {
        return SQLPrepare(statement.handle, reinterpret_cast<SQLCHAR*>(text.data()),
                          static_cast<SQLINTEGER>(text.size()));
    });
}

long ExecutePrepared(Statement& statement, const Params& params) {
    // A connection closed since preparing leaves a null handle; this is reported before anything
    // is bound.
    if (statement.handle == SQL_NULL_HANDLE) {
        throw DbError("08003", 0, "The connection is not open.");
    }
    if (statement.owner != nullptr) {
        // A statement with an owner passes it to EnsureBegun before binding and running; one
        // without an owner skips this.
        EnsureBegun(*statement.owner);
    }
    std::vector<BoundValue> values;
    BindAll(statement, params, values);
    const SQLRETURN rc = RunWithinLimits(statement, "SQLExecute", StatementCall::Start,
                                         [&] { return SQLExecute(statement.handle); });
    // No affected row, as with an UPDATE matching nothing, counts as 0 and not as an error.
    if (rc == SQL_NO_DATA) {
        return 0;
    }
    SQLLEN count = -1;
    // A failed SQLRowCount gives -1 instead of throwing.
    if (Succeeded(VPX_ODBC(SQLRowCount, statement.handle, &count))) {
        return static_cast<long>(count);
    }
    return -1;
}

void DescribeColumns(Statement& statement) {
    SQLSMALLINT count = 0;
    Check(VPX_ODBC(SQLNumResultCols, statement.handle, &count), "SQLNumResultCols", SQL_HANDLE_STMT,
          statement.handle);
    // Cleared only after the count succeeds, so a failing SQLNumResultCols leaves the earlier list
    // in place.
    statement.columns.clear();
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        // Names longer than 255 bytes come back truncated by the driver.
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        Check(VPX_ODBC(SQLDescribeCol, statement.handle, i, name, sizeof name, &nameLength, &type,
                       &size, &digits, &nullable),
              "SQLDescribeCol", SQL_HANDLE_STMT, statement.handle);
        // Only the name and SQL type are kept; size, digits and nullability are discarded.
        statement.columns.push_back({reinterpret_cast<const char*>(name), type});
    }
}

}  // namespace vpx::odbc::detail
