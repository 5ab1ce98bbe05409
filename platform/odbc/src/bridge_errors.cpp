// The bridge's error rules: an engine error becomes the text the real engine gives, since the
// programs look for those texts (Oracle error numbers, SQL Server's catalog messages).
#include <regex>

#include "bridge_internal.h"
#include "ini_files.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {
namespace {

// MariaDB's error numbers that the rules know.
enum MariaDbError : long {
    kDbCreateExists = 1007,
    kDbDropExists = 1008,
    kAccessDenied = 1045,
    kTableExists = 1050,
    kBadNull = 1048,
    kDupEntry = 1062,
    kParse = 1064,
    kNoSuchTable = 1146,
    kDataTooLong = 1406,
    kCannotUser = 1396,
    kRowIsReferenced = 1451,
    kNoReferencedRow = 1452,
    kTableAccessDenied = 1142,
    kDbAccessDenied = 1044,
    kSpecificAccessDenied = 1227,
    kSocketConnect = 2002,
    kTcpConnect = 2003,
    kUnknownHost = 2005,
    kServerGone = 2006,
    kLostConnection = 2013,
    // The session's statement time limit cancelled the statement: the server is running and
    // answered, where a server that stops answering leaves the driver to give up (2013).
    kStatementTimeout = 1969,
};

// The ODBC state of a statement cancelled by its timeout.
constexpr const char* kTimeoutState = "HYT00";

// The first capture group of the first case-insensitive match of `pattern` anywhere in `text`,
// compiled anew on each call. It is empty when nothing matches, so the messages built from it show
// an empty name rather than failing. Example: FailedAccount on "Operation DROP USER failed for
// 'BOB'@'%'" gives BOB.
std::string FirstGroup(const std::string& text, const char* pattern) {
    std::smatch m;
    if (std::regex_search(text, m, std::regex(pattern, std::regex::icase))) {
        return m[1].str();
    }
    return {};
}

// The account that "Operation X USER failed for 'NAME'@'%'" names.
std::string FailedAccount(const std::string& text) {
    return FirstGroup(text, "USER failed for '([^']*)'");
}

// The account that a "create user NAME ..." statement names, as the engine folds it: an unquoted
// name in upper case.
std::string CreatedAccount(std::string_view statement) {
    std::smatch m;
    const std::string text(statement);
    if (!std::regex_search(
            text, m, std::regex("^\\s*create\\s+user\\s+(\"?)([\\w$#]+)", std::regex::icase))) {
        return {};
    }
    // Group 1 is the optional opening double quote. A quoted name keeps its case and a bare one is
    // folded: create user "Bob" gives Bob, create user bob gives BOB.
    return m[1].length() > 0 ? m[2].str() : detail::ToUpper(m[2].str());
}

// The Oracle text for a MariaDB error, or empty when no rule applies; MapError then returns the
// error untouched. `context` is the failed statement, read only by the database-exists case.
std::string OracleText(const DbError& error, std::string_view context) {
    const std::string& text = error.driverText();
    switch (error.nativeCode()) {
        // 1007 becomes ORA-01920 only when the failed statement is a "create user". A plain
        // "create database" names no account, so it falls through to an empty text.
        case kDbCreateExists: {
            // The account's own schema is a database of its name: one that is there already
            // takes the name, as another user would.
            const std::string account = CreatedAccount(context);
            if (!account.empty()) {
                return "ORA-01920: user name '" + account +
                       "' conflicts with another user or role name";
            }
            break;
        }
        case kAccessDenied:
            // MariaDB says "using password: NO" when the login sent no password; only that case is
            // reported as a null password.
            if (text.find("using password: NO") != std::string::npos) {
                return "ORA-01005: null password given; logon denied";
            }
            return "ORA-01017: invalid username/password; logon denied";
        case kSocketConnect:
            return "ORA-12560: TNS:protocol adapter error";
        case kTcpConnect:
        case kUnknownHost:
        case kServerGone:
        case kLostConnection:
            return "ORA-12545: Connect failed because target host or object does not exist";
        case kStatementTimeout:
            return "ORA-01013: user requested cancel of current operation";
        case kCannotUser:
            // 1396 covers both account operations; the operation word in the driver text picks the
            // message, and any other operation falls through to an empty text.
            if (text.find("DROP USER") != std::string::npos) {
                return "ORA-01918: user '" + FailedAccount(text) + "' does not exist";
            }
            if (text.find("CREATE USER") != std::string::npos) {
                return "ORA-01920: user name '" + FailedAccount(text) +
                       "' conflicts with another user or role name";
            }
            break;
        case kDupEntry:
            return "ORA-00001: unique constraint violated";
        case kNoReferencedRow:
            return "ORA-02291: integrity constraint violated - parent key not found";
        case kRowIsReferenced:
            return "ORA-02292: integrity constraint violated - child record found";
        case kNoSuchTable:
            return "ORA-00942: table or view does not exist";
        case kTableExists:
            return "ORA-00955: name is already used by an existing object";
        case kBadNull:
            // Example: "Column 'NAME' cannot be null" gives "ORA-01400: cannot insert NULL into
            // (NAME)".
            return "ORA-01400: cannot insert NULL into (" + FirstGroup(text, "Column '([^']*)'") +
                   ")";
        case kDataTooLong:
            // The name after "for column" skips one optional quote or backtick and stops at the
            // next quote, backtick or blank. Example: "Data too long for column 'CODE' at row 1"
            // gives CODE.
            return "ORA-12899: value too large for column " +
                   FirstGroup(text, "for column [`']?([^`' ]*)");
        case kParse:
            return "ORA-00900: invalid SQL statement";
        case kTableAccessDenied:
        case kDbAccessDenied:
        case kSpecificAccessDenied:
            return "ORA-01031: insufficient privileges";
        default:
            break;
    }
    return {};
}

// Unlike the driver-text rules, the database names for 1007 and 1008 come from the statement
// itself, skipping an optional '['. Example: "drop database [Sales]" names Sales.
std::string SqlServerText(const DbError& error, std::string_view context) {
    const std::string& text = error.driverText();
    std::string statement(context);
    switch (error.nativeCode()) {
        case kDbDropExists:
            return "Cannot drop the database '" +
                   FirstGroup(statement, "drop\\s+database\\s+\\[?([\\w$#]+)") +
                   "', because it does not exist in the system catalog.";
        case kDbCreateExists:
            return "Database '" + FirstGroup(statement, "create\\s+database\\s+\\[?([\\w$#]+)") +
                   "' already exists. Choose a different database name.";
        case kCannotUser:
            if (text.find("DROP USER") != std::string::npos) {
                return "'" + FailedAccount(text) +
                       "' is not a valid login or you do not have permission.";
            }
            if (text.find("CREATE USER") != std::string::npos) {
                return "The server principal '" + FailedAccount(text) + "' already exists.";
            }
            break;
        case kAccessDenied:
            // Example: "Access denied for user 'sa'@'localhost'" gives "Login failed for user
            // 'sa'.".
            return "Login failed for user '" + FirstGroup(text, "for user '([^']*)'") + "'.";
        case kSocketConnect:
        case kTcpConnect:
        case kUnknownHost:
        case kServerGone:
        case kLostConnection:
            return "[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access "
                   "denied.";
        case kStatementTimeout:
            return "Query timeout expired";
        case kTableExists:
            return "There is already an object named '" + FirstGroup(text, "Table '([^']*)'") +
                   "' in the database.";
        case kDupEntry:
            return "Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate "
                   "key in object.";
        case kNoReferencedRow:
            return "The statement conflicted with the FOREIGN KEY constraint.";
        case kRowIsReferenced:
            return "The DELETE statement conflicted with the REFERENCE constraint.";
        default:
            break;
    }
    return {};
}

// Only SQLite's locked and busy texts are mapped here; every other SQLite error yields an empty
// text and so passes through unchanged.
std::string AccessText(const DbError& error, std::string_view context) {
    const std::string& text = error.driverText();
    // SQLite's "database is locked" is the Access engine's file-in-use error.
    if (text.find("database is locked") != std::string::npos ||
        text.find("database is busy") != std::string::npos) {
        // The file is named when the connection string at hand names it; a statement's error
        // has no file to name.
        std::string file = FirstGroup(std::string(context), "(?:Database|DBQ)=\\{?([^;}]*)");
        // Example: a context holding "DBQ=app.db;" gives "Could not use 'app.db'; file already in
        // use."
        return "Could not use " +
               (file.empty() ? std::string("the database file") : "'" + file + "'") +
               "; file already in use.";
    }
    return {};
}

}  // namespace

