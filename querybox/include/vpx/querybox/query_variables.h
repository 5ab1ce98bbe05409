// Variables in a Query Box statement: identity variables ("&&phone&&", "&&firstname&&",
// "&&lastname&&"), session-variable references ("&&name&&") and substitution variables ("&name",
// "&%name"); the stored form of a statement, and the test run's prompt for sample values.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vpx/querybox/query_ui.h"
#include "vpx/registry.h"

namespace vpx::querybox {

namespace detail {
class FillingStatement;
}

// The end of the variable whose "&" (or "%") is at `start`: the smallest position after it of
// ",", " ", ")", "'" or the end of the text (searched from `start`), or of "&" or "%" (searched
// from the character after it). A terminator at position 0 counts as none.
std::size_t FindVariableEnd(const std::string& text, std::size_t start);

// The stored form of a statement as typed: identity variables lower-cased, session references
// between "^|^" markers, substitution variables reduced to "&" ("%&" after a percent sign),
// single quotes doubled except pairs already doubled.
std::string BuildQueryForDBText(const std::string& queryForControl);

// The configuration data source that the set-up program records ("User DSN", at most 99
// characters): missing when the key or value is missing, failed with the store's words when the
// registry store cannot be read.
registry::ReadResult<std::string> ReadDesignerDsn();

// The first or last name (column "APP_USER_FIRST_NAME" or "APP_USER_SUR_NAME") of the user with
// that mobile number in the configuration database; empty, after a message, when it cannot be
// read. Any other column name is refused.
std::string LookupAppUserByPhone(const std::string& columnName, const std::string& phone);

// The rules of "Input Values for Substitution Variables" over one statement.
class SubstitutionVars {
  public:
    enum class RowKind { Session, Phone, Substitution };
    struct Row {
        std::string prompt;
        RowKind kind;
    };
    enum class Outcome { Ok, StayOpen, Cancelled };

    // Prepares the rows for `workingQuery` (what opening the dialog does): session variables,
    // then the phone number when an identity variable is used, then substitution variables.
    explicit SubstitutionVars(std::string workingQuery);

    const std::vector<Row>& rows() const { return rows_; }
    // The statement with the variables filled in after Continue succeeded.
    const std::string& query() const { return query_; }
    const std::string& phone() const { return phone_; }

    // Continue with one value per row: fills the statement in or shows why not.
    Outcome Continue(const std::vector<std::string>& values);

  private:
    // Each fills the statement's own variables; values already typed in are never searched.
    bool FillSubstitutions(detail::FillingStatement& q,
                           const std::vector<std::string>& values) const;
    static void FillSessions(detail::FillingStatement& q, const std::vector<std::string>& values);
    Outcome FillIdentities(detail::FillingStatement& q);

    std::string query_;
    std::vector<Row> rows_;
    std::string phone_;
};

// Prepares QueryRunState.WorkingQuery for a run: with no "&" it runs as it is; otherwise the
// substitution dialog asks for the values. Sets VariablesReady and ExecutedQuery.
void PromptForVariables(QueryUi& ui);

}  // namespace vpx::querybox
