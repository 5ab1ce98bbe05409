#include "compile_failure.h"

#include <string>

#include "vpx/document/messages.h"
#include "vpx/document/show.h"
#include "vpx/odbc/retry.h"

namespace vpx::compiler::detail {
namespace {

constexpr const char* HeldByAnotherDesignerMessage =
    "Unable to compile. Another designer holds the application's rows in the configuration "
    "database. Please try again later.";
constexpr const char* RecordSetErrorMessage = "Error Having the records sets!!";
constexpr const char* ExecuteErrorMessage = "Error Executing the Query.";
constexpr const char* DuplicateTransitionMessage =
    "There are two transitions from some state to another with the same input.";
constexpr const char* NoConnectionMessage = "Unable to connect to the VPX database.";
constexpr const char* NoPleximConnectionMessage = "Unable to connect to Varuno Plexim database.";

// MariaDB's client errors of a connection that went: the server has gone away, the connection
// was lost during a statement (also when the driver's read timeout ran out on a server that
// stopped answering), and the same with the system's error.
constexpr long kServerGone = 2006;
constexpr long kLostConnection = 2013;
constexpr long kLostConnectionExtended = 2055;
// A statement that its time limit cancelled: the server answered.
constexpr long kStatementTimeout = 1969;
// SQLite's SQLITE_CONSTRAINT, which its driver reports as a general error.
constexpr long kSqliteConstraint = 19;

bool IsServerLost(const odbc::DbError& error) {
    switch (error.nativeCode()) {
        case kServerGone:
        case kLostConnection:
        case kLostConnectionExtended:
            return true;
        default:
            break;
    }
    const std::string& state = error.sqlState();
    // A driver's own timeout (HYT00, HYT01) with no word from the server.
    return state.starts_with("08") || state == "HYT01" ||
           (state == "HYT00" && error.nativeCode() != kStatementTimeout);
}

void ShowDriverText(const odbc::DbError& error) {
    document::ShowDbError(error);
}

void ShowServerLost(Step step, const odbc::DbError& error) {
    switch (step) {
        case Step::Lock:
        case Step::Delete:
            document::Show(document::ServerNotInitialisedMessage);
            return;
        case Step::Transitions:
            document::Show(NoConnectionMessage);
            return;
        case Step::States:
            document::Notice(NoPleximConnectionMessage);
            return;
        case Step::Signal:
            // As the shared connection's open reports a server it cannot reach.
            if (error.text().find("ORA-12545") != std::string::npos) {
                document::Show(document::ServerNotInitialisedMessage);
                return;
            }
            break;
        case Step::StoredColumns:
        case Step::Commit:
            break;
    }
    ShowDriverText(error);
}

}  // namespace

Cause CauseOf(odbc::Dialect dialect, const odbc::DbError& error) {
    if (odbc::IsConflict(error)) {
        return Cause::HeldByAnother;
    }
    if (IsServerLost(error)) {
        return Cause::ServerLost;
    }
    if (error.sqlState().starts_with("23") ||
        (dialect == odbc::Dialect::Access && error.nativeCode() == kSqliteConstraint)) {
        return Cause::RowRefused;
    }
    return Cause::Other;
}

void ShowFailure(Step step, odbc::Dialect dialect, const odbc::DbError& error) {
    const Cause cause = CauseOf(dialect, error);
    if (cause == Cause::HeldByAnother) {
        document::Show(HeldByAnotherDesignerMessage);
        return;
    }
    if (cause == Cause::ServerLost) {
        ShowServerLost(step, error);
        return;
    }
    switch (step) {
        case Step::Lock:
            document::Show(RecordSetErrorMessage);
            return;
        case Step::Delete:
            document::Show(ExecuteErrorMessage);
            return;
        case Step::Transitions:
            // The compile's checks have refused two links from one state with one value, so
            // the refusal of a row for its key is the one the message tells of.
            if (cause == Cause::RowRefused) {
                document::Show(DuplicateTransitionMessage);
                return;
            }
            break;
        case Step::StoredColumns:
        case Step::States:
        case Step::Signal:
        case Step::Commit:
            break;
    }
    ShowDriverText(error);
}

}  // namespace vpx::compiler::detail
