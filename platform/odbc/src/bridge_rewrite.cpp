// The bridge's statement rules: the closed list of constructs that MariaDB and SQLite spell
// differently from the engines the programs' statements are written for.
#include <regex>

#include "bridge_internal.h"
#include "sql_text.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {
namespace {

using detail::MaskedSql;
using detail::ToUpper;
using detail::Trim;

constexpr auto kIcase = std::regex::icase | std::regex::ECMAScript;

// An account or role name as the statement spells it: unquoted names are upper case (as the
// engines fold them), quoted ones kept. Only plain names are accepted, so a name can never
// change the statement it is written into.
std::string AccountName(const std::string& raw) {
    std::string name = raw;
    bool quoted = name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
                  name.back() == name.front();
    if (quoted) {
        name = name.substr(1, name.size() - 2);
    }
    static const std::regex plain("^[A-Za-z0-9_$#]{1,64}$");
    if (!std::regex_match(name, plain)) {
        throw DbError("42000", 0, "Invalid account name: " + raw);
    }
    return quoted ? name : ToUpper(name);
}

// Takes the value of one argument: a '?' (the next parameter), a quoted text or a bare word.
// Bare passwords are upper case, as the engines of the time kept them without case.
struct ArgumentReader {
    const Params& params;
    size_t next = 0;

    std::string Value(std::string raw, bool foldBare) {
        raw = Trim(raw);
        static const std::regex named("^@\\w+\\s*=\\s*([\\s\\S]*)$");
        std::smatch m;
        if (std::regex_match(raw, m, named)) {
            raw = Trim(m[1].str());
        }
        if (raw == "?") {
            if (next >= params.size() || !std::holds_alternative<std::string>(params[next])) {
                throw DbError("07002", 0, "A text parameter is missing for an account statement.");
            }
            return std::get<std::string>(params[next++]);
        }
        if (raw.size() >= 2 && (raw[0] == 'N' || raw[0] == 'n') && raw[1] == '\'') {
            raw.erase(0, 1);
        }
        if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'') {
            return detail::LiteralContent(raw);
        }
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
            return raw.substr(1, raw.size() - 2);
        }
        return foldBare ? ToUpper(raw) : raw;
    }
};

std::string Account(const std::string& name) {
    return detail::QuoteLiteral(name, false) + "@'%'";
}

// A value written into an account statement as a literal, in the session's escaping mode.
std::string Literal(const std::string& value, const Session& session) {
    return detail::QuoteLiteral(value, session.backslashEscapes);
}

// ---- Oracle ----------------------------------------------------------------------------

