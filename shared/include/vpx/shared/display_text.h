// Texts are byte strings, as documents and databases hold them. Shown in a window, a text that is
// valid UTF-8 is read as UTF-8 and any other as Latin-1 (one character a byte), so that no text
// shows blank; what comes back from the window is turned into bytes the same way, so that an
// unchanged text is written back byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vpx {
namespace display_text_detail {

// The length of the UTF-8 sequence that starts with `lead`, 0 when it cannot start one.
inline std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The code point of the valid sequence at `pos` of length `length`; none when it is an overlong
// form, a surrogate or beyond U+10FFFF.
inline std::optional<char32_t> Decode(std::string_view bytes, std::size_t pos, std::size_t length) {
    static constexpr char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t c = static_cast<unsigned char>(bytes[pos]) & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return std::nullopt;
    }
    return c;
}

}  // namespace display_text_detail

// Whether the bytes are well-formed UTF-8.
inline bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length =
            display_text_detail::SequenceLength(static_cast<unsigned char>(bytes[pos]));
        if (length == 0 || pos + length > bytes.size() ||
            !display_text_detail::Decode(bytes, pos, length)) {
            return false;
        }
        pos += length;
    }
    return true;
}

// The text as UTF-8, for showing.
inline std::string DisplayText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            utf8 += byte;
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// The number of characters the text shows as: its code points when it is valid UTF-8, else one
// a byte.
inline std::size_t CharacterCount(std::string_view bytes) {
    if (!IsValidUtf8(bytes)) {
        return bytes.size();
    }
    std::size_t count = 0;
    for (const char byte : bytes) {
        // Every character has one byte that does not continue another.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// `shown` (UTF-8, as a window gives it) in the encoding of `like`: Latin-1 when `like` is not
// valid UTF-8 and every character fits in one byte, else UTF-8 as it is.
inline std::string EncodeLike(const std::string& shown, std::string_view like) {
    if (IsValidUtf8(like) || !IsValidUtf8(shown)) {
        return shown;
    }
    std::string latin1;
    for (std::size_t pos = 0; pos < shown.size();) {
        const std::size_t length =
            display_text_detail::SequenceLength(static_cast<unsigned char>(shown[pos]));
        const char32_t c = *display_text_detail::Decode(shown, pos, length);
        if (c > 0xFF) {
            return shown;  // a character Latin-1 cannot hold: the whole text stays UTF-8
        }
        latin1 += static_cast<char>(c);
        pos += length;
    }
    return latin1;
}

// The bytes to keep for `shown` when the window was given `original`: the original bytes when
// nothing was changed, else EncodeLike(shown, original).
inline std::string StoredText(const std::string& shown, const std::string& original) {
    return DisplayText(original) == shown ? original : EncodeLike(shown, original);
}

}  // namespace vpx
