// The Query Box's variable scans over any statement and values: the stored form of a statement,
// the end of each variable, the rows the substitution dialog asks for and Continue with the
// values typed. The input is cut at zero bytes into the statement and one value per row. A
// variable ends after its own "&" within the text, and the dialog keeps the statement while it
// stays open or is cancelled.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/ui/message.h"

using vpx::fuzz::Check;
using namespace vpx::querybox;

namespace {

std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    for (std::size_t zero = text.find('\0'); zero != std::string_view::npos;
         zero = text.find('\0')) {
        fields.emplace_back(text.substr(0, zero));
        text.remove_prefix(zero + 1);
    }
    fields.emplace_back(text);
    return fields;
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The phone number typed: one that is refused when the statement asks for a user's name, so that
// no run looks the name up in a database.
std::string PhoneFor(const std::string& statement) {
    const std::string lower = Lower(statement);
    const bool asksName = lower.find("firstname") != std::string::npos ||
                          lower.find("lastname") != std::string::npos;
    return asksName ? "not a number" : "5550100";
}

void CheckVariableEnds(const std::string& text) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '&' || text[pos] == '%') {
            const std::size_t end = FindVariableEnd(text, pos);
            Check(end > pos && end <= text.size(), "a variable ends outside the text");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vpx::ui::SetMessageHandler([](const vpx::ui::ShownMessage&) { return vpx::ui::Answer::Ok; });
        return true;
    }();
    (void)quiet;
    const std::vector<std::string> fields = Fields(vpx::fuzz::AsText(data, size));
    const std::string& statement = fields[0];
    CheckVariableEnds(statement);
    CheckVariableEnds(BuildQueryForDBText(statement));

    SubstitutionVars vars(statement);
    std::vector<std::string> values(fields.begin() + 1, fields.end());
    values.resize(vars.rows().size());
    for (std::size_t row = 0; row < values.size(); ++row) {
        if (vars.rows()[row].kind == SubstitutionVars::RowKind::Phone) {
            values[row] = PhoneFor(statement);
        }
    }
    const std::string before = vars.query();
    const SubstitutionVars::Outcome outcome = vars.Continue(values);
    if (outcome != SubstitutionVars::Outcome::Ok) {
        Check(vars.query() == before, "the statement changed although the dialog did not close");
    }
    return 0;
}
