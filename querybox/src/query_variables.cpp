/*
 * Handles '&' substitution variables, session references and phone-based identity markers in a
 * query, either rewriting them for storage or filling them with entered values.
 * BuildQueryForDBText turns a query into the text kept for the control: names after each '&' are
 * dropped, lone single quotes are doubled and identity markers become "&&phone&&" style tokens.
 * SubstitutionVars builds one prompt row per session reference, one for the phone when identities
 * occur and one per '&'; Continue checks the entered values and fills substitutions, sessions and
 * identities, in that order, into a copy of the query. PromptForVariables runs that dialog and
 * stores the filled query in QueryRunState.
 */
#include "vpx/querybox/query_variables.h"

#include <algorithm>

#include "filling_statement.h"
#include "variable_scan.h"
#include "vpx/querybox/run_state.h"
#include "vpx/registry.h"
#include "vpx/shared/config_registry.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {

namespace {

// Characters that, right after "&%", mean no variable name follows.
bool IsTerminator(char c) {
    return c == ',' || c == ' ' || c == ')' || c == '&' || c == '\'';
}

// Searching resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t pos = s.find(what); pos != std::string::npos;
         pos = s.find(what, pos + with.size())) {
        s.replace(pos, what.size(), with);
    }
}

void Show(const std::string& text) {
    ui::ShowMessage(text, QueryCaption, ui::Icon::Warning);
}

}  // namespace

// The end is the nearest of a comma, space, ')' or quote at or after start, and of a '&' or '%' at
// or after start + 1, ignoring position 0; without one it is the text's size. For "a=&id, b" and
// start 2 it is 5, the comma, giving the name "id".
std::size_t FindVariableEnd(const std::string& text, std::size_t start) {
    std::size_t end = text.size();
    const auto consider = [&end](std::size_t pos) {
        if (pos != std::string::npos && pos > 0) {
            end = std::min(end, pos);
        }
    };
    consider(text.find_first_of(", )'", start));
    consider(text.find_first_of("&%", start + 1));
    return end;
}

std::string BuildQueryForDBText(const std::string& queryForControl) {
    std::string s = queryForControl;
    // t is a lower-case copy for the marking helpers, which also receive s.
    std::string t = ToLower(s);
    detail::MarkIdentityVariables(s, t);
    // nullptr: session names are not collected here.
    detail::MarkSessionReferences(s, t, nullptr);

    for (std::size_t amp = s.find('&'); amp != std::string::npos; amp = s.find('&', amp + 1)) {
        std::size_t start = amp;
        // "&%" followed by the end or a terminator keeps its place and the name is read after the
        // '%'; otherwise the pair is swapped, e.g. "'&%abc'" becomes "'%&abc'", and the name is
        // read after the moved '&'.
        if (amp + 1 < s.size() && s[amp + 1] == '%') {
            if (amp + 2 >= s.size() || IsTerminator(s[amp + 2])) {
                start = amp + 1;
            } else {
                s[amp] = '%';  // "&%name" becomes "%&name"
                s[amp + 1] = '&';
                // ++amp moves the search on past the '&' now at amp + 1.
                start = ++amp;
            }
        }
        const std::size_t end = FindVariableEnd(s, start);
        const std::string name = s.substr(start + 1, end - start - 1);
        // Only names accepted by IsVariableName are erased, leaving the '&' as the slot for a
        // value.
        if (detail::IsVariableName(name)) {
            s.erase(start + 1, name.size());
        }
    }

    // A quote not already followed by another is doubled, and i += 2 then steps over the pair, so
    // "a'b" becomes "a''b" while "a''b" stays as it is.
    for (std::size_t i = 0; i < s.size(); i += 2) {
        i = s.find('\'', i);
        if (i == std::string::npos) {
            break;
        }
        if (i + 1 >= s.size() || s[i + 1] != '\'') {
            s.insert(i, 1, '\'');
        }
    }

    // The markers become "&&" tokens only after the '&' pass, so those tokens are not stripped as
    // variable names.
    ReplaceAll(s, "$@phone@$", "&&phone&&");
    ReplaceAll(s, "$@firstname@$", "&&firstname&&");
    ReplaceAll(s, "$@lastname@$", "&&lastname&&");
    return s;
}

