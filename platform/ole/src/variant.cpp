/*
 * Implements a tagged value holding a 16- or 32-bit integer, a float, a boolean, text or a
 * pointer. Each factory default-constructs a Variant and calls the matching setter, and each
 * setter first resets the Variant so no earlier value lingers.
 */
#include "vpx/ole/variant.h"

#include <cstdio>

namespace vpx::ole {

Variant Variant::I2(std::int16_t value) {
    Variant v;
    v.SetI2(value);
    return v;
}

Variant Variant::I4(std::int32_t value) {
    Variant v;
    v.SetI4(value);
    return v;
}

Variant Variant::R4(float value) {
    Variant v;
    v.SetR4(value);
    return v;
}

Variant Variant::Bool(bool value) {
    Variant v;
    v.SetBool(value);
    return v;
}

Variant Variant::String(std::string_view text) {
    Variant v;
    v.SetString(text);
    return v;
}

Variant Variant::RefTo(Variant* target) {
    Variant v;
    v.SetRef(target);
    return v;
}

Variant Variant::Address(void* address) {
    Variant v;
    v.SetAddress(address);
    return v;
}

void Variant::SetI2(std::int16_t value) {
    Clear();
    type_ = VtI2;
    i2_ = value;
}

void Variant::SetI4(std::int32_t value) {
    Clear();
    type_ = VtI4;
    i4_ = value;
}

void Variant::SetR4(float value) {
    Clear();
    type_ = VtR4;
    r4_ = value;
}

void Variant::SetBool(bool value) {
    Clear();
    type_ = VtBool;
    // Booleans are stored as the VariantTrue and VariantFalse constants rather than as a C++ bool.
    bool_ = value ? VariantTrue : VariantFalse;
}

void Variant::SetString(std::string_view text) {
    // The text may be this Variant's own; copy before clearing.
    std::string copy(text);
    Clear();
    type_ = VtBstr;
    str_ = std::move(copy);
}

void Variant::SetRef(Variant* target) {
    Clear();
    type_ = VtByRefVariant;
    ptr_ = target;
}

void Variant::SetAddress(void* address) {
    // An address carries the same by-reference tag as a reference to another Variant; only the
    // stored pointer differs.
    Clear();
    type_ = VtByRefVariant;
    ptr_ = address;
}

void Variant::Clear() {
    *this = Variant{};
}

std::string Variant::Text() const {
    if (type_ == VtBstr) {
        return str_;
    }
    // One level of reference to text is followed; any other type, or a null reference, yields an
    // empty string.
    if (type_ == VtByRefVariant && ptr_ != nullptr && ref()->type_ == VtBstr) {
        return ref()->str_;
    }
    return {};
}

bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ != b.type_) {
        return false;
    }
    switch (a.type_) {
        case VtEmpty:
            return true;
        case VtI2:
            return a.i2_ == b.i2_;
        case VtI4:
            return a.i4_ == b.i4_;
        case VtR4:
            return a.r4_ == b.r4_;
        case VtBool:
            // Booleans compare through boolValue, and every pointer type by the stored pointer
            // alone, so two references are equal only when they name the same target.
            return a.boolValue() == b.boolValue();
        case VtBstr:
            return a.str_ == b.str_;
        default:
            return a.ptr_ == b.ptr_;
    }
}

std::string VarTypeName(std::uint16_t type) {
    switch (type) {
        case VtEmpty:
            return "VT_EMPTY";
        case VtI2:
            return "VT_I2";
        case VtI4:
            return "VT_I4";
        case VtR4:
            return "VT_R4";
        case VtBstr:
            return "VT_BSTR";
        case VtBool:
            return "VT_BOOL";
        case VtVariant:
            return "VT_VARIANT";
        case VtByRefVariant:
            return "VT_BYREF|VT_VARIANT";
        // Unlisted type codes appear as 0x and four upper-case hex digits, so 17 becomes 0x0011.
        default: {
            char text[16];
            std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(type));
            return text;
        }
    }
}

}  // namespace vpx::ole
