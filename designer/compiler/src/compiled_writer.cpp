#include "vpx/compiler/compiled_writer.h"

#include <algorithm>
#include <cctype>

#include "compile_failure.h"
#include "vpx/compiler/compiled_rows.h"
#include "vpx/compiler/reload_signal.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/hosting/invoke_by_name.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/retry.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/text_case.h"
#include "vpx/shared/captions.h"
#include "vpx/document/show.h"

namespace vpx::compiler {
namespace {

constexpr const char* NoConnectionMessage = "Unable to connect to the VPX database.";
constexpr const char* NotRegisteredMessage =
    "Unable to compile. The application is not registered in the configuration database.";
constexpr const char* QueryDetailsMissingMessage =
    "Unable to test query as required details are missing.";
constexpr const char* FieldsEmptyMessage = "Some of the fields are empty.";

// A box's details are complete; otherwise the box's message has been shown.
bool DetailsComplete(const editor::DiagramNode& node) {
    if (node.kind == editor::QueryBoxKind) {
        if (node.navigationMessage.empty() || node.query.empty() || node.resultFormat.empty()) {
            document::Show(QueryDetailsMissingMessage);
            return false;
        }
    } else if (node.text.empty()) {
        document::Show(FieldsEmptyMessage);
        return false;
    }
    return true;
}

constexpr const char* StateInsert =
    "insert into STATES (State_ID, State_Name, App_id, Contents_Type, Message, Query, "
    "Result_Format) values (?, ?, ?, ?, ?, ?, ?)";
constexpr const char* StoredColumnInsert =
    "insert into Stored_Columns (App_Id, State_Id, Col_Index, Unique_id, Send_To_User) values "
    "(?, ?, ?, ?, ?)";
constexpr const char* TransitionInsert =
    "insert into state_transition (Current_State_ID, User_Input, App_id, Next_State_ID) values "
    "(?, ?, ?, ?)";

}  // namespace

std::string ControlAnswers::Keyword(document::CStatewrightCntrItem& box) {
    ole::Variant result;
    hosting::InvokeByName(box.GetControl(), "Keyword", result);
    return result.Text();
}

IndexInfoList* ControlAnswers::IndexInfoListOf(document::CStatewrightCntrItem& box) {
    ole::Variant scratch;
    ole::Variant argument = ole::Variant::RefTo(&scratch);
    ole::Variant result;
    hosting::InvokeByName(box.GetControl(), "GetIndexInfoList", result, {&argument, 1});
    return static_cast<IndexInfoList*>(scratch.address());
}

std::string ControlAnswers::Label(document::CStatewrightCntrItem& box) {
    ole::Variant result;
    hosting::InvokeByName(box.GetControl(), "Label", result);
    return result.Text();
}

bool ControlAnswers::IsTested(document::CStatewrightCntrItem& box) {
    ole::Variant result;
    hosting::InvokeByName(box.GetControl(), "GetStatus", result);
    return result.type() == ole::VtBool && result.boolValue();
}

bool ControlAnswers::IsUniqueIdDefined(document::CStatewrightCntrItem& box, const std::string& name) {
    ole::Variant argument = ole::Variant::String(name);
    ole::Variant result;
    hosting::InvokeByName(box.GetControl(), "IsUniqueIDDefined", result, {&argument, 1});
    return result.type() == ole::VtBool && result.boolValue();
}

odbc::Connection& CompileDatabase() {
    static odbc::Connection connection;
    return connection;
}

void WriteStoredColumnsOfBox(odbc::PreparedStatement& insert, IndexInfoList& list,
                             std::int32_t stateId, std::int64_t appId) {
    std::int64_t position = 0;
    for (IndexInfo& info : list) {
        if (info.StoreColumnValue == 1) {
            info.UniqueID = ToLower(info.UniqueID);
            insert.execute({appId, std::int64_t{stateId}, position, info.UniqueID,
                            std::string(info.SendToUser == 1 ? "y" : "n")});
        }
        ++position;
    }
}

void WriteStoredColumns(odbc::Connection& db, document::CStatewrightDoc& doc, BoxAnswers& answers,
                        std::int64_t appId) {
    odbc::PreparedStatement insert = db.prepare(StoredColumnInsert);
    const editor::DiagramNodeIndex nodes;
    for (const auto& item : doc.Items()) {
        const editor::DiagramNode* node = nodes.Find(item.get());
        if (node == nullptr || node->kind != editor::QueryBoxKind) {
            continue;
        }
        if (IndexInfoList* list = answers.IndexInfoListOf(*item); list != nullptr) {
            WriteStoredColumnsOfBox(insert, *list, node->stateId, appId);
        }
    }
}

void WriteStateTransitions(odbc::Connection& db, const TransitionCheckNode* list,
                           std::int64_t appId) {
    odbc::PreparedStatement insert = db.prepare(TransitionInsert);
    for (const TransitionCheckNode* head = list; head != nullptr; head = head->nextTriple.get()) {
        const TransitionCheckNode* input = head->nextMember.get();
        const TransitionCheckNode* next = input != nullptr ? input->nextMember.get() : nullptr;
        if (next == nullptr) {
            continue;  // an incomplete triple is no transition
        }
        insert.execute({std::int64_t{head->value}, std::int64_t{input->value}, appId,
                        std::int64_t{next->value}});
    }
}

void WriteStates(odbc::Connection& db, std::int64_t appId, BoxAnswers& answers) {
    odbc::PreparedStatement insert = db.prepare(StateInsert);
    for (const auto& node : editor::DiagramNodeList()) {
        const bool query = node->kind == editor::QueryBoxKind;
        if (query || node->kind == editor::MessageBoxKind) {
            insert.execute({std::int64_t{node->stateId}, answers.Keyword(*node->item), appId,
                            std::int64_t{query ? 0 : 1},
                            query ? node->navigationMessage : node->text, node->query,
                            node->resultFormat});
        }
    }
    db.execute("UPDATE SMS_APPLICATION SET COMPILED = 'y' WHERE APP_ID = ?", {appId});
}

namespace {

// Every box's details are complete; otherwise the first incomplete box's message has been shown.
bool AllDetailsComplete() {
    for (const auto& node : editor::DiagramNodeList()) {
        if ((node->kind == editor::QueryBoxKind || node->kind == editor::MessageBoxKind) &&
            !DetailsComplete(*node)) {
            return false;
        }
    }
    return true;
}

using detail::Step;

// Whether the application's row has gone from what db's transaction sees; false when that
// cannot be read (the refusal then keeps its own message).
bool ApplicationGone(odbc::Connection& db, std::int64_t id) {
    try {
        return ApplicationIdOn(db, document::CurrentAppName) != id;
    } catch (const odbc::DbError&) {
        return false;
    }
}

// Deletes the application's old rows and writes the new ones, all on db; `step` names, for the
// message, the step under way.
void WriteRows(odbc::Connection& db, document::CStatewrightDoc& doc, BoxAnswers& answers,
               const TransitionCheckNode* list, std::int64_t id, Step& step) {
    step = Step::Delete;
    DeleteCompiledRowsOf(db, id);
    step = Step::StoredColumns;
    WriteStoredColumns(db, doc, answers, id);
    step = Step::Transitions;
    WriteStateTransitions(db, list, id);
    step = Step::States;
    WriteStates(db, id, answers);
    step = Step::Signal;
    SignalCompiledApplication(db, id);
    step = Step::Commit;
}

// The whole replacement inside one transaction on db, run again whole when the engine refused
// it for another designer's work. The transaction first locks the application's row, so a
// compile that meets the application's deletion waits for it and then finds the application
// gone. After a failure the failure has been shown once: the not-registered message when the
// application has no row (any more), else the message of the failed step for the cause the
// error names (detail::ShowFailure). The caller's close of db rolls back whatever a failure
// left open.
WriteResult ReplaceRows(odbc::Connection& db, document::CStatewrightDoc& doc, BoxAnswers& answers,
                        const TransitionCheckNode* list, int& appId) {
    // Read now: a connection that a failure lost is closed by then.
    const odbc::Dialect dialect = db.dialect();
    Step step = Step::Lock;
    bool registered = true;
    try {
        const bool committed = odbc::RunTransaction(db, [&] {
            step = Step::Lock;
            const std::optional<std::int64_t> id =
                LockApplicationNamed(db, document::CurrentAppName);
            registered = id.has_value();
            if (!id) {
                return false;
            }
            appId = static_cast<int>(*id);
            try {
                WriteRows(db, doc, answers, list, *id, step);
            } catch (const odbc::DbError& error) {
                // A row refused for its reference to an application that has gone says nothing
                // of the diagram.
                if (detail::CauseOf(dialect, error) == detail::Cause::RowRefused &&
                    ApplicationGone(db, *id)) {
                    registered = false;
                    return false;
                }
                throw;
            }
            return true;
        });
        if (!registered) {
            document::Show(NotRegisteredMessage);
            return AppNotRegistered;
        }
        return committed ? Written : WriteFailed;
    } catch (const odbc::DbError& error) {
        detail::ShowFailure(step, dialect, error);
        return WriteFailed;
    }
}

}  // namespace

WriteResult WriteCompiledApplication(document::CStatewrightDoc& doc, BoxAnswers& answers,
                                     const TransitionCheckNode* list, int& appId) {
    if (!AllDetailsComplete()) {
        return WriteFailed;
    }
    odbc::Connection& db = CompileDatabase();
    db.close();
    WriteResult result = WriteFailed;
    try {
        // A statement waiting for another designer's locks gives up at the data source's
        // Timeout on every engine; one that runs long over a large application's rows runs
        // to its end.
        const std::string dsn = document::GetConfigDsn();
        db.open(document::ConfigConnectionString(dsn), odbc::DataSourceAnswerWait(dsn),
                odbc::TimeLimit::LockWaits);
        result = ReplaceRows(db, doc, answers, list, appId);
    } catch (const odbc::DbError&) {
        document::Show(NoConnectionMessage);
    }
    db.close();  // rolls back what a failure left open
    return result;
}

}  // namespace vpx::compiler