registry::ReadResult<std::string> ReadDesignerDsn() {
    auto dsn = registry::ReadString(registry::Hive::LocalMachine, config::DesignerKey,
                                    config::UserDsnValue);
    // The value is read into a buffer of 100 bytes, terminator included.
    if (dsn.found() && dsn->size() > 99) {
        // A value of 120 characters comes back as its first 99.
        return dsn->substr(0, 99);
    }
    return dsn;
}

// Rows are built in a fixed order: session references, then the phone row, then one row per '&'.
// Continue and FillSubstitutions index the entered values by this order.
SubstitutionVars::SubstitutionVars(std::string workingQuery) : query_(std::move(workingQuery)) {
    std::string lower = ToLower(query_);
    const bool identities = detail::MarkIdentityVariables(query_, lower);
    std::vector<std::string> sessions;
    detail::MarkSessionReferences(query_, lower, &sessions);
    for (const std::string& name : sessions) {
        rows_.push_back({"Please enter value for " + name + ": ", RowKind::Session});
    }
    if (identities) {
        rows_.push_back({"Please enter Phone No:", RowKind::Phone});
    }
    for (std::size_t amp = query_.find('&'); amp != std::string::npos;
         amp = query_.find('&', amp + 1)) {
        // For "&%name" the name is read after the '%'.
        const std::size_t start = amp + 1 < query_.size() && query_[amp + 1] == '%' ? amp + 1 : amp;
        std::string name = query_.substr(start + 1, FindVariableEnd(query_, start) - start - 1);
        // A '&' without a valid name still gets a row, with a generic prompt.
        if (!detail::IsVariableName(name)) {
            rows_.push_back({"Please enter value for variable:", RowKind::Substitution});
            continue;
        }
        // Names longer than 10 characters are cut to 7 for the prompt, e.g. "customer_code" shows
        // as "custome".
        if (name.size() > 10) {
            name.resize(7);
        }
        rows_.push_back({"Please enter value for " + name + ":", RowKind::Substitution});
    }
}

// Substitution rows are paired in order with the next '&' from from, while values is indexed by
// every row; the result is false when the text runs out of '&' before the rows do.
bool SubstitutionVars::FillSubstitutions(detail::FillingStatement& q,
                                         const std::vector<std::string>& values) const {
    std::size_t from = 0;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].kind != RowKind::Substitution) {
            continue;
        }
        const std::string& value = values[row];
        const std::string& text = q.text();
        const std::size_t amp = q.Find("&", from);
        if (amp == std::string::npos) {
            return false;
        }
        // "&%name" becomes '%' plus the value, so "LIKE '&%abc'" with value "x" gives "LIKE '%x'",
        // and the next search starts where that inserted text ends.
        const bool percent = amp + 2 < text.size() && text[amp + 1] == '%' &&
                             !IsTerminator(text[amp + 2]) && text[amp + 2] != '%';
        if (percent) {
            const std::size_t end = FindVariableEnd(text, amp + 1);
            q.PutValue(amp, end - amp, "%" + value);
            from = amp + 1 + value.size();
            continue;
        }
        const std::size_t end = FindVariableEnd(text, amp);
        const std::string name = text.substr(amp + 1, end - amp - 1);
        // When the name is a marker, e.g. "&$@phone@$", only the '&' takes the value, so
        // FillSessions or FillIdentities still find the marker.
        const bool markerOnly =
            name.find("$@") != std::string::npos || name.find("^|^") != std::string::npos;
        q.PutValue(amp, markerOnly ? 1 : end - amp, value);
        from = amp + value.size();
    }
    return true;
}

// Each session value fills the next span from an opening "^|^" to the end of the closing one; when
// no complete span is left, the remaining values are ignored.
void SubstitutionVars::FillSessions(detail::FillingStatement& q,
                                    const std::vector<std::string>& values) {
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t open = q.Find("^|^", from);
        const std::size_t close = open == std::string::npos ? open : q.Find("^|^", open + 3);
        if (close == std::string::npos) {
            return;
        }
        q.PutValue(open, close + 3 - open, value);
        from = open + value.size();
    }
}

