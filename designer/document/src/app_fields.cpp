/*
 * Checks the typed application and state fields character by character and, on failure, shows a
 * message with the field's label put into it. A synopsis is only checked for apostrophes; other
 * fields must pass the plain-character test, and keywords then also the single-word and lower-case
 * tests. Reserved keywords are matched in lower case.
 */
#include "vpx/document/app_fields.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/text_case.h"

namespace vpx::document {
namespace {

// Taken as signed bytes, as the field rules have always read them: nothing above 127 passes.
bool IsPlainCharacter(char c) {
    // The cast makes any byte above 127 negative, so it fails every range test below: 0xE9 reads
    // as -23.
    signed char s = static_cast<signed char>(c);
    return (s >= '0' && s <= '9') || (s >= 'A' && s <= 'Z') || (s >= 'a' && s <= 'z') || s == ' ' ||
           s == '.';
}

// Puts label in place of each "%s" in format, and ++p skips that 's'. Any other '%' is copied as
// it stands.
std::string WithLabel(const char* format, std::string_view label) {
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += label;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

bool ValidateAppField(std::string_view value, std::string_view label) {
    if (label == LabelApplicationSynopsis) {
        if (value.find('\'') != std::string_view::npos) {
            ui::ShowMessage("' is not allowed in application synopsis.", StatewrightCaption,
                            ui::Icon::Information);
            return false;
        }
        return true;
    }
    // An empty value passes all_of, so it is accepted here.
    if (!std::ranges::all_of(value, IsPlainCharacter)) {
        ui::ShowMessage(
            WithLabel("Special characters are not allowed in %s.\nPlease enter valid %s.", label),
            StatewrightCaption, ui::Icon::Information);
        return false;
    }
    if (label == LabelApplicationKeyword || label == LabelStateKeyword) {
        if (value.find(' ') != std::string_view::npos) {
            ui::ShowMessage(WithLabel("Please specify a single word as %s.", label),
                            StatewrightCaption);
            return false;
        }
        bool hasLowerCase = std::ranges::any_of(value, [](char c) { return c >= 'a' && c <= 'z'; });
        // An empty keyword passes. Only a non-empty keyword with no lower-case letter fails, so
        // "ABC" is refused as well as "123".
        if (!value.empty() && !hasLowerCase) {
            ui::ShowMessage("Invalid keyword. Keyword cannot be a number.", StatewrightCaption);
            return false;
        }
    }
    return true;
}

bool IsReservedKeyword(std::string_view keyword) {
    // Lower-casing first makes "Open" and "GO" match too.
    const std::string lower = ToLower(keyword);
    return lower == "open" || lower == "go" || lower == "more";
}

std::string ReservedKeywordMessage(std::string_view keyword) {
    return "'" + std::string(keyword) +
           "' cannot be specified as an application's keyword. Please specify a different "
           "keyword.";
}

}  // namespace vpx::document