// Oracle date format -> MariaDB STR_TO_DATE format.
std::string DateFormat(std::string_view oracle) {
    static const std::pair<const char*, const char*> tokens[] = {
        {"YYYY", "%Y"}, {"HH24", "%H"}, {"HH12", "%h"}, {"MONTH", "%M"}, {"A.M.", "%p"},
        {"P.M.", "%p"}, {"MON", "%b"},  {"YY", "%y"},   {"MM", "%m"},    {"DD", "%d"},
        {"HH", "%h"},   {"MI", "%i"},   {"SS", "%s"},   {"AM", "%p"},    {"PM", "%p"},
    };
    std::string out;
    std::string upper = ToUpper(oracle);
    for (size_t i = 0; i < oracle.size();) {
        bool matched = false;
        for (const auto& [from, to] : tokens) {
            std::string_view token(from);
            if (std::string_view(upper).substr(i, token.size()) == token) {
                out += to;
                i += token.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            out += oracle[i] == '%' ? "%%" : std::string(1, oracle[i]);
            ++i;
        }
    }
    return out;
}

// to_date(value, 'format') -> STR_TO_DATE(value, 'mariadb format')
void RewriteToDate(MaskedSql& sql) {
    static const std::regex toDate(
        "\\bto_date\\s*\\(\\s*([^,()]+?)\\s*,\\s*\\x01(\\d+)\\x02\\s*\\)", kIcase);
    std::string out;
    auto begin = sql.text.cbegin();
    std::smatch m;
    while (std::regex_search(begin, sql.text.cend(), m, toDate)) {
        out.append(begin, m[0].first);
        std::string& format = sql.literals.at(std::stoul(m[2].str()));
        if (format.front() != '\'') {  // a marker byte of the statement, not a format
            out.append(m[0].first, m[0].second);
            begin = m[0].second;
            continue;
        }
        format = detail::QuoteLiteral(DateFormat(detail::LiteralContent(format)), false);
        out += "STR_TO_DATE(" + m[1].str() + ", \x01" + m[2].str() + "\x02)";
        begin = m[0].second;
    }
    out.append(begin, sql.text.cend());
    sql.text = out;
}

bool OracleAccountStatement(const std::string& sql, const Params& params, const Session& session,
                            std::vector<Statement>& out) {
    static const std::regex createUser(
        "^\\s*create\\s+user\\s+(\"?[\\w$#]+\"?)\\s+identified\\s+by\\s+(\"[^\"]*\"|\\?|[\\w$#]+)"
        "\\s*;?\\s*$",
        kIcase);
    static const std::regex grant(
        "^\\s*grant\\s+([\\w\\s,]+?)\\s+to\\s+(\"?[\\w$#]+\"?)\\s*;?\\s*$", kIcase);
    static const std::regex dropUser(
        "^\\s*drop\\s+user\\s+(\"?[\\w$#]+\"?)(\\s+cascade)?\\s*;?\\s*$", kIcase);
    std::smatch m;
    ArgumentReader args{params};
    if (std::regex_match(sql, m, createUser)) {
        std::string name = AccountName(m[1].str());
        std::string password = args.Value(m[2].str(), true);
        out = {
            {"CREATE USER " + Account(name) + " IDENTIFIED BY " + Literal(password, session), {}},
            {"CREATE DATABASE IF NOT EXISTS " + detail::QuoteName(name), {}}};
        return true;
    }
    // Role grants only; object grants ("grant select on t to x") are not account statements.
    if (std::regex_match(sql, m, grant) &&
        !std::regex_search(m[1].str(), std::regex("\\bon\\b", kIcase))) {
        std::string name = AccountName(m[2].str());
        bool dba = std::regex_search(m[1].str(), std::regex("\\bdba\\b", kIcase));
        std::string scope = dba ? "*.*" : detail::QuoteName(name) + ".*";
        out = {{"GRANT ALL PRIVILEGES ON " + scope + " TO " + Account(name) +
                    (dba ? " WITH GRANT OPTION" : ""),
                {}}};
        return true;
    }
    if (std::regex_match(sql, m, dropUser)) {
        std::string name = AccountName(m[1].str());
        out = {{"DROP USER " + Account(name), {}}};
        if (m[2].matched) {
            out.push_back({"DROP DATABASE IF EXISTS " + detail::QuoteName(name), {}});
        }
        return true;
    }
    return false;
}

// ---- SQL Server --------------------------------------------------------------------------

bool SqlServerProcedure(const std::string& sql, const Params& params, const Session& session,
                        std::vector<Statement>& out) {
    static const std::regex call(
        "^\\s*(?:\\{\\s*call\\s+|exec(?:ute)?\\s+)?(?:dbo\\.|master\\.\\.|master\\.dbo\\.)?"
        "(sp_addlogin|sp_droplogin|sp_addsrvrolemember|sp_dropsrvrolemember)\\b([\\s\\S]*?)\\s*"
        "\\}?\\s*;?\\s*$",
        kIcase);
    std::smatch m;
    if (!std::regex_match(sql, m, call)) {
        return false;
    }
    std::string procedure = detail::ToLower(m[1].str());
    std::string argText = Trim(m[2].str());
    if (argText.size() >= 2 && argText.front() == '(' && argText.back() == ')') {
        argText = argText.substr(1, argText.size() - 2);
    }
    std::vector<std::string> raw = detail::SplitArguments(argText);
    ArgumentReader args{params};
    std::vector<std::string> values;
    values.reserve(raw.size());
    for (const std::string& arg : raw) {
        values.push_back(args.Value(arg, false));
    }
    auto need = [&](size_t count) {
        if (values.size() < count) {
            throw DbError("42000", 201,
                          "Procedure '" + m[1].str() +
                              "' expects a parameter that was not "
                              "supplied.");
        }
    };
    need(1);
    std::string login = AccountName("\"" + values[0] + "\"");
    if (procedure == "sp_addlogin") {
        std::string password = values.size() > 1 ? values[1] : "";
        out = {
            {"CREATE USER " + Account(login) + " IDENTIFIED BY " + Literal(password, session), {}},
            {"GRANT SELECT ON vpx_bridge.logins TO " + Account(login), {}}};
        if (values.size() > 2 && !values[2].empty()) {
            out.push_back({"REPLACE INTO vpx_bridge.logins (login, default_db) VALUES (?, ?)",
                           {ToUpper(login), values[2]}});
        }
    } else if (procedure == "sp_droplogin") {
        out = {{"DROP USER " + Account(login), {}},
               {"DELETE FROM vpx_bridge.logins WHERE login = ?", {ToUpper(login)}}};
    } else {
        need(2);
        std::string role = detail::ToLower(values[1]);
        bool add = procedure == "sp_addsrvrolemember";
        std::string privileges;
        if (role == "sysadmin") {
            privileges = "ALL PRIVILEGES ON *.*";
        } else if (role == "dbcreator") {
            privileges = "CREATE, DROP, ALTER ON *.*";
        } else {
            throw DbError("42000", 15402, "'" + values[1] + "' is not a fixed server role.");
        }
        out = {{std::string(add ? "GRANT " : "REVOKE ") + privileges + (add ? " TO " : " FROM ") +
                    Account(login) + (add && role == "sysadmin" ? " WITH GRANT OPTION" : ""),
                {}}};
    }
    return true;
}

bool StartsWithWords(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(std::string("^\\s*") + pattern, kIcase));
}

