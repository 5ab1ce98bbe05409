// Table locks on MariaDB and SQLite. The engines the statements are written for lock a table
// for the rest of the transaction: Oracle with "lock table T in exclusive mode", SQL Server with
// the table hint TABLOCKX ("select count(*) from T with (tablockx, holdlock)"); two
// transactions that take one table's lock so run one after the other. MariaDB locks tables only
// outside transactions (LOCK TABLES ends the open one), so there the lock is one named after
// the database and the table (GET_LOCK), which the connection gives back when the transaction
// ends; statements that do not take it never wait for it. SQLite holds the file's write lock
// from a transaction's first statement ("BEGIN IMMEDIATE"), so there the hint has nothing to add
// and is left out.
#include "bridge_locks.h"

#include "bridge_internal.h"
#include "sql_scan.h"
#include "sql_text.h"

namespace vpx::odbc::bridge {
namespace {

using detail::IsNameChar;
using detail::IsWordChar;
using detail::SqlScanner;

// MariaDB's error number of a lock wait that ran out.
constexpr long kLockWaitTimeout = 1205;

// The lock's name as the engine computes it: named locks are server-wide, so the database is
// part of it; hashed, since a name may not exceed 64 characters. `table` is a plain name.
std::string LockName(const std::string& table) {
    return "CONCAT('vpx.', MD5(CONCAT_WS('.', DATABASE(), '" + table + "')))";
}

// How long the lock waits, in seconds: as long as the engine waits for a row's lock.
std::string LockWait(const Session& session) {
    if (session.lockWaitMs <= 0) {
        return "@@innodb_lock_wait_timeout";
    }
    return detail::SecondsText(session.lockWaitMs);
}

Statement LockStep(std::string_view table, const Session& session) {
    const std::string key = detail::ToUpper(table);
    return {"SELECT GET_LOCK(" + LockName(key) + ", " + LockWait(session) + ")", {}, key};
}

// "lock table NAME in exclusive mode": the name.
bool ReadOracleLock(const std::string& sql, std::string_view& table) {
    SqlScanner s(sql);
    s.Blanks();
    return s.Keyword("lock") && s.Blanks() && s.Keyword("table") && s.Blanks() &&
           !(table = s.Run(IsNameChar)).empty() && s.Blanks() && s.Keyword("in") && s.Blanks() &&
           s.Keyword("exclusive") && s.Blanks() && s.Keyword("mode") && s.StatementEnd();
}

// A table hint "with (hint, ...)" that holds TABLOCKX, after "from NAME" of a select.
struct TableHint {
    std::string_view table;
    std::size_t start = 0;  // where the blanks before "with" begin
    std::size_t end = 0;    // after the ')'
};

// Reads "with (word, ...)" at the scanner; true when TABLOCKX is among the words.
bool ReadExclusiveHints(SqlScanner& s) {
    s.Blanks();
    if (!s.Keyword("with")) {
        return false;
    }
    s.Blanks();
    if (!s.Char('(')) {
        return false;
    }
    bool exclusive = false;
    for (;;) {
        s.Blanks();
        const std::string_view hint = s.Run(IsWordChar);
        if (hint.empty()) {
            return false;
        }
        exclusive = exclusive || detail::EqualsIgnoringCase(hint, "tablockx");
        s.Blanks();
        if (s.Char(')')) {
            return exclusive;
        }
        if (!s.Char(',')) {
            return false;
        }
    }
}

// The first "from NAME with (... tablockx ...)" of a select (masked text).
bool FindExclusiveHint(const std::string& text, TableHint& hint) {
    SqlScanner start(text);
    start.Blanks();
    if (!start.Keyword("select")) {
        return false;
    }
    for (std::size_t i = start.pos(); i < text.size(); ++i) {
        if (IsWordChar(text[i - 1]) || !detail::StartsWithIgnoringCase(text, i, "from")) {
            continue;
        }
        SqlScanner s(text, i);
        if (!(s.Keyword("from") && s.Blanks())) {
            continue;
        }
        hint.table = s.Run(IsNameChar);
        hint.start = s.pos();
        if (!hint.table.empty() && ReadExclusiveHints(s)) {
            hint.end = s.pos();
            return true;
        }
    }
    return false;
}

}  // namespace

bool TableLockStatement(Dialect dialect, const std::string& sql, const Params& params,
                        const Session& session, std::vector<Statement>& out) {
    std::string_view table;
    if (dialect == Dialect::Oracle && ReadOracleLock(sql, table)) {
        out = {LockStep(table, session)};
        return true;
    }
    if (dialect != Dialect::SqlServer && dialect != Dialect::Access) {
        return false;
    }
    const detail::MaskedSql masked = detail::MaskLiterals(sql);
    TableHint hint;
    if (!FindExclusiveHint(masked.text, hint)) {
        return false;
    }
    const std::string plain = masked.text.substr(0, hint.start) + masked.text.substr(hint.end);
    out.clear();
    if (dialect == Dialect::SqlServer) {
        out.push_back(LockStep(hint.table, session));
    }
    out.push_back({detail::UnmaskLiterals(plain, masked.literals), params});
    return true;
}

Statement ReleaseOf(const std::string& lock) {
    return {"SELECT RELEASE_LOCK(" + LockName(lock) + ")", {}};
}

DbError LockWaitRanOut(const std::string& lock) {
    return DbError("HY000", kLockWaitTimeout,
                   "Lock wait timeout exceeded; try restarting transaction (lock on " + lock + ")");
}

}  // namespace vpx::odbc::bridge
