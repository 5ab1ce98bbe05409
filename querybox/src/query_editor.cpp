/*
 * Holds the query editor's checks, its run sequence and the model of the column-storing dialog.
 * Open records the starting texts in the shared QueryRunState. Run then validates, prompts for
 * variables, test-executes, may rebuild and choose the stored columns, and runs; on success the
 * current texts become the saved ones that Exit compares against. SessionVariables edits row
 * copies of the records and writes them back only in Ok. The control also uses LengthProblem
 * before rerunning or accepting texts.
 */
#include "vpx/querybox/query_editor.h"

#include "vpx/odbc/connection.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/querybox/run_state.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {

namespace {

void Show(const std::string& text) {
    ui::ShowMessage(text, QueryCaption, ui::Icon::Warning);
}

// Accepts ASCII letters and digits only, so any byte above 127 is rejected.
bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasPlaceholder(const std::string& resultMessage) {
    return CountPlaceholders(resultMessage) > 0;
}

// The records of the result columns of `sql`, in order, with no choices made.
bool ListColumns(const std::string& sql, IndexInfoList& list) {
    try {
        odbc::Connection db = OpenAppDatabase();
        odbc::ResultSet set = db.query(sql, {}, odbc::Rewrite::AsWritten);
        IndexInfoList fresh;
        for (int i = 0; i < set.columnCount(); ++i) {
            // Each record takes the column's name, its zero-based position as ColumnIndex, an
            // empty identifier and both flags 0.
            fresh.push_back({set.columnName(i), std::to_string(i), "", 0, 0});
        }
        // The list is replaced only when the query succeeds. On a database error it keeps its old
        // records and the error is shown.
        list = std::move(fresh);
        return true;
    } catch (const odbc::DbError& error) {
        ui::ShowMessage(error.text(), QueryCaption, ui::Icon::Error);
        return false;
    }
}

}  // namespace

// Passes at once unless anonymous mode is exactly 1. Otherwise the markers are searched without
// letter case: for example, a statement holding only "&&FirstName&&" shows the first-name message
// and fails.
bool CheckIdentityVarsForAnonymousMode(const std::string& statement) {
    if (QueryAnonymousMode != 1) {
        return true;
    }
    const std::string lower = ToLower(statement);
    const bool first = lower.find("&&firstname&&") != std::string::npos;
    const bool last = lower.find("&&lastname&&") != std::string::npos;
    if (first && last) {
        Show(
            "Identity variables \"&&firstname&&\" and \"&&lastname&&\" cannot be used in "
            "Anonymous User Mode.");
    } else if (first) {
        Show("Identity variable \"&&firstname&&\" cannot be used in Anonymous User Mode.");
    } else if (last) {
        Show("Identity variable \"&&lastname&&\" cannot be used in Anonymous User Mode.");
    }
    return !first && !last;
}

// A statement passes when columns are not stored, or when its first word is SELECT in any letter
// case.
bool CheckStoreColumnsStatement(const std::string& statement, int checkState) {
    return checkState == 0 || ToUpper(FirstWord(statement)) == "SELECT";
}

// Must run before Run and Exit. It clears VariablesReady, records the texts Exit compares against,
// and sets the listing and success baselines to the current statement and check state.
void QueryEditor::Open() {
    RunState& run = QueryRunState;
    run.VariablesReady = 0;
    statementAtLastListing = statement;
    checkAtLastSuccess = checkState;
    run.SavedQuery = statement;
    run.SavedNavMsg = navMsg;
    run.SavedResFormat = resultMsg;
}

namespace {

// "The <field> field can hold at most <max> bytes, but <whose> <size>. Please shorten it."
std::string TooLong(const std::string& field, std::size_t max, const std::string& whose,
                    std::size_t size) {
    return "The " + field + " field can hold at most " + std::to_string(max) + " bytes, but " +
           whose + " " + std::to_string(size) + ". Please shorten it.";
}

}  // namespace

// Checks the statement, the navigation message and the result message in that order, each first by
// typed length and then by stored length. It returns the first problem's message, or nothing when
// all three fit.
std::optional<std::string> LengthProblem(const std::string& statement, const std::string& navMsg,
                                         const std::string& resultMsg) {
    struct Limit {
        const char* field;
        const std::string& text;
        std::size_t max;
        std::string stored;
        std::size_t storedMax;
    };
    const Limit limits[] = {
        {"Database Query", statement, MaxStatementLength, BuildQueryForDBText(statement),
         MaxStoredStatementLength},
        {"Navigation Message", navMsg, MaxNavMsgLength, DoubleSingleQuotes(navMsg),
         MaxStoredNavMsgLength},
        {"Result Message", resultMsg, MaxResultMsgLength, DoubleSingleQuotes(resultMsg),
         MaxStoredResultMsgLength},
    };
    for (const Limit& limit : limits) {
        if (limit.text.size() > limit.max) {
            return TooLong(limit.field, limit.max, "it has", limit.text.size());
        }
        // What the compiler writes is the stored form, which may be longer than the typed text.
        if (limit.stored.size() > limit.storedMax) {
            return "The " + std::string(limit.field) + " field takes " +
                   std::to_string(limit.stored.size()) +
                   " bytes as stored in the database, with its single quotes doubled, but the "
                   "database can hold at most " +
                   std::to_string(limit.storedMax) + ". Please shorten it.";
        }
    }
    return std::nullopt;
}

