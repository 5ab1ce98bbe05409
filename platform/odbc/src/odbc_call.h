// The one place every ODBC and installer call of the layer passes through (fault injection),
// and the reading of a failed call's diagnostics.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <string>

#include "vpx/odbc/error.h"

namespace vpx::odbc::detail {

// Counts the call; true when the fault hook says this call must fail.
bool Intercept(const char* function);
// Notes how long a call took (fault::LongestCallMilliseconds).
void NoteCallTime(std::chrono::steady_clock::duration took);

// Runs `call` unless the hook makes it fail; then returns SQL_ERROR without calling it.
template <class F>
SQLRETURN Odbc(const char* function, F&& call) {
    if (Intercept(function)) {
        return SQL_ERROR;
    }
    const auto start = std::chrono::steady_clock::now();
    const SQLRETURN rc = call();
    NoteCallTime(std::chrono::steady_clock::now() - start);
    return rc;
}

inline bool Succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// The error of the call that just returned `rc` on `handle`: the injected failure when the hook
// made it fail, else the handle's diagnostic records, read once (some drivers misbehave when
// they are read twice), joined by '\n'. The first record gives SQLSTATE and native code.
DbError ErrorOf(const char* function, SQLSMALLINT handleType, SQLHANDLE handle);

// Throws ErrorOf(...) unless `rc` succeeded.
void Check(SQLRETURN rc, const char* function, SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace vpx::odbc::detail

// Calls the ODBC function `fn` through the hook: VPX_ODBC(SQLExecDirect, h, text, len).
#define VPX_ODBC(fn, ...) ::vpx::odbc::detail::Odbc(#fn, [&] { return fn(__VA_ARGS__); })
