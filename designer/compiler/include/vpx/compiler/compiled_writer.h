// The writers of an application's compiled rows: the old rows are deleted and Stored_Columns,
// STATE_TRANSITION, STATES, the COMPILED flag of SMS_APPLICATION and the server's reload signal
// are written on one connection in one transaction, so that the server never reads a
// half-compiled application and a failure leaves the previous compile in place.
#pragma once

#include <cstdint>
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
class PreparedStatement;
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

// The process-wide connection of WriteCompiledApplication; open only inside it.
odbc::Connection& CompileDatabase();

// One Stored_Columns row per stored element of list, the result columns of the Query Box of
// state stateId, through the prepared insert (the identifier lower-cased in the list itself),
// Col_Index counting every element. Throws odbc::DbError.
void WriteStoredColumnsOfBox(odbc::PreparedStatement& insert, IndexInfoList& list,
                             std::int32_t stateId, std::int64_t appId);

// The Stored_Columns rows of every Query Box of doc, in document order. Throws odbc::DbError.
void WriteStoredColumns(odbc::Connection& db, document::CStatewrightDoc& doc, BoxAnswers& answers,
                        std::int64_t appId);

// One STATE_TRANSITION row per triple of list. Throws odbc::DbError.
void WriteStateTransitions(odbc::Connection& db, const TransitionCheckNode* list,
                           std::int64_t appId);

// One STATES row per box of the diagram node list, then COMPILED = 'y'. Throws odbc::DbError.
void WriteStates(odbc::Connection& db, std::int64_t appId, BoxAnswers& answers);

// What WriteCompiledApplication did.
enum WriteResult : int {
    WriteFailed = 0,       // nothing changed, the failure shown: the previous compile stays
    Written = 1,           // the new rows committed
    AppNotRegistered = 2,  // no application of that name (any more): nothing written, shown
};

// Replaces CurrentAppName's compiled rows: on CompileDatabase, in one transaction on every
// engine, locks the application's row (found by its exact name), deletes its old rows by its
// id, writes the new ones, marks it compiled and, when it is enabled, sets the server's reload
// signal; then commits. appId receives the id.
WriteResult WriteCompiledApplication(document::CStatewrightDoc& doc, BoxAnswers& answers,
                                     const TransitionCheckNode* list, int& appId);

}  // namespace vpx::compiler