// Checks run in this order: lengths, statement kind and emptiness, identity variables, navigation
// message, store-columns kind, result placeholder. The first three failures also clear
// WorkingQuery; the later ones leave it set.
bool QueryEditor::Validate() {
    RunState& run = QueryRunState;
    run.WorkingQuery = statement;
    // The database holds no more than these lengths; a longer text would be cut or refused there.
    if (const auto problem = LengthProblem(statement, navMsg, resultMsg)) {
        Show(*problem);
        run.WorkingQuery.clear();
        return false;
    }
    if (!IsValidStatementKind() || statement.empty()) {
        Show(InvalidStatementKindMessage);
        run.WorkingQuery.clear();
        return false;
    }
    if (!CheckIdentityVarsForAnonymousMode(run.WorkingQuery)) {
        run.WorkingQuery.clear();
        return false;
    }
    if (navMsg.empty()) {
        Show(
            "Please specify a message that informs the user of available options from this "
            "state in the Navigation Message Field.");
        return false;
    }
    if (!CheckStoreColumnsStatement(statement, checkState)) {
        Show(
            "Unable to store column values as insert, update or delete SQL statements do not "
            "return columns.");
        return false;
    }
    run.RunNavMsg = navMsg;
    // A SELECT whose columns are not stored must place at least one placeholder in the result
    // message.
    if (ToUpper(FirstWord(statement)) == "SELECT" && checkState == 0 &&
        !HasPlaceholder(resultMsg)) {
        Show(
            "Please specify result text along with a placeholder (&) for at least one of the "
            "columns being returned by this query in the Result Message field.");
        return false;
    }
    return true;
}

// Lists the columns again, from run.ExecutedQuery, only when the statement changed since the last
// listing or there are no records. A cancelled dialog clears listChanged and RunSucceeded and
// leaves the records as they were.
bool QueryEditor::ChooseStoredColumns(QueryUi& ui) {
    RunState& run = QueryRunState;
    // The records are rebuilt and chosen on a copy: the control's records change only when the
    // author confirms the dialog.
    IndexInfoList working = *list;
    if (statement != statementAtLastListing || working.empty()) {
        if (!ListColumns(run.ExecutedQuery, working)) {
            return false;
        }
    }
    std::int32_t changed = 0;
    SessionVariables dialog(working, changed);
    if (!ui.RunSessionVariables(dialog)) {
        *listChanged = 0;
        run.RunSucceeded = 0;
        return false;
    }
    // The records count as changed if the dialog said so or the chosen records differ from the
    // control's.
    if (changed == 1 || !(working == *list)) {
        *listChanged = 1;
    }
    *list = std::move(working);
    statementAtLastListing = statement;
    return true;
}

// Each stage stops at its first failure. Storing columns needs a successful dialog before the real
// run.
void QueryEditor::Run(QueryUi& ui) {
    RunState& run = QueryRunState;
    if (!Validate()) {
        return;
    }
    PromptForVariables(ui);
    if (run.VariablesReady != 1) {
        return;
    }
    TestExecuteQuery();
    if (run.RunSucceeded == 0) {
        return;
    }
    if (checkState == 1 && !ChooseStoredColumns(ui)) {
        return;
    }
    // Switching the store flag since the last success counts as a change to the records.
    if (checkState != checkAtLastSuccess) {
        *listChanged = 1;
    }
    run.RunResFormat = resultMsg;
    run.TypedQuery = statement;
    // When CountStoredNotSent equals the record count, the statement is not run again. The
    // messages are shown directly, More gives ResultAnswer 1 and any other button 2, and the run
    // counts as a success that updates the LastGood* texts.
    if (checkState == 1 && !list->empty() &&
        CountStoredNotSent(*list) == static_cast<int>(list->size())) {
        run.RecordsRemaining = 0;
        run.ResultAnswer =
            ui.ShowQueryResult(resultMsg + navMsg, false) == ResultButton::More ? 1 : 2;
        runSucceeded = 1;
        checkAtLastSuccess = checkState;
        run.LastGoodNavMsg = navMsg;
        run.LastGoodResFormat = resultMsg;
        run.LastGoodQuery = statement;
    } else {
        runSucceeded = RunQuery(list, checkState, ui) ? 1 : 0;
        if (runSucceeded == 0) {
            *listChanged = 0;
        } else {
            checkAtLastSuccess = checkState;
        }
    }
    // Success moves the saved baseline, so Exit no longer asks before leaving.
    if (runSucceeded == 1) {
        run.SavedQuery = statement;
        run.SavedNavMsg = navMsg;
        run.SavedResFormat = resultMsg;
    }
}

