#include "vpx/querybox/display_text.h"

#include <optional>

namespace vpx::querybox {

namespace {

// The length of the UTF-8 sequence that starts with `lead`, 0 when it cannot start one.
std::size_t SequenceLength(unsigned char lead) {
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
std::optional<char32_t> Decode(std::string_view bytes, std::size_t pos, std::size_t length) {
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

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(bytes[pos]));
        if (length == 0 || pos + length > bytes.size() || !Decode(bytes, pos, length)) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string DisplayText(std::string_view bytes) {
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

std::size_t CharacterCount(std::string_view bytes) {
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

std::string EncodeLike(const std::string& shown, std::string_view like) {
    if (IsValidUtf8(like) || !IsValidUtf8(shown)) {
        return shown;
    }
    std::string latin1;
    for (std::size_t pos = 0; pos < shown.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(shown[pos]));
        const char32_t c = *Decode(shown, pos, length);
        if (c > 0xFF) {
            return shown;  // a character Latin-1 cannot hold: the whole text stays UTF-8
        }
        latin1 += static_cast<char>(c);
        pos += length;
    }
    return latin1;
}

std::string StoredText(const std::string& shown, const std::string& original) {
    return DisplayText(original) == shown ? original : EncodeLike(shown, original);
}

}  // namespace vpx::querybox
