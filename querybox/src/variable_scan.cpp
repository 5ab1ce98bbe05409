/*
 * Marks the variables in a query text by rewriting two strings together: s, the text, and t, its
 * lower-cased copy of the same length. Every replacement goes into both strings at the same
 * position, so positions found in t stay valid in s. MarkIdentityVariables turns the three
 * identity variables into "$@...@$" markers. MarkSessionReferences turns the "&&" around each
 * plain name into "^|^". IsVariableName rejects text that holds either kind of mark.
 */
#include "variable_scan.h"

#include <array>
#include <utility>

namespace vpx::querybox::detail {

namespace {

// Each variable and its marker have the same length, so the positions in s and t found later stay
// valid.
constexpr std::array<std::pair<const char*, const char*>, 3> kIdentities{{
    {"&&phone&&", "$@phone@$"},
    {"&&firstname&&", "$@firstname@$"},
    {"&&lastname&&", "$@lastname@$"},
}};

bool IsMarker(const std::string& name) {
    return name == "$@phone@$" || name == "$@firstname@$" || name == "$@lastname@$";
}

void ReplaceBoth(std::string& s, std::string& t, std::size_t pos, std::size_t length,
                 const std::string& with) {
    s.replace(pos, length, with);
    t.replace(pos, length, with);
}

}  // namespace

bool MarkIdentityVariables(std::string& s, std::string& t) {
    bool found = false;
    for (const auto& [variable, marker] : kIdentities) {
        const std::string v = variable;
        // Searching the lower-cased t finds the variable in any letter case. The search goes on
        // from the marker, which holds no '&'.
        for (std::size_t pos = t.find(v); pos != std::string::npos; pos = t.find(v, pos)) {
            ReplaceBoth(s, t, pos, v.size(), marker);  // same length: positions stay in step
            found = true;
        }
    }
    return found;
}

// Example: "&&&x&&" first takes "&x" as a name, which is not plain. The search then moves on by
// one byte and finds "x", so the text ends as "&^|^x^|^". The name is recorded before the text
// changes. An unclosed "&&" stops the scan and leaves the rest unchanged.
void MarkSessionReferences(std::string& s, std::string& t, std::vector<std::string>* names) {
    std::size_t open = t.find("&&");
    while (open != std::string::npos) {
        const std::size_t close = t.find("&&", open + 2);
        if (close == std::string::npos) {
            return;
        }
        const std::string name = t.substr(open + 2, close - open - 2);
        const bool plain = !name.empty() && name.find('&') == std::string::npos && !IsMarker(name);
        // A name with a space stays as plain text. The search resumes at its closing "&&", which
        // may open the next reference.
        const bool spaced = t.substr(open, close + 2 - open).find(' ') != std::string::npos;
        if (plain && !spaced) {
            if (names != nullptr) {
                names->push_back(name);
            }
            ReplaceBoth(s, t, open, 2, "^|^");
            // The first replacement made the text one byte longer, so the closing pair now starts
            // at close + 1.
            ReplaceBoth(s, t, close + 1, 2, "^|^");
            open = t.find("&&", close + 1 + 3);
        } else if (plain) {
            open = t.find("&&", close + 1);
        } else {
            open = t.find("&&", open + 1);
        }
    }
}

// This is false for an empty name, for ",", and for text that holds an identity marker or a
// session delimiter.
bool IsVariableName(const std::string& name) {
    return !name.empty() && name != "," && name.find("$@") == std::string::npos &&
           name.find("^|^") == std::string::npos;
}

}  // namespace vpx::querybox::detail
