// The Query Box's texts are byte strings, as documents and databases hold them. Shown in a
// window, a text that is valid UTF-8 is read as UTF-8 and any other as Latin-1 (one character a
// byte), so that no text shows blank; what comes back from the window is turned into bytes the
// same way, so that an unchanged text is written back byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace vpx::querybox {

bool IsValidUtf8(std::string_view bytes);
// The text as UTF-8, for showing.
std::string DisplayText(std::string_view bytes);
// The number of characters the text shows as: its code points when it is valid UTF-8, else one
// a byte.
std::size_t CharacterCount(std::string_view bytes);
// `shown` (UTF-8, as a window gives it) in the encoding of `like`: Latin-1 when `like` is not
// valid UTF-8 and every character fits in one byte, else UTF-8 as it is.
std::string EncodeLike(const std::string& shown, std::string_view like);
// The bytes to keep for `shown` when the window was given `original`: the original bytes when
// nothing was changed, else EncodeLike(shown, original).
std::string StoredText(const std::string& shown, const std::string& original);

}  // namespace vpx::querybox