bool QueryEditor::Exit() {
    const RunState& run = QueryRunState;
    // Letter case counts: a case-only correction is kept only by a successful run.
    if (statement == run.SavedQuery && navMsg == run.SavedNavMsg &&
        resultMsg == run.SavedResFormat && checkState == checkAtLastSuccess) {
        return true;
    }
    // Leaving is allowed only on Yes.
    return ui::ShowMessage(
               "The Query must be run successfully to ensure changes made are saved. "
               "Do you still want to exit?",
               QueryCaption, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

// Keeps references to the records and the flag, so both must outlive the dialog. Each row copies
// one record, and both edit-enable flags start from StoreColumnValue.
SessionVariables::SessionVariables(IndexInfoList& list, std::int32_t& listChanged)
    : list_(list), listChanged_(listChanged) {
    for (const IndexInfo& record : list_) {
        Row row;
        row.name = record.ColumnName;
        row.index = record.ColumnIndex;
        row.uniqueId = record.UniqueID;
        row.store = record.StoreColumnValue == 1;
        row.send = record.SendToUser == 1;
        row.sendEditEnable = record.StoreColumnValue;
        row.uniqueIdEditEnable = record.StoreColumnValue;
        rows_.push_back(row);
    }
}

// Send toggles only when editing is enabled and the row is stored. Turning Store off clears the
// identifier and send but leaves the edit-enable flags set. Any other column is ignored, and a bad
// index throws from at().
void SessionVariables::Click(std::size_t index, int column) {
    Row& row = rows_.at(index);
    if (column == SendColumn) {
        if (row.sendEditEnable != 0 && row.store) {
            row.send = !row.send;
        }
        return;
    }
    if (column != StoreColumn) {
        return;
    }
    row.store = !row.store;
    if (row.store) {
        row.sendEditEnable = 1;
        row.uniqueIdEditEnable = 1;
    } else {
        row.uniqueId.clear();
        row.send = false;
    }
}

// Refuses a text equal, without letter case, to another row's non-empty identifier; the row then
// keeps its old value. Rows with empty identifiers never count as duplicates.
bool SessionVariables::EndEdit(std::size_t index, const std::string& text) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i != index && !rows_[i].uniqueId.empty() &&
            EqualsIgnoringCase(rows_[i].uniqueId, text)) {
            Show(
                "Duplication has occurred between two unique id values. The latest edited "
                "value\nhas converted to the value before editing was started.");
            return false;
        }
    }
    rows_.at(index).uniqueId = text;
    return true;
}

// Everything is checked before any record is written. At least one row must be stored, and stored
// rows may hold no identity name, no space and no empty identifier.
bool SessionVariables::Ok() {
    bool anyStored = false;
    for (const Row& row : rows_) {
        anyStored = anyStored || row.store;
    }
    if (!anyStored) {
        Show("Please select at least one database column to store.");
        return false;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (row.store) {
            // Identifiers are saved lower-cased, so they are checked that way.
            const std::string stored = ToLower(row.uniqueId);
            if (stored == "phone" || stored == "lastname" || stored == "firstname") {
                Show(row.uniqueId +
                     " represents an identity variable and therefore cannot be used as a unique "
                     "identifier for a session variable.");
                return false;
            }
            if (row.uniqueId.find(' ') != std::string::npos) {
                Show(
                    "Space is not allowed in unique id column. Please delete space from row "
                    "number " +
                    std::to_string(i + 1) + ".");
                return false;
            }
            if (row.uniqueId.empty()) {
                Show("Please assign a unique ID to all the columns that are being stored.");
                return false;
            }
        }
        // This check and the length check apply to every row, stored or not.
        for (char c : row.uniqueId) {
            if (!IsLetterOrDigit(c)) {
                Show("Unique Identifier field can only contain alpha-numeric characters.");
                return false;
            }
        }
        if (row.uniqueId.size() > MaxUniqueIdLength) {
            Show(TooLong("Unique ID", MaxUniqueIdLength, "row " + std::to_string(i + 1) + " has",
                         row.uniqueId.size()));
            return false;
        }
    }
    // Rows match records by position, since the constructor made one row per record in list order.
    std::size_t i = 0;
    for (IndexInfo& record : list_) {
        const Row& row = rows_.at(i++);
        const IndexInfo updated{record.ColumnName, record.ColumnIndex, row.uniqueId,
                                row.send ? 1 : 0, row.store ? 1 : 0};
        // Any difference sets the flag. It is never cleared here.
        if (!(updated == record)) {
            listChanged_ = 1;
        }
        record = updated;
    }
    return true;
}

}  // namespace vpx::querybox
