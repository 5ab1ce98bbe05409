/*
 * Converts GUIDs between the braced 8-4-4-4-12 hex text, a 16-byte layout whose first three fields
 * are little-endian, and the field struct, and formats HRESULT codes as hex text. FromBytes and
 * ToBytes are inverses of each other.
 */
#include "vpx/ole/guid.h"

#include <cstdio>

namespace vpx::ole {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads `digits` hex digits at text[pos]; false when any is not a hex digit.
bool ReadHex(std::string_view text, std::size_t pos, int digits, std::uint32_t* out) {
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        // Callers pass only positions inside a text whose length Parse has already checked.
        int d = HexDigit(text[pos + static_cast<std::size_t>(i)]);
        if (d < 0) {
            return false;
        }
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    *out = value;
    return true;
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
    // Braces are optional: a 38-character braced text is trimmed to its 36-character core, and any
    // other length fails below.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-') {
        return std::nullopt;
    }
    Guid g;
    std::uint32_t v = 0;
    if (!ReadHex(text, 0, 8, &v)) {
        return std::nullopt;
    }
    g.data1 = v;
    if (!ReadHex(text, 9, 4, &v)) {
        return std::nullopt;
    }
    g.data2 = static_cast<std::uint16_t>(v);
    if (!ReadHex(text, 14, 4, &v)) {
        return std::nullopt;
    }
    g.data3 = static_cast<std::uint16_t>(v);
    // The last two groups hold the eight data4 bytes; position 23 is the dash between them, so the
    // offsets jump from 21 to 24.
    static constexpr std::size_t kByteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, kByteAt[i], 2, &v)) {
            return std::nullopt;
        }
        g.data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    return g;
}

Guid Guid::FromBytes(const std::array<std::uint8_t, 16>& b) {
    Guid g;
    // Bytes 01 02 03 04 give data1 0x04030201; data2 and data3 take their two bytes the same way.
    g.data1 = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
              (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    g.data2 = static_cast<std::uint16_t>(b[4] | (b[5] << 8));
    g.data3 = static_cast<std::uint16_t>(b[6] | (b[7] << 8));
    for (std::size_t i = 0; i < 8; ++i) {
        g.data4[i] = b[8 + i];
    }
    return g;
}

std::array<std::uint8_t, 16> Guid::ToBytes() const {
    std::array<std::uint8_t, 16> b{};
    for (std::size_t i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(data1 >> (8 * i));
    }
    b[4] = static_cast<std::uint8_t>(data2);
    b[5] = static_cast<std::uint8_t>(data2 >> 8);
    b[6] = static_cast<std::uint8_t>(data3);
    b[7] = static_cast<std::uint8_t>(data3 >> 8);
    for (std::size_t i = 0; i < 8; ++i) {
        b[8 + i] = data4[i];
    }
    return b;
}

std::string Guid::ToString() const {
    char text[40];
    // Digits are upper case and zero-padded, so the text is always 38 characters plus the
    // terminator.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(data1), data2, data3, data4[0], data4[1], data4[2],
                  data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

bool Guid::IsNull() const {
    // Null means every field equals that of a value-initialised Guid.
    return *this == Guid{};
}

std::string HResultText(HResult hr) {
    char text[16];
    // Eight zero-padded upper-case hex digits, so 0 becomes 0x00000000.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

}  // namespace vpx::ole
