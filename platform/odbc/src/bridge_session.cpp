// Deciding a connection's dialect and preparing its session.
#include <algorithm>
#include <cctype>

#include "bridge_internal.h"
#include "odbc_call.h"
#include "vpx/odbc/result_set.h"

namespace vpx::odbc::detail {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<std::string> QueryScalar(ConnectionState& state, const std::string& sql,
                                       const Params& params) {
    auto statement = Run(state, sql, params);
    DescribeColumns(*statement);
    ResultSet rows(statement);
    if (!rows.next()) {
        return std::nullopt;
    }
    return rows.text(0);
}

namespace {

bool IsMariaDb(const std::string& dbms) {
    std::string name = ToLower(dbms);
    return name.find("mariadb") != std::string::npos || name.find("mysql") != std::string::npos;
}

// Runs `sql`, ignoring a failure: used for the session step whose absence the engine reports
// itself later (a login whose default database is gone).
void TryRun(ConnectionState& state, const std::string& sql, const Params& params = {}) {
    try {
        Run(state, sql, params);
    } catch (const DbError&) {
    }
}

std::string QuoteIdentifier(std::string_view name) {
    std::string out = "`";
    for (char c : name) {
        out += c;
        if (c == '`') {
            out += '`';
        }
    }
    return out + "`";
}

// MariaDB's "Unknown database".
constexpr long kUnknownDatabase = 1049;

// An Oracle account is its own schema: the database of the same name. A session left in any
// other database would read and write another account's tables, so a failure fails the open;
// only an account with no database of its own (an administrator) keeps a session with no
// current database, where the engine refuses unqualified names itself.
void UseAccountSchema(ConnectionState& state) {
    if (state.user.empty()) {
        return;
    }
    try {
        Run(state, "USE " + QuoteIdentifier(state.user));
    } catch (const DbError& error) {
        if (error.nativeCode() != kUnknownDatabase || QueryScalar(state, "SELECT DATABASE()")) {
            throw;
        }
    }
}

// The default database that the bridge recorded for a SQL Server login (sp_addlogin).
std::optional<std::string> LoginDefaultDatabase(ConnectionState& state) {
    try {
        return QueryScalar(state, "SELECT default_db FROM vpx_bridge.logins WHERE login = ?",
                           {ToUpper(state.user)});
    } catch (const DbError&) {
        return std::nullopt;
    }
}

}  // namespace

void PrepareSession(ConnectionState& state) {
    if (IsMariaDb(state.dbmsName)) {
        std::string mode = ToUpper(QueryScalar(state, "SELECT @@SESSION.sql_mode").value_or(""));
        state.backslashEscapes = mode.find("NO_BACKSLASH_ESCAPES") == std::string::npos;
        state.dialect = ToUpper(mode).find("ORACLE") != std::string::npos ? Dialect::Oracle
                                                                          : Dialect::SqlServer;
        if (state.dialect == Dialect::Oracle) {
            UseAccountSchema(state);
        } else if (auto database = LoginDefaultDatabase(state)) {
            TryRun(state, "USE " + QuoteIdentifier(*database));
            state.reportedDatabase = *database;
        }
    } else if (ToLower(state.dbmsName).find("sqlite") != std::string::npos) {
        state.dialect = Dialect::Access;
        // The data source asks for foreign keys; a connection string may not, and the server's
        // file relies on them, so a session without them is not used. Its Timeout attribute
        // decides how long a busy file is waited for.
        Run(state, "PRAGMA foreign_keys = ON");
    } else {
        state.dialect = Dialect::PassThrough;
    }
}

std::string AccountSchemaComment(std::string_view account) {
    return "Schema of the account " + std::string(account);
}

bool IsAccountSchema(ConnectionState& state, const std::string& account) {
    const std::optional<std::string> comment = QueryScalar(
        state, "SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?",
        {account});
    return comment == AccountSchemaComment(account);
}

std::vector<std::string> PrimaryKeyColumns(ConnectionState& state, std::string_view table) {
    std::vector<std::string> columns;
    try {
        auto statement = Run(state,
                             "SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                             "AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION",
                             {ToLower(table)});
        DescribeColumns(*statement);
        ResultSet rows(statement);
        while (rows.next()) {
            columns.push_back(rows.textOrEmpty(0));
        }
    } catch (const DbError&) {
        columns.clear();  // the engine then reports the foreign key itself
    }
    return columns;
}

std::string ReportedDatabaseName(ConnectionState& state) {
    switch (state.dialect) {
        case Dialect::Oracle:
            // An Oracle driver reports no database name.
            return "";
        case Dialect::SqlServer: {
            std::string current = QueryScalar(state, "SELECT DATABASE()").value_or("");
            // Names are stored in lower case; report the spelling the login was given.
            if (!state.reportedDatabase.empty() &&
                EqualsIgnoringCase(current, state.reportedDatabase)) {
                return state.reportedDatabase;
            }
            return current;
        }
        case Dialect::Access:
        case Dialect::PassThrough:
            break;
    }
    return GetInfoText(state, SQL_DATABASE_NAME);
}

}  // namespace vpx::odbc::detail
