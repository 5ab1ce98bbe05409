#include "vpx/ole/variant.h"

#include <gtest/gtest.h>

namespace vpx::ole {
namespace {

TEST(VariantTest, ValueWritersKeepTheTypeTheCallerChose) {
    // A callee fills a by-reference Variant typed VT_VARIANT with a float, and one typed
    // VT_BYREF|VT_VARIANT with an address, without retyping them.
    Variant version;
    version.SetTypeTag(VtVariant);
    version.StoreR4Value(3.1F);
    EXPECT_EQ(version.type(), VtVariant) << VarTypeName(version.type());
    EXPECT_EQ(version.r4(), 3.1F);

    int object = 0;
    Variant list;
    list.SetTypeTag(VtByRefVariant);
    list.StoreAddressValue(&object);
    EXPECT_EQ(list.type(), VtByRefVariant);
    EXPECT_EQ(list.address(), &object);
}

TEST(VariantTest, AddressesArePointerSized) {
    // A 64-bit address must come back whole.
    void* high = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x7FFF12345678ABCDULL));
    Variant v = Variant::Address(high);
    EXPECT_EQ(v.address(), high);
    EXPECT_EQ(v.type(), 0x400C);
}

TEST(VariantTest, SettersReplaceTypeAndValueAndFreeText) {
    Variant v = Variant::String("label");
    v.SetI4(7);
    EXPECT_EQ(v.type(), VtI4);
    EXPECT_EQ(v.str(), "") << "a retyped Variant must not keep its old text";
    v.SetString("x");
    v.SetString(v.str() + "y");  // its own text as the source
    EXPECT_EQ(v.str(), "xy");
    v.Clear();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v, Variant{});
}

TEST(VariantTest, TextReadsThroughAReference) {
    Variant inner = Variant::String("comment");
    Variant out = Variant::RefTo(&inner);
    EXPECT_EQ(out.Text(), "comment");
    EXPECT_EQ(Variant::I4(3).Text(), "");
    EXPECT_EQ(Variant::Bool(true).i2(), 0) << "a truth value is not an I2";
    EXPECT_TRUE(Variant::Bool(true).boolValue());
}

TEST(VariantTest, TypeNames) {
    EXPECT_EQ(VarTypeName(VtBstr), "VT_BSTR");
    EXPECT_EQ(VarTypeName(0x400C), "VT_BYREF|VT_VARIANT");
    EXPECT_EQ(VarTypeName(0x1234), "0x1234");
}

}  // namespace
}  // namespace vpx::ole