void RewriteSqlServerTypes(MaskedSql& sql) {
    if (!StartsWithWords(sql.text, "(create|alter)\\s+table\\b")) {
        return;
    }
    static const std::regex identity("\\bint\\s+identity\\b(\\s*\\(\\s*\\d+\\s*,\\s*\\d+\\s*\\))?",
                                     kIcase);
    static const std::regex money("\\bmoney\\b", kIcase);
    static const std::regex filegroup("\\)\\s*on\\s+\\[?primary\\]?\\s*;?\\s*$", kIcase);
    // MariaDB wants a key on an auto-increment column; the primary key comes later.
    sql.text = std::regex_replace(sql.text, identity, "INT AUTO_INCREMENT UNIQUE");
    sql.text = std::regex_replace(sql.text, money, "DECIMAL(19,4)");
    sql.text = std::regex_replace(sql.text, filegroup, ")");
}

// '07/10/2002' -> '2002-07-10'; '8:05 PM' -> '1900-01-01 20:05:00' (a time alone is a time of
// the base date on SQL Server).
void RewriteSqlServerDateLiterals(MaskedSql& sql) {
    if (!StartsWithWords(sql.text, "(insert|update)\\b")) {
        return;
    }
    static const std::regex date("^'(\\d{1,2})/(\\d{1,2})/(\\d{4})'$");
    static const std::regex time("^'(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?'$");
    auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    for (std::string& literal : sql.literals) {
        std::smatch m;
        if (std::regex_match(literal, m, date)) {
            literal = "'" + m[3].str() + "-" + two(std::stoi(m[1].str())) + "-" +
                      two(std::stoi(m[2].str())) + "'";
        } else if (std::regex_match(literal, m, time)) {
            int hour = std::stoi(m[1].str());
            if (m[4].matched) {
                bool pm = ToUpper(m[4].str()) == "PM";
                hour = hour % 12 + (pm ? 12 : 0);
            }
            literal = "'1900-01-01 " + two(hour) + ":" + m[2].str() + ":" +
                      (m[3].matched ? m[3].str() : "00") + "'";
        }
    }
}

