// Class and interface identifiers, and the status codes of the automation layer.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vpx::ole {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional, hex in either case).
    static std::optional<Guid> Parse(std::string_view text);
    // The 16 bytes as compound files store a class id (the first three fields little-endian).
    static Guid FromBytes(const std::array<std::uint8_t, 16>& bytes);
    std::array<std::uint8_t, 16> ToBytes() const;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
    std::string ToString() const;
    bool IsNull() const;

    friend auto operator<=>(const Guid&, const Guid&) = default;
};

inline constexpr Guid NullGuid{};

// Status of an automation call: negative values are failures (HRESULT numbering).
using HResult = std::int32_t;

inline constexpr HResult HrOk = 0;
inline constexpr HResult HrFalse = 1;
inline constexpr HResult HrFail = static_cast<HResult>(0x80004005U);
inline constexpr HResult HrNoInterface = static_cast<HResult>(0x80004002U);
inline constexpr HResult HrOutOfMemory = static_cast<HResult>(0x8007000EU);
inline constexpr HResult HrInvalidArg = static_cast<HResult>(0x80070057U);
inline constexpr HResult HrUnknownName = static_cast<HResult>(0x80020006U);  // DISP_E_UNKNOWNNAME
inline constexpr HResult HrMemberNotFound =
    static_cast<HResult>(0x80020003U);  // DISP_E_MEMBERNOTFOUND
inline constexpr HResult HrBadParamCount =
    static_cast<HResult>(0x8002000EU);  // DISP_E_BADPARAMCOUNT
inline constexpr HResult HrTypeMismatch = static_cast<HResult>(0x80020005U);  // DISP_E_TYPEMISMATCH
inline constexpr HResult HrClassNotRegistered = static_cast<HResult>(0x80040154U);
inline constexpr HResult HrElementNotFound =
    static_cast<HResult>(0x8002802BU);  // TYPE_E_ELEMENTNOTFOUND

inline constexpr bool Failed(HResult hr) {
    return hr < 0;
}
inline constexpr bool Succeeded(HResult hr) {
    return hr >= 0;
}

// "0x80004005" style text of a status for messages.
std::string HResultText(HResult hr);

}  // namespace vpx::ole
