// The rules of the Query Editor ("Query Editor") and of "Store Column Values": what Run, Exit
// and OK do with the texts, the check box and the stored-column records. The wx dialogs read
// their controls into these objects and call them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vpx/querybox/query_ui.h"
#include "vpx/shared/index_info.h"

namespace vpx::querybox {

// Lengths in bytes, which are never fewer than the characters: the strictest of the engines
// counts its columns so. The texts as typed:
inline constexpr std::size_t MaxStatementLength = 4000;
inline constexpr std::size_t MaxNavMsgLength = 145;
inline constexpr std::size_t MaxResultMsgLength = 1000;
// Their stored forms (the statement's stored form, the messages with their quotes doubled), as
// the compiled states' columns hold them: Query, Message and Result_Format.
inline constexpr std::size_t MaxStoredStatementLength = 4000;
inline constexpr std::size_t MaxStoredNavMsgLength = 160;
inline constexpr std::size_t MaxStoredResultMsgLength = 1000;
// A stored column's identifier, as Stored_Columns.Unique_Id holds it.
inline constexpr std::size_t MaxUniqueIdLength = 50;

// The message for the first of the three texts (as typed) that is longer than its field, or
// whose stored form is longer than the database holds; none when all fit.
std::optional<std::string> LengthProblem(const std::string& statement, const std::string& navMsg,
                                         const std::string& resultMsg);
// False, after its message, when the application is in anonymous mode and the statement uses
// "&&firstname&&" or "&&lastname&&" (in any letter case).
bool CheckIdentityVarsForAnonymousMode(const std::string& statement);
// False when columns are to be stored (checkState 1) but statement is not a SELECT.
bool CheckStoreColumnsStatement(const std::string& statement, int checkState);

class QueryEditor {
  public:
    // What opening the editor does (before the controls show the members).
    void Open();
    // Run: validates, prompts for variables, test-executes, lets the author choose the stored
    // columns and shows the result. The editor stays open whatever happens.
    void Run(QueryUi& ui);
    // Exit (also Escape and the close box): true when the editor may close.
    bool Exit();

    int checkAtLastSuccess = 0;
    std::int32_t* listChanged = nullptr;
    IndexInfoList* list = nullptr;
    int runSucceeded = 0;
    std::string statement;
    std::string navMsg;
    std::string resultMsg;
    int checkState = 0;
    std::string statementAtLastListing;

  private:
    bool Validate();
    bool ChooseStoredColumns(QueryUi& ui);
};

// "Store Column Values" over a control's records.
class SessionVariables {
  public:
    static constexpr int StoreColumn = 2;
    static constexpr int SendColumn = 3;
    static constexpr int UniqueIdColumn = 4;

    struct Row {
        std::string name;
        std::string index;
        std::string uniqueId;
        bool store = false;
        bool send = false;
        std::int32_t sendEditEnable = 0;      // column 3
        std::int32_t uniqueIdEditEnable = 0;  // column 4
    };

    SessionVariables(IndexInfoList& list, std::int32_t& listChanged);

    const std::vector<Row>& rows() const { return rows_; }
    // A click on the check box of data row `row` (0-based) in column 2 or 3.
    void Click(std::size_t row, int column);
    bool CanEditUniqueId(std::size_t row) const { return rows_[row].uniqueIdEditEnable != 0; }
    // Ends the edit of a Unique ID; false, after the duplication message, when another row
    // holds the text in any letter case (the cell then keeps its text from before).
    bool EndEdit(std::size_t row, const std::string& text);
    // OK: true when every row passes and the records were updated.
    bool Ok();

  private:
    IndexInfoList& list_;
    std::int32_t& listChanged_;
    std::vector<Row> rows_;
};

}  // namespace vpx::querybox
