// The writers of an application's compiled rows: Stored_Columns (all or nothing on a connection
// of their own), STATE_TRANSITION and STATES (one committed statement at a time on the
// process-wide CompileDatabase), and the COMPILED flag of SMS_APPLICATION. Every failure has
// been shown to the user when a writer returns.
#pragma once

#include <memory>
#include <string>

#include "vpx/compiler/transition_list.h"
#include "vpx/shared/index_info.h"

namespace vpx::document {
class CStatewrightCntrItem;
class CStatewrightDoc;
}  // namespace vpx::document
namespace vpx::odbc {
class Connection;
}

namespace vpx::compiler {

// What the writers ask of a box's hosted control.
class BoxAnswers {
  public:
    virtual ~BoxAnswers() = default;
    // The state's keyword ("Keyword").
    virtual std::string Keyword(document::CStatewrightCntrItem& box) = 0;
    // The Query Box's own result column list ("GetIndexInfoList"), written in place; null when
    // the control gives none.
    virtual IndexInfoList* IndexInfoListOf(document::CStatewrightCntrItem& box) = 0;
    // The box's label as its control gives it ("Label").
    virtual std::string Label(document::CStatewrightCntrItem& box) = 0;
    // The Query Box has been tested ("GetStatus").
    virtual bool IsTested(document::CStatewrightCntrItem& box) = 0;
    // The Query Box stores a result column under that unique identifier ("IsUniqueIDDefined").
    virtual bool IsUniqueIdDefined(document::CStatewrightCntrItem& box, const std::string& name) = 0;
};

// The answers of the real controls, through their members.
class ControlAnswers : public BoxAnswers {
  public:
    std::string Keyword(document::CStatewrightCntrItem& box) override;
    IndexInfoList* IndexInfoListOf(document::CStatewrightCntrItem& box) override;
    std::string Label(document::CStatewrightCntrItem& box) override;
    bool IsTested(document::CStatewrightCntrItem& box) override;
    bool IsUniqueIdDefined(document::CStatewrightCntrItem& box, const std::string& name) override;
};

// Where the compile's output lines go (the designer's compile output pane).
class CompileOutput {
  public:
    virtual ~CompileOutput() = default;
    virtual void Append(const std::string& line) = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
};

// The process-wide connection of WriteStateTransitions and WriteStates; open only inside them.
odbc::Connection& CompileDatabase();

// One Stored_Columns row per stored element of list (the identifier lower-cased in the list
// itself), Col_Index counting every element. Throws odbc::DbError.
void WriteStoredColumnsOfBox(odbc::Connection& connection, IndexInfoList& list,
                             const document::CStatewrightCntrItem& box);

// The Stored_Columns rows of every Query Box of doc, in document order, in one transaction.
bool WriteStoredColumns(document::CStatewrightDoc& doc, BoxAnswers& answers);

// One STATE_TRANSITION row per triple of list, for application appId.
bool WriteStateTransitions(const TransitionCheckNode* list, int appId);

// One STATES row per box of the diagram node list, then COMPILED = 'y' for appId.
bool WriteStates(int appId, BoxAnswers& answers);

// The three writers in turn: 1 done, 0 failed (a Stored_Columns failure shows the output).
int WriteCompiledApplication(document::CStatewrightDoc& doc, BoxAnswers& answers,
                             const TransitionCheckNode* list, int appId, CompileOutput& output);

}  // namespace vpx::compiler
