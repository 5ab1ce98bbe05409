// The dialect bridge's statement rewriter over any SQL-like text, in each of the modes that
// rewrite ("Oracle", "SQL Server", "Access") and as written. The first byte picks the mode,
// whether the engine reads '\' as an escape and whether primary keys are known; the second the
// number and kinds of bound values; the rest is the statement. Nothing reads past the text; a
// statement gives at least one step, or is refused with a reason (an account statement); the
// values bound stay those given (or are written in as literals, leaving fewer; a statement of
// the bridge's own binds what its markers ask); and literals masked and unmasked give the text
// back.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "sql_text.h"
#include "vpx/odbc/bridge.h"

using vpx::fuzz::Check;
using namespace vpx::odbc;

namespace {

constexpr Dialect kModes[] = {Dialect::Oracle, Dialect::SqlServer, Dialect::Access,
                              Dialect::PassThrough};

Params ValuesOf(std::uint8_t spec) {
    Params params;
    for (int i = 0; i < (spec & 3); ++i) {
        switch ((spec >> (2 + 2 * i)) & 3) {
            case 0:
                params.emplace_back(Null{});
                break;
            case 1:
                params.emplace_back(std::string("it's \\ a ? 'value'"));
                break;
            case 2:
                params.emplace_back(std::int64_t{-42});
                break;
            default:
                params.emplace_back(2.5);
                break;
        }
    }
    return params;
}

std::vector<std::string> KeyOf(std::string_view table) {
    if (table.empty()) {
        return {};
    }
    return {std::string(table) + "_ID"};
}

// The '?' markers of a statement, outside its literals.
std::size_t Markers(const std::string& sql) {
    const std::string text = detail::MaskLiterals(sql).text;
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '?'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Dialect dialect = kModes[data[0] & 3];
    bridge::Session session;
    session.backslashEscapes = (data[0] & 4) != 0;
    if ((data[0] & 8) != 0) {
        session.primaryKey = KeyOf;
    }
    const Params params = ValuesOf(data[1]);
    // A copy of exactly the text's size, so that a read past its end is a real overrun.
    const std::string sql(vpx::fuzz::AsText(data + 2, size - 2));

    const detail::MaskedSql masked = detail::MaskLiterals(sql);
    Check(detail::UnmaskLiterals(masked.text, masked.literals) == sql,
          "masking and unmasking literals changes the statement");

    std::vector<bridge::Statement> steps;
    try {
        steps = bridge::Rewrite(dialect, sql, params, session);
    } catch (const DbError& error) {
        // An account statement whose name could change it, or that lacks a value, is refused.
        Check(dialect != Dialect::PassThrough, "a statement to run as written was refused");
        Check(!error.text().empty(), "a refusal without a reason");
        return 0;
    }
    Check(!steps.empty(), "a statement was rewritten to nothing");
    if (dialect == Dialect::PassThrough) {
        Check(steps.size() == 1 && steps[0].sql == sql && steps[0].params == params,
              "a statement to run as written was changed");
    }
    for (const bridge::Statement& step : steps) {
        // A step binds at most the values given, except a statement of the bridge's own (the
        // default database of a login), which binds exactly as many values as it has markers.
        Check(step.params.size() <= params.size() || step.params.size() == Markers(step.sql),
              "a step binds values that were not given");
        bridge::UndoOf(step);
    }
    return 0;
}