// ---- Both MariaDB dialects ----------------------------------------------------------------

// "references parent" without a column list refers to the parent's primary key.
void RewriteBareReferences(MaskedSql& sql, const PrimaryKeyLookup& primaryKey) {
    if (!primaryKey) {
        return;
    }
    static const std::regex bare("\\breferences\\s+([\\w$#.]+)(?!\\s*[\\w$#.]*\\s*\\()", kIcase);
    std::string out;
    auto begin = sql.text.cbegin();
    std::smatch m;
    while (std::regex_search(begin, sql.text.cend(), m, bare)) {
        out.append(begin, m[0].second);
        std::vector<std::string> columns = primaryKey(m[1].str());
        if (!columns.empty()) {
            out += " (";
            for (size_t i = 0; i < columns.size(); ++i) {
                out += (i ? ", " : "") + columns[i];
            }
            out += ")";
        }
        begin = m[0].second;
    }
    out.append(begin, sql.text.cend());
    sql.text = out;
}

// ---- Access (SQLite) -----------------------------------------------------------------------

// UPDATE t SET t.col = ... -> UPDATE t SET col = ...
void RewriteQualifiedSet(MaskedSql& sql) {
    static const std::regex update(
        "^(\\s*update\\s+([\\w$#]+)\\s+set\\s+)([\\s\\S]*?)"
        "(\\s+where\\s[\\s\\S]*)?$",
        kIcase);
    std::smatch m;
    if (!std::regex_match(sql.text, m, update)) {
        return;
    }
    std::regex qualifier("\\b" + m[2].str() + "\\.", kIcase);
    sql.text = m[1].str() + std::regex_replace(m[3].str(), qualifier, "") + m[4].str();
}

void RewriteIdentity(MaskedSql& sql) {
    static const std::regex identity("@@identity\\b", kIcase);
    sql.text = std::regex_replace(sql.text, identity, "last_insert_rowid()");
}

}  // namespace

std::string UndoOf(const Statement& step) {
    static const std::string kCreate = "CREATE USER ";
    static const std::string kBy = " IDENTIFIED BY ";
    if (step.sql.rfind(kCreate, 0) != 0) {
        return {};
    }
    const auto by = step.sql.find(kBy, kCreate.size());
    if (by == std::string::npos) {
        return {};
    }
    return "DROP USER " + step.sql.substr(kCreate.size(), by - kCreate.size());
}

std::vector<Statement> Rewrite(Dialect dialect, std::string_view sqlView, const Params& params,
                               const Session& session) {
    std::string sql(sqlView);
    std::vector<Statement> out;
    if (dialect == Dialect::Oracle && OracleAccountStatement(sql, params, session, out)) {
        return out;
    }
    if (dialect == Dialect::SqlServer && SqlServerProcedure(sql, params, session, out)) {
        return out;
    }
    MaskedSql masked = detail::MaskLiterals(sql);
    switch (dialect) {
        case Dialect::Oracle:
            RewriteToDate(masked);
            RewriteBareReferences(masked, session.primaryKey);
            break;
        case Dialect::SqlServer:
            RewriteSqlServerTypes(masked);
            RewriteSqlServerDateLiterals(masked);
            RewriteBareReferences(masked, session.primaryKey);
            break;
        case Dialect::Access:
            RewriteQualifiedSet(masked);
            RewriteIdentity(masked);
            break;
        case Dialect::PassThrough:
            return {{sql, params}};
    }
    return {{detail::UnmaskLiterals(masked.text, masked.literals), params}};
}

}  // namespace vpx::odbc::bridge
