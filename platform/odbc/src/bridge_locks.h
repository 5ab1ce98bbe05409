// The bridge's rules for the table locks of the engines the programs' statements are written
// for: Oracle's "lock table T in exclusive mode" and SQL Server's table hint TABLOCKX.
#pragma once

#include <string>
#include <vector>

#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {

// When `sql` is a table lock of `dialect`'s spelling, the statements to run in its place (in
// out) and true; false for any other statement.
bool TableLockStatement(Dialect dialect, const std::string& sql, const Params& params,
                        const Session& session, std::vector<Statement>& out);

}  // namespace vpx::odbc::bridge
