/*
 * Supplies character classes and a cursor over SQL text. Each SqlScanner step tries one construct
 * at pos_, advances only when it matches, and reports whether it did. Callers chain steps, and use
 * seek or Since to back out or to take what was read. The free helpers strip what may follow the
 * end of a statement.
 */
#include "sql_scan.h"

namespace vpx::odbc::detail {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWordChar(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c) {
    return IsWordChar(c) || c == '$' || c == '#';
}

namespace {

// Folds ASCII letters only; other bytes compare as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool StartsWithIgnoringCase(std::string_view text, std::size_t pos, std::string_view word) {
    // Out-of-range positions, or too little text left, return false. The test avoids unsigned
    // wraparound in text.size() - pos.
    if (pos > text.size() || text.size() - pos < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[pos + i]) != Lower(word[i])) {
            return false;
        }
    }
    return true;
}

bool SqlScanner::Blanks() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsBlank(text_[pos_])) {
        ++pos_;
    }
    return pos_ > start;
}

bool SqlScanner::Char(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

bool SqlScanner::Text(std::string_view text) {
    if (!StartsWithIgnoringCase(text_, pos_, text)) {
        return false;
    }
    pos_ += text.size();
    return true;
}

bool SqlScanner::Keyword(std::string_view word) {
    const std::size_t end = pos_ + word.size();
    // Keyword("SET") rejects "SETTINGS" but accepts "SET(", "SET$" or "SET" at the end of the
    // text.
    if (!StartsWithIgnoringCase(text_, pos_, word) ||
        (end < text_.size() && IsWordChar(text_[end]))) {
        return false;
    }
    pos_ = end;
    return true;
}

std::string_view SqlScanner::Run(bool (*accept)(char)) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && accept(text_[pos_])) {
        ++pos_;
    }
    return Since(start);
}

bool SqlScanner::AccountToken(std::string_view& token) {
    const std::size_t start = pos_;
    // Each quote is optional on its own, so "name", "name and name" are all read.
    Char('"');
    if (Run(IsNameChar).empty()) {
        // With no name characters the cursor goes back, so a lone '"' is not consumed.
        pos_ = start;
        return false;
    }
    Char('"');
    token = Since(start);
    return true;
}

bool SqlScanner::StatementEnd() {
    const std::size_t start = pos_;
    Blanks();
    Char(';');
    Blanks();
    if (AtEnd()) {
        return true;
    }
    // On failure the cursor is restored, leaving the trailing text for the caller.
    pos_ = start;
    return false;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view WithoutStatementEnd(std::string_view text) {
    text = WithoutTrailingBlanks(text);
    // Only one ';' is removed: "a;;" becomes "a;".
    if (!text.empty() && text.back() == ';') {
        text.remove_suffix(1);
    }
    return WithoutTrailingBlanks(text);
}

}  // namespace vpx::odbc::detail
