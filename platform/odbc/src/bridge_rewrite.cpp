// The bridge's statement rules: the closed list of constructs that MariaDB and SQLite spell
// differently from the engines the programs' statements are written for. Every rule reads the
// statement with the scanner, never with backtracking patterns, so that no length of statement
// can exhaust the stack.
#include <initializer_list>

#include "bridge_internal.h"
#include "bridge_locks.h"
#include "sql_scan.h"
#include "sql_text.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {
namespace {

using detail::IsBlank;
using detail::IsDigit;
using detail::IsNameChar;
using detail::IsWordChar;
using detail::MaskedSql;
using detail::SqlScanner;
using detail::StartsWithIgnoringCase;
using detail::ToUpper;
using detail::Trim;

// True when `text` at `pos` holds `word` in any letter case as a whole word: no word character
// before or after it.
bool WordAt(std::string_view text, std::size_t pos, std::string_view word) {
    return StartsWithIgnoringCase(text, pos, word) && (pos == 0 || !IsWordChar(text[pos - 1])) &&
           (pos + word.size() == text.size() || !IsWordChar(text[pos + word.size()]));
}

// Every whole word `word` (any letter case) of `text` replaced by `by`.
std::string ReplaceWord(std::string_view text, std::string_view word, std::string_view by) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (WordAt(text, i, word)) {
            out += by;
            i += word.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// True when the words of `text` (runs of word characters) include `word` in any letter case.
bool HasWord(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (WordAt(text, i, word)) {
            return true;
        }
    }
    return false;
}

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
    bool plain = !name.empty() && name.size() <= 64;
    for (char c : name) {
        plain = plain && IsNameChar(c);
    }
    if (!plain) {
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
        // A named argument ("@passwd = value") gives its value.
        SqlScanner s(raw);
        if (s.Char('@') && !s.Run(IsWordChar).empty()) {
            s.Blanks();
            if (s.Char('=')) {
                s.Blanks();
                raw = Trim(s.Rest());
            }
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

// A call "to_date(value, <literal marker>)" at `pos` of masked text: its value and the number of
// its format literal, with the scanner after the closing parenthesis.
struct ToDateCall {
    std::string_view value;
    std::string_view literal;
};

bool ReadToDate(SqlScanner& s, ToDateCall& call) {
    if (!s.Text("to_date")) {
        return false;
    }
    s.Blanks();
    if (!s.Char('(')) {
        return false;
    }
    s.Blanks();
    call.value = detail::WithoutTrailingBlanks(
        s.Run([](char c) { return c != ',' && c != '(' && c != ')'; }));
    if (call.value.empty() || !s.Char(',')) {
        return false;
    }
    s.Blanks();
    if (!s.Char('\x01')) {
        return false;
    }
    call.literal = s.Run(IsDigit);
    if (call.literal.empty() || !s.Char('\x02')) {
        return false;
    }
    s.Blanks();
    return s.Char(')');
}

// to_date(value, 'format') -> STR_TO_DATE(value, 'mariadb format')
void RewriteToDate(MaskedSql& sql) {
    const std::string text = sql.text;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        SqlScanner s(text, i);
        ToDateCall call;
        if ((i > 0 && IsWordChar(text[i - 1])) || !ReadToDate(s, call)) {
            out += text[i++];
            continue;
        }
        std::string& format = sql.literals.at(std::stoul(std::string(call.literal)));
        if (format.front() != '\'') {  // a marker byte of the statement, not a format
            out += s.Since(i);
        } else {
            format = detail::QuoteLiteral(DateFormat(detail::LiteralContent(format)), false);
            out += "STR_TO_DATE(" + std::string(call.value) + ", \x01" + std::string(call.literal) +
                   "\x02)";
        }
        i = s.pos();
    }
    sql.text = out;
}

// "create user NAME identified by PASSWORD": the name and the password as written.
bool ReadCreateUser(const std::string& sql, std::string_view& name, std::string_view& password) {
    SqlScanner s(sql);
    s.Blanks();
    if (!(s.Keyword("create") && s.Blanks() && s.Keyword("user") && s.Blanks() &&
          s.AccountToken(name) && s.Blanks() && s.Keyword("identified") && s.Blanks() &&
          s.Keyword("by") && s.Blanks())) {
        return false;
    }
    const std::size_t start = s.pos();
    if (s.Char('"')) {
        s.Run([](char c) { return c != '"'; });
        if (!s.Char('"')) {
            return false;
        }
    } else if (!s.Char('?') && s.Run(IsNameChar).empty()) {
        return false;
    }
    password = s.Since(start);
    return s.StatementEnd();
}

// "grant ROLES to NAME": the roles (words, blanks and commas) and the name as written.
bool ReadRoleGrant(const std::string& sql, std::string_view& roles, std::string_view& name) {
    SqlScanner s(sql);
    s.Blanks();
    if (!(s.Keyword("grant") && s.Blanks())) {
        return false;
    }
    // Read from the end: the name, blanks, "to", blanks; the roles are what comes before.
    std::string_view body = detail::WithoutStatementEnd(s.Rest());
    std::size_t end = body.size();
    if (end > 0 && body[end - 1] == '"') {
        --end;
    }
    std::size_t start = end;
    while (start > 0 && IsNameChar(body[start - 1])) {
        --start;
    }
    if (start == end) {
        return false;
    }
    if (start > 0 && body[start - 1] == '"') {
        --start;
    }
    name = body.substr(start);
    std::string_view before = body.substr(0, start);
    const std::size_t nameBlanks = before.size();
    before = detail::WithoutTrailingBlanks(before);
    if (before.size() == nameBlanks || before.size() < 2 ||
        !StartsWithIgnoringCase(before, before.size() - 2, "to")) {
        return false;
    }
    before.remove_suffix(2);
    const std::size_t toBlanks = before.size();
    roles = detail::WithoutTrailingBlanks(before);
    if (roles.size() == toBlanks || Trim(roles).empty()) {
        return false;
    }
    for (char c : roles) {
        if (!IsWordChar(c) && !IsBlank(c) && c != ',') {
            return false;
        }
    }
    return true;
}

// "drop user NAME [cascade]": the name as written and whether it cascades.
bool ReadDropUser(const std::string& sql, std::string_view& name, bool& cascade) {
    SqlScanner s(sql);
    s.Blanks();
    if (!(s.Keyword("drop") && s.Blanks() && s.Keyword("user") && s.Blanks() &&
          s.AccountToken(name))) {
        return false;
    }
    const std::size_t afterName = s.pos();
    cascade = s.Blanks() && s.Keyword("cascade");
    if (!cascade) {
        s.seek(afterName);
    }
    return s.StatementEnd();
}

bool OracleAccountStatement(const std::string& sql, const Params& params, const Session& session,
                            std::vector<Statement>& out) {
    std::string_view first;
    std::string_view second;
    bool cascade = false;
    ArgumentReader args{params};
    if (ReadCreateUser(sql, first, second)) {
        std::string name = AccountName(std::string(first));
        std::string password = args.Value(std::string(second), true);
        // An account and its schema are one: a database of its name that is there already is
        // someone else's, so creating it fails (the name conflicts) and is never taken over.
        // The database made here carries the account's mark, for "drop user ... cascade" to
        // drop that one only; the mark is made and goes with the database itself.
        out = {
            {"CREATE USER " + Account(name) + " IDENTIFIED BY " + Literal(password, session), {}},
            {"CREATE DATABASE " + detail::QuoteName(name) + " COMMENT " +
                 Literal(detail::AccountSchemaComment(name), session),
             {}}};
        return true;
    }
    // Role grants only; object grants ("grant select on t to x") are not account statements.
    if (ReadRoleGrant(sql, first, second) && !HasWord(first, "on")) {
        std::string name = AccountName(std::string(second));
        bool dba = HasWord(first, "dba");
        std::string scope = dba ? "*.*" : detail::QuoteName(name) + ".*";
        out = {{"GRANT ALL PRIVILEGES ON " + scope + " TO " + Account(name) +
                    (dba ? " WITH GRANT OPTION" : ""),
                {}}};
        return true;
    }
    if (ReadDropUser(sql, first, cascade)) {
        std::string name = AccountName(std::string(first));
        out = {{"DROP USER " + Account(name), {}}};
        if (cascade && session.accountSchema && session.accountSchema(name)) {
            out.push_back({"DROP DATABASE IF EXISTS " + detail::QuoteName(name), {}});
        }
        return true;
    }
    return false;
}

// ---- SQL Server --------------------------------------------------------------------------

// A call of one of the account procedures, in any of the spellings "exec", "execute", "{call"
// or none, with an optional owner: the procedure's name as written and its argument text.
bool ReadProcedureCall(const std::string& sql, std::string_view& procedure,
                       std::string_view& arguments) {
    SqlScanner s(sql);
    s.Blanks();
    const std::size_t start = s.pos();
    bool call = false;
    if (s.Char('{')) {
        s.Blanks();
        call = s.Text("call") && s.Blanks();
    } else {
        call = (s.Text("execute") || s.Text("exec")) && s.Blanks();
    }
    if (!call) {
        s.seek(start);
    }
    for (const char* owner : {"dbo.", "master..", "master.dbo."}) {
        if (s.Text(owner)) {
            break;
        }
    }
    const std::size_t name = s.pos();
    for (const char* known :
         {"sp_addlogin", "sp_droplogin", "sp_addsrvrolemember", "sp_dropsrvrolemember"}) {
        if (s.Keyword(known)) {
            procedure = s.Since(name);
            // The call may close with '}' and end with ';', each with blanks around it.
            std::string_view rest = detail::WithoutStatementEnd(s.Rest());
            if (!rest.empty() && rest.back() == '}') {
                rest.remove_suffix(1);
            }
            arguments = detail::WithoutTrailingBlanks(rest);
            return true;
        }
    }
    return false;
}

bool SqlServerProcedure(const std::string& sql, const Params& params, const Session& session,
                        std::vector<Statement>& out) {
    std::string_view written;
    std::string_view arguments;
    if (!ReadProcedureCall(sql, written, arguments)) {
        return false;
    }
    std::string procedure = detail::ToLower(written);
    std::string argText = Trim(arguments);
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
                          "Procedure '" + std::string(written) +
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

// True when the statement's first word is one of `words` (any letter case); `second`, when
// given, must follow it after blanks as a whole word.
bool StartsWithWords(const std::string& text, std::initializer_list<const char*> words,
                     const char* second = nullptr) {
    SqlScanner s(text);
    s.Blanks();
    for (const char* word : words) {
        if (s.Keyword(word)) {
            return second == nullptr || (s.Blanks() && s.Keyword(second));
        }
    }
    return false;
}

// "(seed, step)", each part after optional blanks.
bool ReadSeed(SqlScanner& s) {
    for (const char part : {'(', '0', ',', '0', ')'}) {  // '0' stands for a number
        s.Blanks();
        if (part == '0' ? s.Run(IsDigit).empty() : !s.Char(part)) {
            return false;
        }
    }
    return true;
}

// "int identity" with an optional "(seed, step)"; the scanner ends after it.
bool ReadIdentity(SqlScanner& s) {
    if (!(s.Text("int") && s.Blanks() && s.Keyword("identity"))) {
        return false;
    }
    const std::size_t afterIdentity = s.pos();
    if (!ReadSeed(s)) {
        s.seek(afterIdentity);
    }
    return true;
}

// The position of the ')' that closes a table placed "on primary" (or "on [primary]") at the
// end of the statement; npos when the statement does not end so.
std::size_t FilegroupStart(std::string_view text) {
    std::string_view body = detail::WithoutStatementEnd(text);
    if (!body.empty() && body.back() == ']') {
        body.remove_suffix(1);
    }
    if (body.size() < 7 || !StartsWithIgnoringCase(body, body.size() - 7, "primary")) {
        return std::string_view::npos;
    }
    body.remove_suffix(7);
    if (!body.empty() && body.back() == '[') {
        body.remove_suffix(1);
    }
    const std::size_t blanks = body.size();
    body = detail::WithoutTrailingBlanks(body);
    if (body.size() == blanks || body.size() < 2 ||
        !StartsWithIgnoringCase(body, body.size() - 2, "on")) {
        return std::string_view::npos;
    }
    body.remove_suffix(2);
    body = detail::WithoutTrailingBlanks(body);
    return !body.empty() && body.back() == ')' ? body.size() - 1 : std::string_view::npos;
}

void RewriteSqlServerTypes(MaskedSql& sql) {
    if (!StartsWithWords(sql.text, {"create", "alter"}, "table")) {
        return;
    }
    const std::string& text = sql.text;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        SqlScanner s(text, i);
        if ((i == 0 || !IsWordChar(text[i - 1])) && ReadIdentity(s)) {
            // MariaDB wants a key on an auto-increment column; the primary key comes later.
            out += "INT AUTO_INCREMENT UNIQUE";
            i = s.pos();
        } else {
            out += text[i++];
        }
    }
    out = ReplaceWord(out, "money", "DECIMAL(19,4)");
    if (const std::size_t filegroup = FilegroupStart(out); filegroup != std::string::npos) {
        out.resize(filegroup + 1);
    }
    sql.text = out;
}

// '07/10/2002' -> '2002-07-10'; '8:05 PM' -> '1900-01-01 20:05:00' (a time alone is a time of
// the base date on SQL Server).
// A number of `min` to `max` digits at the scanner.
bool Digits(SqlScanner& s, std::size_t min, std::size_t max, std::string_view& digits) {
    digits = s.Run(IsDigit);
    return digits.size() >= min && digits.size() <= max;
}

std::string TwoDigits(std::string_view digits) {
    const int n = std::stoi(std::string(digits));
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// 'm/d/yyyy' -> 'yyyy-mm-dd'; false when the literal is not such a date.
bool RewriteDate(std::string& literal) {
    SqlScanner s(literal);
    std::string_view month, day, year;
    if (!(s.Char('\'') && Digits(s, 1, 2, month) && s.Char('/') && Digits(s, 1, 2, day) &&
          s.Char('/') && Digits(s, 4, 4, year) && s.Char('\'') && s.AtEnd())) {
        return false;
    }
    literal = "'" + std::string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + "'";
    return true;
}

// 'h:mm[:ss] [AM|PM]' -> '1900-01-01 hh:mm:ss'; false when the literal is not such a time.
bool RewriteTime(std::string& literal) {
    SqlScanner s(literal);
    std::string_view hours, minutes, seconds = "00";
    if (!(s.Char('\'') && Digits(s, 1, 2, hours) && s.Char(':') && Digits(s, 2, 2, minutes))) {
        return false;
    }
    if (s.Char(':') && !Digits(s, 2, 2, seconds)) {
        return false;
    }
    s.Blanks();
    int hour = std::stoi(std::string(hours));
    const bool am = s.Text("am");
    const bool pm = !am && s.Text("pm");
    if (!(s.Char('\'') && s.AtEnd())) {
        return false;
    }
    if (am || pm) {
        hour = hour % 12 + (pm ? 12 : 0);
    }
    literal = "'1900-01-01 " + TwoDigits(std::to_string(hour)) + ":" + std::string(minutes) + ":" +
              std::string(seconds) + "'";
    return true;
}

void RewriteSqlServerDateLiterals(MaskedSql& sql) {
    if (!StartsWithWords(sql.text, {"insert", "update"})) {
        return;
    }
    for (std::string& literal : sql.literals) {
        if (!RewriteDate(literal)) {
            RewriteTime(literal);
        }
    }
}

// ---- Both MariaDB dialects ----------------------------------------------------------------

// A searched DELETE reads through an index that its condition can use, whatever the engine's
// statistics say. MariaDB reads a table it believes small (another transaction has just deleted
// most of its rows) from end to end instead, and waits on its way for every row that another
// transaction has changed: one application's compile would wait for another's. The engine
// refuses the statement before it touches a row when no index serves the condition; it then
// runs as written (AsWrittenAfterRefusal). A condition with a sub-select gives the engine no
// index search to use, so such a statement runs as written at once.
constexpr std::string_view kSearchByIndex = "SET STATEMENT sql_safe_updates=1 FOR ";
constexpr long kNoIndexForSearch = 1175;  // "You are using safe update mode ..."

void SearchDeletionsByIndex(MaskedSql& sql) {
    if (StartsWithWords(sql.text, {"delete"}) && HasWord(sql.text, "where") &&
        !HasWord(sql.text, "select")) {
        sql.text.insert(0, kSearchByIndex);
    }
}


// "references parent" without a column list refers to the parent's primary key.
void RewriteBareReferences(MaskedSql& sql, const PrimaryKeyLookup& primaryKey) {
    if (!primaryKey) {
        return;
    }
    const auto isTableChar = [](char c) { return IsNameChar(c) || c == '.'; };
    const std::string& text = sql.text;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        SqlScanner s(text, i);
        std::string_view table;
        if ((i > 0 && IsWordChar(text[i - 1])) || !s.Text("references") || !s.Blanks() ||
            (table = s.Run(isTableChar)).empty()) {
            out += text[i++];
            continue;
        }
        out += s.Since(i);
        i = s.pos();
        // A column list may follow, after blanks and perhaps a word.
        s.Blanks();
        s.Run(isTableChar);
        s.Blanks();
        if (s.Char('(')) {
            continue;
        }
        std::vector<std::string> columns = primaryKey(table);
        if (!columns.empty()) {
            out += " (";
            for (size_t c = 0; c < columns.size(); ++c) {
                out += (c ? ", " : "") + columns[c];
            }
            out += ")";
        }
    }
    sql.text = out;
}

// ---- Access (SQLite) -----------------------------------------------------------------------

// UPDATE t SET t.col = ... -> UPDATE t SET col = ...
// The position in `text`, from `from` on, where blanks followed by "where" and a blank begin;
// the end of the text when there is none.
std::size_t WhereClauseStart(std::string_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size()) {
        if (!IsBlank(text[i])) {
            ++i;
            continue;
        }
        SqlScanner s(text, i);
        s.Blanks();
        if (s.Text("where") && !s.AtEnd() && IsBlank(text[s.pos()])) {
            return i;
        }
        i = s.pos();
    }
    return text.size();
}

void RewriteQualifiedSet(MaskedSql& sql) {
    SqlScanner s(sql.text);
    s.Blanks();
    std::string_view table;
    if (!(s.Keyword("update") && s.Blanks() && !(table = s.Run(IsNameChar)).empty() && s.Blanks() &&
          s.Keyword("set") && s.Blanks())) {
        return;
    }
    const std::string& text = sql.text;
    const std::size_t setStart = s.pos();
    const std::size_t setEnd = WhereClauseStart(text, setStart);
    std::string out = text.substr(0, setStart);
    for (std::size_t i = setStart; i < setEnd;) {
        const bool qualifier = (i == 0 || !IsNameChar(text[i - 1])) &&
                               StartsWithIgnoringCase(text, i, table) &&
                               i + table.size() < setEnd && text[i + table.size()] == '.';
        if (qualifier) {
            i += table.size() + 1;
        } else {
            out += text[i++];
        }
    }
    sql.text = out + text.substr(setEnd);
}

void RewriteIdentity(MaskedSql& sql) {
    const std::string& text = sql.text;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (StartsWithIgnoringCase(text, i, "@@identity") &&
            (i + 10 == text.size() || !IsWordChar(text[i + 10]))) {
            out += "last_insert_rowid()";
            i += 10;
        } else {
            out += text[i++];
        }
    }
    sql.text = out;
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

std::optional<Statement> AsWrittenAfterRefusal(const Statement& step, const DbError& error) {
    if (error.nativeCode() != kNoIndexForSearch || !step.sql.starts_with(kSearchByIndex)) {
        return std::nullopt;
    }
    return Statement{step.sql.substr(kSearchByIndex.size()), step.params};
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
    if (TableLockStatement(dialect, sql, params, session, out)) {
        return out;
    }
    MaskedSql masked = detail::MaskLiterals(sql);
    switch (dialect) {
        case Dialect::Oracle:
            RewriteToDate(masked);
            RewriteBareReferences(masked, session.primaryKey);
            SearchDeletionsByIndex(masked);
            break;
        case Dialect::SqlServer:
            RewriteSqlServerTypes(masked);
            RewriteSqlServerDateLiterals(masked);
            RewriteBareReferences(masked, session.primaryKey);
            SearchDeletionsByIndex(masked);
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
