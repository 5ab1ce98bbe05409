// A tagged value as automation passes it between a host and its controls.
//
// The type tag and the value are kept apart, as in the automation VARIANT: a control may write
// the value field of a VARIANT that the caller handed it by reference without touching its type
// (the link control's version answer, the Query Box's list address). Text is a byte string that
// the Variant owns. By-reference and address payloads are pointer-sized and never owned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vpx::ole {

// Type tags with the automation numbers, so that numbers written down by callers stay valid.
enum VarType : std::uint16_t {
    VtEmpty = 0,
    VtI2 = 2,
    VtI4 = 3,
    VtR4 = 4,
    VtBstr = 8,
    VtBool = 11,
    VtVariant = 12,
    VtByRef = 0x4000,
    // VT_BYREF | VT_VARIANT: the value is the address of another Variant (an out-argument), or,
    // in the inner Variant of a pointer argument, the raw address of a host object.
    VtByRefVariant = VtByRef | VtVariant,
};

// Automation truth values (VARIANT_BOOL).
inline constexpr std::int16_t VariantTrue = -1;
inline constexpr std::int16_t VariantFalse = 0;

class Variant {
  public:
    Variant() = default;

    static Variant I2(std::int16_t value);
    static Variant I4(std::int32_t value);
    static Variant R4(float value);
    static Variant Bool(bool value);
    static Variant String(std::string_view text);
    // An out-argument: VtByRefVariant pointing at `target`, which the callee fills.
    static Variant RefTo(Variant* target);
    // A host object's address travelling as a VtByRefVariant value.
    static Variant Address(void* address);

    std::uint16_t type() const { return type_; }
    bool empty() const { return type_ == VtEmpty; }

    // Readers of the value fields; they do not look at the type tag.
    std::int16_t i2() const { return i2_; }
    std::int32_t i4() const { return i4_; }
    float r4() const { return r4_; }
    bool boolValue() const { return bool_ != VariantFalse; }
    const std::string& str() const { return str_; }
    // The pointer field read as an out-argument target (null when none).
    Variant* ref() const { return static_cast<Variant*>(ptr_); }
    // The pointer field read as a raw address.
    void* address() const { return ptr_; }

    // Setters of a whole value: they free a held string and set type and value together.
    void SetI2(std::int16_t value);
    void SetI4(std::int32_t value);
    void SetR4(float value);
    void SetBool(bool value);
    void SetString(std::string_view text);
    void SetRef(Variant* target);
    void SetAddress(void* address);

    // Writers of the value field alone, for callees that fill a by-reference Variant whose
    // type the caller chose (a float into a Variant typed VtVariant, an address into one typed
    // VtByRefVariant). The type tag stays as it is.
    void StoreR4Value(float value) { r4_ = value; }
    void StoreAddressValue(void* address) { ptr_ = address; }
    // Sets the tag alone (a caller preparing a Variant for a callee that writes the value).
    void SetTypeTag(std::uint16_t type) { type_ = type; }

    // VariantClear: frees what the Variant owns and leaves it VtEmpty.
    void Clear();

    // The text of a VtBstr Variant, or of the Variant that a VtByRefVariant points at; empty for
    // every other type. Most results of the controls are read this way.
    std::string Text() const;

    friend bool operator==(const Variant& a, const Variant& b);

  private:
    std::uint16_t type_ = VtEmpty;
    std::int16_t i2_ = 0;
    std::int16_t bool_ = VariantFalse;
    std::int32_t i4_ = 0;
    float r4_ = 0.0F;
    void* ptr_ = nullptr;
    std::string str_;
};

// A short name of a type tag for messages ("VT_BSTR", "VT_BYREF|VT_VARIANT", "0x1234").
std::string VarTypeName(std::uint16_t type);

}  // namespace vpx::ole
