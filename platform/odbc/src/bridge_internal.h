// What Connection asks of the bridge beyond the public rules.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state.h"

namespace vpx::odbc::detail {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// Runs `sql` as written on the connection; throws DbError.
std::shared_ptr<Statement> Run(ConnectionState& state, const std::string& sql,
                               const Params& params = {});
// First column of the first row of `sql`, nullopt for no row or NULL.
std::optional<std::string> QueryScalar(ConnectionState& state, const std::string& sql,
                                       const Params& params = {});
std::string GetInfoText(ConnectionState& state, SQLUSMALLINT info);

// The comment that the bridge's "create user" gives the database it makes for an "Oracle"
// account: the mark of the account's own schema.
std::string AccountSchemaComment(std::string_view account);
// Whether the database named like `account` carries that account's mark; throws DbError.
bool IsAccountSchema(ConnectionState& state, const std::string& account);

// Decides the connection's dialect and prepares its session (the account's own database on
// "Oracle", the login's default database on "SQL Server", foreign keys on "Access").
void PrepareSession(ConnectionState& state);
// The primary key columns of `table` in the connection's current database, in key order.
std::vector<std::string> PrimaryKeyColumns(ConnectionState& state, std::string_view table);
// The database name as the programs expect the engine to report it.
std::string ReportedDatabaseName(ConnectionState& state);

}  // namespace vpx::odbc::detail
