/*
 * Runs the query typed in the query box against the application database and shows its results,
 * keeping all progress and answers in the shared QueryRunState. RunQuery shows the result message
 * of INSERT, UPDATE and DELETE statements without running them. For any other statement it counts
 * the '&' placeholders in the result message, then RunSelect executes the query once to count rows
 * and again to read them, checks placeholders and column types, and shows one filled page per row.
 * TestExecuteQuery runs a statement inside a transaction and rolls it back, and needs
 * VariablesReady to be 1, as PromptForVariables sets it.
 */
#include "vpx/querybox/query_run.h"

#include <optional>
#include <vector>

#include "vpx/odbc/connection.h"
#include "vpx/querybox/result_page.h"
#include "vpx/querybox/run_state.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {

namespace {

using Cell = ResultCell;

// ODBC type codes; RunSelect stops with kLongTypesMessage when any visited column has one of them.
constexpr int kSqlWLongVarChar = -10;
constexpr int kSqlLongVarBinary = -4;
constexpr const char* kLongTypesMessage =
    "Varuno Plexim does not support using 'nText' and 'Image' data_types.";

void Show(const std::string& text, ui::Icon icon = ui::Icon::Warning) {
    ui::ShowMessage(text, QueryCaption, icon);
}

// A '&' counts unless a backslash comes right before it; pos must be inside text. In "a\&b&" only
// the '&' at 4 counts.
bool IsPlaceholderAt(const std::string& text, std::size_t pos) {
    return text[pos] == '&' && (pos == 0 || text[pos - 1] != '\\');
}

// Passes false as ShowQueryResult's second argument, as ShowPages does for its last page;
// ResultAnswer becomes 1 when the user still picks More, otherwise 2.
void ShowSinglePage(QueryUi& ui, const std::string& text) {
    QueryRunState.RecordsRemaining = 0;
    QueryRunState.ResultAnswer = ui.ShowQueryResult(text, false) == ResultButton::More ? 1 : 2;
}

// names and types hold one entry per result column in column order, and each row holds one cell
// per column in that same order.
struct ResultRows {
    std::vector<std::string> names;
    std::vector<int> types;
    std::vector<std::vector<Cell>> rows;
};

// Counts the records, then reads them again from the first (as the pages are built).
std::size_t CountRecords(odbc::Connection& db, const std::string& sql) {
    // RunSelect only tests this count against zero, so the rows are stepped through and dropped.
    odbc::ResultSet set = db.query(sql, {}, odbc::Rewrite::AsWritten);
    std::size_t count = 0;
    while (set.next()) {
        ++count;
    }
    return count;
}

// Column names and SQL types are taken before the first next(), so they are filled even for an
// empty result.
ResultRows ReadRecords(odbc::Connection& db, const std::string& sql) {
    odbc::ResultSet set = db.query(sql, {}, odbc::Rewrite::AsWritten);
    ResultRows result;
    for (int i = 0; i < set.columnCount(); ++i) {
        result.names.push_back(set.columnName(i));
        result.types.push_back(set.columnSqlType(i));
    }
    while (set.next()) {
        std::vector<Cell> row;
        for (int i = 0; i < set.columnCount(); ++i) {
            // By position: two columns of one name keep their own values.
            row.push_back(set.text(i));
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

// With storeColumnFlag 1 and a list, the count is the list size less its stored-but-not-sent
// records, e.g. 5 records with 2 such gives 3; otherwise it is the number of result columns.
int ShownColumns(const ResultRows& result, const IndexInfoList* list, int storeColumnFlag) {
    if (storeColumnFlag == 1 && list != nullptr) {
        return static_cast<int>(list->size()) - CountStoredNotSent(*list);
    }
    return static_cast<int>(result.names.size());
}

// The placeholder checks; false when the run stops.
bool CheckPlaceholders(int& shown, QueryUi& ui) {
    RunState& run = QueryRunState;
    if (run.PlaceholderCount < shown && shown > 0) {
        if (ui.AskPlaceholderWarning()) {
            run.PlaceholderAnswer = 1;
            shown = run.PlaceholderCount;
        } else {
            run.PlaceholderAnswer = 0;
            run.RunSucceeded = 0;
            return false;
        }
    }
    if (run.PlaceholderCount > shown && shown > 0) {
        Show(
            "The result message has far too many placeholders (&) for data being returned by "
            "this query. Please ensure that the number of placeholders matches the number of "
            "columns being returned in the Result Message field.");
        return false;
    }
    return true;
}

void ShowPages(const std::vector<std::string>& pages, QueryUi& ui) {
    RunState& run = QueryRunState;
    run.ResultAnswer = 1;
    // RecordsRemaining is not lowered per page: it stays at the page count until the last page
    // sets it to 0, so ShowQueryResult's second argument is true for every page but the last.
    run.RecordsRemaining = static_cast<int>(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool last = i + 1 == pages.size();
        // Each page gets the navigation message, and every page but the last gets the prompt for
        // the next record.
        std::string text = pages[i] + " " + run.RunNavMsg + " ";
        if (!last) {
            text += "OR 'more' for next record";
        } else {
            run.RecordsRemaining = 0;
        }
        const bool more = ui.ShowQueryResult(text, run.RecordsRemaining > 1) == ResultButton::More;
        run.ResultAnswer = more ? 1 : 2;
        // Any answer but More ends paging with ResultAnswer at 2; pressing More on the last page
        // leaves it at 1.
        if (!more) {
            break;
        }
    }
}

bool RunSelect(odbc::Connection& db, const IndexInfoList* list, int storeColumnFlag, QueryUi& ui) {
    RunState& run = QueryRunState;
    // When rows exist the query runs twice: here to count, then in ReadRecords to read.
    if (CountRecords(db, run.WorkingQuery) == 0) {
        // An empty result still counts as a good run.
        ShowSinglePage(ui, "No information found." + run.RunNavMsg);
        RecordLastGoodRun();
        return true;
    }
    const ResultRows result = ReadRecords(db, run.WorkingQuery);
    int shown = ShownColumns(result, list, storeColumnFlag);
    if (!CheckPlaceholders(shown, ui)) {
        return false;
    }
    // Nothing to fill, e.g. when the user accepted a result message without placeholders.
    if (shown <= 0) {
        Show("Query executed successfully.", ui::Icon::Information);
        RecordLastGoodRun();
        return true;
    }
    // The list only narrows the columns when storeColumnFlag is 1.
    const IndexInfoList* skipList = storeColumnFlag == 1 ? list : nullptr;
    const std::size_t visited = VisitedColumns(result.names, skipList, shown);
    // Only the first VisitedColumns columns are type-checked, and any long type stops the run
    // before a page is shown.
    for (std::size_t i = 0; i < visited; ++i) {
        if (result.types[i] == kSqlWLongVarChar || result.types[i] == kSqlLongVarBinary) {
            Show(kLongTypesMessage);
            return false;
        }
    }
    std::vector<std::string> pages;
    for (const std::vector<Cell>& row : result.rows) {
        pages.push_back(FillPage(run.RunResFormat, PageValues(row, result.names, skipList, shown)));
    }
    ShowPages(pages, ui);
    RecordLastGoodRun();
    return true;
}

}  // namespace

// Both callers catch odbc::DbError from this call and report it.
odbc::Connection OpenAppDatabase() {
    odbc::Connection db;
    db.open(AppConnectionString(), odbc::DataSourceAnswerWait(QueryAppDsn));
    return db;
}

// Only a space separates the words, so a lone "DELETE" gives an empty string and "SELECT\nname
// FROM t" gives "SELECT\nname".
std::string FirstWord(const std::string& statement) {
    const std::size_t space = statement.find(' ');
    return space == std::string::npos ? std::string() : statement.substr(0, space);
}

// Case-insensitive; only these four kinds pass.
bool IsValidStatementKind(const std::string& statement) {
    const std::string word = ToUpper(FirstWord(statement));
    return word == "SELECT" || word == "INSERT" || word == "UPDATE" || word == "DELETE";
}

bool IsValidStatementKind() {
    return IsValidStatementKind(QueryRunState.WorkingQuery);
}

void TestExecuteQuery() {
    RunState& run = QueryRunState;
    // Without filled variables the test is not run and counts as failed.
    if (run.VariablesReady != 1) {
        run.RunSucceeded = 0;
        return;
    }
    odbc::Connection db;
    try {
        db = OpenAppDatabase();
    } catch (const odbc::DbError& error) {
        Show("Unable to connect to the VPX database.\n" + error.text(), ui::Icon::Error);
        run.RunSucceeded = 0;
        return;
    }
    try {
        if (!db.beginTrans(odbc::Isolation::SingleStatement)) {
            // Without a transaction the test could change the application's data for good.
            Show(
                "The data source cannot run the query inside a transaction, so the query was "
                "not run.",
                ui::Icon::Error);
            run.RunSucceeded = 0;
            return;
        }
        db.execute(run.WorkingQuery, {}, odbc::Rewrite::AsWritten);
        // The rollback keeps the test from leaving changes, whether the statement reads or writes.
        db.rollback();
    } catch (const odbc::DbError& error) {
        db.close();  // rolls the transaction back
        Show(
            "An exception was raised as a result of running the query against the specified "
            "database. The database returned the following error: " +
                error.text(),
            ui::Icon::Error);
        run.RunSucceeded = 0;
        return;
    }
    db.close();
    run.RunSucceeded = 1;
}

// Keeps TypedQuery, not WorkingQuery, together with this run's result message and navigation
// message.
void RecordLastGoodRun() {
    RunState& run = QueryRunState;
    run.LastGoodQuery = run.TypedQuery;
    run.LastGoodResFormat = run.RunResFormat;
    run.LastGoodNavMsg = run.RunNavMsg;
}

bool RunQuery(const IndexInfoList* list, int storeColumnFlag, QueryUi& ui) {
    RunState& run = QueryRunState;
    const std::string kind = ToUpper(FirstWord(run.WorkingQuery));
    // Data-changing statements are not executed here; their result message and navigation message
    // are shown as one page and recorded as a good run.
    if (kind == "INSERT" || kind == "UPDATE" || kind == "DELETE") {
        RecordLastGoodRun();
        ShowSinglePage(ui, run.RunResFormat + run.RunNavMsg);
        return true;
    }
    // PlaceholderCount must be current before RunSelect's checks compare it with the shown
    // columns.
    run.PlaceholderCount = 0;
    CountPlaceholders();
    odbc::Connection db;
    try {
        db = OpenAppDatabase();
    } catch (const odbc::DbError& error) {
        Show("Not opened\n" + error.text(), ui::Icon::Error);
        return false;
    }
    try {
        return RunSelect(db, list, storeColumnFlag, ui);
    } catch (const odbc::DbError& error) {
        // A driver error with empty text gets a generic syntax message.
        Show(error.text().empty() ? "Invalid SQL syntax encountered. Cannot execute Query"
                                  : error.text(),
             ui::Icon::Error);
        return false;
    } catch (const std::bad_alloc&) {
        Show(kLongTypesMessage);
        return false;
    }
}

// E.g. "Name: & (\&) Age: &" gives 2.
int CountPlaceholders(const std::string& resultMessage) {
    int count = 0;
    for (std::size_t pos = 0; pos < resultMessage.size(); ++pos) {
        count += IsPlaceholderAt(resultMessage, pos) ? 1 : 0;
    }
    return count;
}

void CountPlaceholders() {
    QueryRunState.PlaceholderCount = CountPlaceholders(QueryRunState.RunResFormat);
}

// Each quote is written twice, so "O'Neil" becomes "O''Neil"; reserve covers only the input
// length.
std::string DoubleSingleQuotes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out;
}

void DoubleSingleQuotes(std::string& first, std::string& second) {
    first = DoubleSingleQuotes(first);
    second = DoubleSingleQuotes(second);
}

// Counts records with StoreColumnValue 1 and SendToUser 0.
int CountStoredNotSent(const IndexInfoList& list) {
    int count = 0;
    for (const IndexInfo& record : list) {
        count += record.StoreColumnValue == 1 && record.SendToUser == 0 ? 1 : 0;
    }
    return count;
}

}  // namespace vpx::querybox
