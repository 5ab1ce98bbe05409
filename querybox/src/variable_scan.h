// The scans that the stored form and the substitution dialog share.
#pragma once

#include <string>
#include <vector>

namespace vpx::querybox::detail {

// Replaces identity variables in any letter case by their markers ("$@phone@$", ...) in s,
// using t (s lower-cased, kept in step). True when any was found.
bool MarkIdentityVariables(std::string& s, std::string& t);

// Replaces the "&&" pairs around each session-variable reference by "^|^" in s and t; the
// names (lower case) are appended to `names` when it is given.
void MarkSessionReferences(std::string& s, std::string& t, std::vector<std::string>* names);

bool IsVariableName(const std::string& name);

}  // namespace vpx::querybox::detail
