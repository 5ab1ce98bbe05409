// A statement whose variables are being filled in with the values the author typed. It knows
// which of its bytes came from those values, so that only the statement's own text is searched
// for variables and markers: a typed value is plain text, whatever it holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vpx::querybox::detail {

class FillingStatement {
  public:
    explicit FillingStatement(std::string text);

    const std::string& text() const { return text_; }
    // The first `what` at or after `from` that lies wholly in the statement's own text; npos
    // when there is none.
    std::size_t Find(std::string_view what, std::size_t from = 0) const;
    // Replaces `count` bytes at `pos` by a typed value.
    void PutValue(std::size_t pos, std::size_t count, const std::string& value);
    // Replaces every `marker` of the statement's own text by a typed value.
    void PutEverywhere(std::string_view marker, const std::string& value);

  private:
    std::string text_;
    std::vector<bool> typed_;  // one flag per byte of text_
};

}  // namespace vpx::querybox::detail
