#include "vpx/compiler/compiled_writer.h"

#include <algorithm>
#include <cctype>

#include "vpx/compiler/compiled_rows.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/hosting/invoke_by_name.h"
#include "vpx/odbc/connection.h"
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
constexpr const char* NoConnectionForStatesMessage = "Unable to connect to Varuno Plexim database.";
constexpr const char* DuplicateTransitionMessage =
    "There are two transitions from some state to another with the same input.";
constexpr const char* QueryDetailsMissingMessage =
    "Unable to test query as required details are missing.";
constexpr const char* FieldsEmptyMessage = "Some of the fields are empty.";

void CommitIfBegun(odbc::Connection& connection) {
    if (connection.inTransaction()) {
        connection.commitTrans();
    }
}

// Closes CompileDatabase if open and opens it afresh; false when it cannot be opened.
bool ReopenCompileDatabase() {
    odbc::Connection& db = CompileDatabase();
    db.close();
    try {
        db.open(document::ConfigConnectionString());
        return true;
    } catch (const odbc::DbError&) {
        db.close();
        return false;
    }
}

std::int32_t StateIdOf(const document::CStatewrightCntrItem& box) {
    const editor::DiagramNode* node = editor::FindDiagramNode(&box);
    return node != nullptr ? node->stateId : 0;
}

bool IsQueryBox(const document::CStatewrightCntrItem& item) {
    const editor::DiagramNode* node = editor::FindDiagramNode(&item);
    return node != nullptr && node->kind == editor::QueryBoxKind;
}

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

void InsertState(odbc::Connection& db, const editor::DiagramNode& node, int appId,
                 const std::string& keyword) {
    const bool query = node.kind == editor::QueryBoxKind;
    db.execute(
        "insert into STATES (State_ID, State_Name, App_id, Contents_Type, Message, Query, "
        "Result_Format) values (?, ?, ?, ?, ?, ?, ?)",
        {std::int64_t{node.stateId}, keyword, std::int64_t{appId}, std::int64_t{query ? 0 : 1},
         query ? node.navigationMessage : node.text, node.query, node.resultFormat});
}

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

void WriteStoredColumnsOfBox(odbc::Connection& connection, IndexInfoList& list,
                             const document::CStatewrightCntrItem& box) {
    std::int64_t position = 0;
    for (IndexInfo& info : list) {
        if (info.StoreColumnValue == 1) {
            info.UniqueID = ToLower(info.UniqueID);
            connection.execute(
                "insert into Stored_Columns (App_Id, State_Id, Col_Index, Unique_id, "
                "Send_To_User) values (?, ?, ?, ?, ?)",
                {std::int64_t{GetApplicationId()}, std::int64_t{StateIdOf(box)}, position,
                 info.UniqueID, std::string(info.SendToUser == 1 ? "y" : "n")});
        }
        ++position;
    }
}

bool WriteStoredColumns(document::CStatewrightDoc& doc, BoxAnswers& answers) {
    odbc::Connection connection;
    try {
        connection.open(document::ConfigConnectionString());
        connection.beginTrans();
        for (const auto& item : doc.Items()) {
            if (!IsQueryBox(*item)) {
                continue;
            }
            if (IndexInfoList* list = answers.IndexInfoListOf(*item); list != nullptr) {
                WriteStoredColumnsOfBox(connection, *list, *item);
            }
        }
        connection.commitTrans();
        return true;
    } catch (const odbc::DbError& error) {
        document::Show(error.what());
        connection.close();  // rolls back what was begun
        return false;
    }
}

bool WriteStateTransitions(const TransitionCheckNode* list, int appId) {
    if (!ReopenCompileDatabase()) {
        document::Show(NoConnectionMessage);
        return false;
    }
    odbc::Connection& db = CompileDatabase();
    for (const TransitionCheckNode* head = list; head != nullptr; head = head->nextTriple.get()) {
        const TransitionCheckNode* input = head->nextMember.get();
        const TransitionCheckNode* next = input != nullptr ? input->nextMember.get() : nullptr;
        if (next == nullptr) {
            continue;  // an incomplete triple is no transition
        }
        try {
            document::BeginTransForEngine(db);
            db.execute("insert into state_transition values (" + std::to_string(head->value) + "," +
                       std::to_string(input->value) + "," + std::to_string(appId) + "," +
                       std::to_string(next->value) + ")");
            CommitIfBegun(db);
        } catch (const odbc::DbError&) {
            document::Show(DuplicateTransitionMessage);
            db.close();  // rolls back the failed statement; earlier rows stay
            return false;
        }
    }
    db.close();
    return true;
}

bool WriteStates(int appId, BoxAnswers& answers) {
    if (!ReopenCompileDatabase()) {
        document::Show(NoConnectionForStatesMessage, ui::Icon::Information);
        return false;
    }
    odbc::Connection& db = CompileDatabase();
    try {
        for (const auto& node : editor::DiagramNodeList()) {
            if (node->kind != editor::QueryBoxKind && node->kind != editor::MessageBoxKind) {
                continue;
            }
            const std::string keyword = answers.Keyword(*node->item);
            document::BeginTransForEngine(db);
            if (!DetailsComplete(*node)) {
                db.close();
                return false;
            }
            InsertState(db, *node, appId, keyword);
            CommitIfBegun(db);
        }
        document::BeginTransForEngine(db);
        db.execute("UPDATE SMS_APPLICATION SET COMPILED = 'y' WHERE APP_ID =" +
                   std::to_string(appId));
        CommitIfBegun(db);
    } catch (const odbc::DbError& error) {
        document::Show(error.what());
        db.close();
        return false;
    }
    db.close();
    return true;
}

int WriteCompiledApplication(document::CStatewrightDoc& doc, BoxAnswers& answers,
                             const TransitionCheckNode* list, int appId, CompileOutput& output) {
    if (!WriteStoredColumns(doc, answers)) {
        output.Show();
        return 0;
    }
    if (!WriteStateTransitions(list, appId) || !WriteStates(appId, answers)) {
        return 0;
    }
    return 1;
}

}  // namespace vpx::compiler