// Picks the dialect's rule and, when it yields a text, builds a new error. That error keeps the
// native code, with the driver text as its last argument and the mapped text in place of the
// message. PassThrough, and any error without a rule, return `error` as given.
DbError MapError(Dialect dialect, const DbError& error, std::string_view context) {
    std::string text;
    switch (dialect) {
        case Dialect::Oracle:
            text = OracleText(error, context);
            break;
        case Dialect::SqlServer:
            text = SqlServerText(error, context);
            break;
        case Dialect::Access:
            text = AccessText(error, context);
            break;
        case Dialect::PassThrough:
            break;
    }
    if (text.empty()) {
        return error;
    }
    // A statement cut off by its time limit gets the ODBC timeout state in place of the driver's
    // own; every other mapped error keeps its SQL state.
    const bool timedOut = error.nativeCode() == kStatementTimeout;
    return DbError(timedOut ? kTimeoutState : error.sqlState(), error.nativeCode(), text,
                   error.driverText());
}

// The dialect comes from the data source's Driver entry in its ini. A MariaDB or MySQL driver name
// means Oracle or SQL Server, a SQLite one means Access, and anything else, or an empty data
// source name, passes through.
Dialect DialectOfDataSource(std::string_view dsnView) {
    std::string dsn(dsnView);
    if (dsn.empty()) {
        return Dialect::PassThrough;
    }
    std::string ini = detail::DataSourceIni(dsn);
    std::string lower = detail::DriverIdentity(detail::IniValue(ini, dsn, "Driver"));
    if (lower.find("maodbc") != std::string::npos || lower.find("mariadb") != std::string::npos ||
        lower.find("myodbc") != std::string::npos) {
        // Oracle when the data source's INITSTMT contains ORACLE in any letter case, for instance
        // one that sets an Oracle SQL mode; otherwise SQL Server.
        std::string init = detail::IniValue(ini, dsn, "INITSTMT");
        return detail::ToUpper(init).find("ORACLE") != std::string::npos ? Dialect::Oracle
                                                                         : Dialect::SqlServer;
    }
    if (lower.find("sqlite") != std::string::npos) {
        return Dialect::Access;
    }
    return Dialect::PassThrough;
}

}  // namespace vpx::odbc::bridge
