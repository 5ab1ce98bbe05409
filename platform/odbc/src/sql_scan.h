// A cursor over SQL text for the bridge's rules. Each step reads one construct at the cursor and
// moves past it only when it is there, in one pass with no recursion, so that a statement of any
// length (a long password, a long run of blanks) is read like a short one.
#pragma once

#include <cstddef>
#include <string_view>

namespace vpx::odbc::detail {

// Blanks as SQL separates words with them: space, tab, CR, LF, vertical tab, form feed.
bool IsBlank(char c);
bool IsDigit(char c);
// A letter, digit or '_'.
bool IsWordChar(char c);
// A character of an unquoted name: a word character, '$' or '#'.
bool IsNameChar(char c);
// True when `text` at `pos` starts with `word` in any letter case.
bool StartsWithIgnoringCase(std::string_view text, std::size_t pos, std::string_view word);

class SqlScanner {
  public:
    explicit SqlScanner(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}

    std::size_t pos() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    std::string_view text() const { return text_; }
    // From `from` to the cursor.
    std::string_view Since(std::size_t from) const { return text_.substr(from, pos_ - from); }
    std::string_view Rest() const { return text_.substr(pos_); }
    bool AtEnd() const { return pos_ >= text_.size(); }

    // Skips blanks; true when there was at least one.
    bool Blanks();
    // The character `c`.
    bool Char(char c);
    // `text` in any letter case.
    bool Text(std::string_view text);
    // The word `word` in any letter case, not followed by a word character.
    bool Keyword(std::string_view word);
    // One or more characters of `accept`; the run read, empty when there is none.
    std::string_view Run(bool (*accept)(char));
    // An account or role name as written: an optional '"', name characters, an optional '"'.
    bool AccountToken(std::string_view& token);
    // The end of a statement: blanks, an optional ';' and blanks up to the end of the text.
    bool StatementEnd();

  private:
    std::string_view text_;
    std::size_t pos_;
};

// `text` without what the end of a statement may carry after it: trailing blanks, one ';' and
// blanks before it.
std::string_view WithoutStatementEnd(std::string_view text);
// `text` without its trailing blanks.
std::string_view WithoutTrailingBlanks(std::string_view text);

}  // namespace vpx::odbc::detail