// Phone checks run only when a phone, first-name or last-name marker is present; a bad phone keeps
// the dialog open, and an empty name lookup cancels.
SubstitutionVars::Outcome SubstitutionVars::FillIdentities(detail::FillingStatement& q) {
    const auto phoneRules = [this]() {
        if (phone_.empty()) {
            Show("Phone No cannot be empty. Please enter a valid Phone No.");
            return false;
        }
        if (phone_.find_first_not_of("0123456789") != std::string::npos) {
            Show("Phone No can only contain numeric values. Please re-enter Phone No.");
            return false;
        }
        return true;
    };
    // The phone marker is filled with phone_ everywhere it occurs.
    if (q.Find("$@phone@$") != std::string::npos) {
        if (!phoneRules()) {
            return Outcome::StayOpen;
        }
        q.PutEverywhere("$@phone@$", phone_);
    }
    const std::pair<const char*, const char*> names[] = {{"$@firstname@$", "APP_USER_FIRST_NAME"},
                                                         {"$@lastname@$", "APP_USER_SUR_NAME"}};
    for (const auto& [marker, column] : names) {
        if (q.Find(marker) == std::string::npos) {
            continue;
        }
        if (!phoneRules()) {
            return Outcome::StayOpen;
        }
        // The value comes from the given application-user column for the entered phone.
        const std::string value = LookupAppUserByPhone(column, phone_);
        if (value.empty()) {
            return Outcome::Cancelled;
        }
        q.PutEverywhere(marker, value);
    }
    return Outcome::Ok;
}

SubstitutionVars::Outcome SubstitutionVars::Continue(const std::vector<std::string>& values) {
    // Missing values are padded with empty strings so they fail the check below.
    std::vector<std::string> all = values;
    all.resize(rows_.size());
    for (const std::string& value : all) {
        if (value.empty()) {
            Show("Please specify a value for all substitution variables.");
            return Outcome::StayOpen;
        }
    }
    std::vector<std::string> sessions;
    phone_.clear();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Only substitution values are checked for quotes; session and phone values are not.
        if (rows_[row].kind == RowKind::Substitution && all[row].find('\'') != std::string::npos) {
            Show(
                "Single quotes are not allowed while entering substitution variable. If you need "
                "to use single quotes, please insert them in your query.");
            return Outcome::StayOpen;
        }
        if (rows_[row].kind == RowKind::Session) {
            // Session values keep their row order for FillSessions.
            sessions.push_back(all[row]);
        } else if (rows_[row].kind == RowKind::Phone) {
            phone_ = all[row];
        }
    }
    // The statement stays as it was while the dialog stays open.
    detail::FillingStatement q(query_);
    // Substitutions come first, so markers after a '&' survive for the session and identity
    // passes.
    FillSubstitutions(q, all);
    FillSessions(q, sessions);
    const Outcome outcome = FillIdentities(q);
    // A StayOpen or Cancelled outcome leaves query_ unchanged.
    if (outcome == Outcome::Ok) {
        query_ = q.text();
    }
    return outcome;
}

void PromptForVariables(QueryUi& ui) {
    RunState& run = QueryRunState;
    // Without any '&' no dialog is shown and the query is used as it is.
    if (run.WorkingQuery.find('&') == std::string::npos) {
        run.ExecutedQuery = run.WorkingQuery;
        run.VariablesReady = 1;
        return;
    }
    SubstitutionVars dialog(run.WorkingQuery);
    // The counts of session and substitution rows are recorded before the dialog opens.
    run.SessionVarCount = 0;
    run.SubstitutionVarCount = 0;
    for (const SubstitutionVars::Row& row : dialog.rows()) {
        run.SessionVarCount += row.kind == SubstitutionVars::RowKind::Session ? 1 : 0;
        run.SubstitutionVarCount += row.kind == SubstitutionVars::RowKind::Substitution ? 1 : 0;
    }
    // A dialog that returns false leaves the working query unchanged and marks the variables as
    // not ready, which stops TestExecuteQuery.
    if (!ui.RunSubstitutionVars(dialog)) {
        run.VariablesReady = 0;
        return;
    }
    // WorkingQuery and ExecutedQuery both take the filled text.
    run.WorkingQuery = dialog.query();
    run.ExecutedQuery = run.WorkingQuery;
    run.VariablesReady = 1;
}

}  // namespace vpx::querybox
