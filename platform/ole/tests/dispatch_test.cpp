/*
 * Exercises MemberDispatch, a dispatch table built from named members with numeric ids, together
 * with ParamList and Guid. The fixture registers one method and two properties whose handlers
 * write into the fixture's own fields. Call hands them to Invoke as a client would: arguments last
 * first, and a property put's value marked by the named argument DispIdPropertyPut. The tests
 * check name lookup, argument order, the codes for refused calls, the argument index reported on a
 * type mismatch, the type info built from the table, and Guid's text and byte forms.
 */
#include "vpx/ole/dispatch.h"

#include <gtest/gtest.h>

namespace vpx::ole {
namespace {

// A dispatch with a three-parameter method, a read-write and a read-only property.
class MemberDispatchTest : public ::testing::Test {
  protected:
    MemberDispatchTest() {
        // SetDBInfo, id 9, takes three text parameters and returns nothing. Its handler records
        // each parameter's text in parameter order and returns the first failure from Text
        // unchanged.
        d_.AddMethod("SetDBInfo", 9,
                     {{"sAppDSN", VtBstr}, {"sUsrName", VtBstr}, {"sUsrPwd", VtBstr}}, VtEmpty,
                     [this](const ParamList& p, Variant*) {
                         seen_.clear();
                         for (unsigned i = 0; i < p.size(); ++i) {
                             std::string text;
                             if (HResult hr = p.Text(i, &text); Failed(hr)) {
                                 return hr;
                             }
                             seen_.push_back(text);
                         }
                         return HrOk;
                     });
        // Label, id 7, has a getter and a setter that share label_. Version, id 8, has only a
        // getter.
        d_.AddProperty(
            "Label", 7, VtBstr, [this](Variant* r) { r->SetString(label_); },
            [this](const Variant& v) {
                label_ = v.Text();
                return HrOk;
            });
        d_.AddProperty("Version", 8, VtR4, [](Variant* r) { r->SetR4(2.0F); });
    }

    // args is passed as it stands, so callers put the last parameter first. With namedPut, the
    // only named id is DispIdPropertyPut; argErr receives the index of a bad argument.
    HResult Call(MemberId id, std::int32_t flags, std::vector<Variant>& args, Variant* result,
                 bool namedPut = false, unsigned* argErr = nullptr) {
        static const MemberId kPut = DispIdPropertyPut;
        DispParams params{args.data(), static_cast<unsigned>(args.size()),
                          namedPut ? &kPut : nullptr, namedPut ? 1U : 0U};
        return d_.Invoke(id, flags, params, result, nullptr, argErr);
    }

    MemberDispatch d_;
    std::vector<std::string> seen_;
    std::string label_;
};

TEST_F(MemberDispatchTest, NamesResolveIgnoringCase) {
    MemberId id = 0;
    // Lookup ignores case. An unknown name fails with HrUnknownName and also sets id to
    // DispIdUnknown.
    EXPECT_EQ(d_.GetIdOfName("setdbinfo", &id), HrOk);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(d_.GetIdOfName("NoSuchMember", &id), HrUnknownName);
    EXPECT_EQ(id, DispIdUnknown);
}

TEST_F(MemberDispatchTest, ArgumentsArriveLastFirst) {
    // The array holds the parameters last first: args[2] is sAppDSN, so the handler sees dsn,
    // user, pwd.
    std::vector<Variant> args{Variant::String("pwd"), Variant::String("user"),
                              Variant::String("dsn")};
    Variant result;
    ASSERT_EQ(Call(9, InvokeMethod, args, &result), HrOk);
    EXPECT_EQ(seen_, (std::vector<std::string>{"dsn", "user", "pwd"}));
}

TEST_F(MemberDispatchTest, RefusedCalls) {
    struct Case {
        const char* what;
        MemberId id;
        std::int32_t flags;
        std::vector<Variant> args;
        bool namedPut;
        HResult expected;
    };
    // A put on a read-only property and a put on a method both fail like an unknown id, with
    // HrMemberNotFound. A put without the named argument fails with HrParamNotFound instead.
    std::vector<Case> cases{
        {"too few arguments", 9, InvokeMethod, {Variant::String("a")}, false, HrBadParamCount},
        {"unknown id", 42, InvokeMethod, {}, false, HrMemberNotFound},
        {"put without the named argument",
         7,
         InvokePropertyPut,
         {Variant::String("x")},
         false,
         HrParamNotFound},
        {"put of a read-only property",
         8,
         InvokePropertyPut,
         {Variant::R4(1)},
         true,
         HrMemberNotFound},
        {"get with an argument",
         7,
         InvokePropertyGet,
         {Variant::String("x")},
         false,
         HrBadParamCount},
        {"a method put", 9, InvokePropertyPut, {}, false, HrMemberNotFound},
    };
    for (Case& c : cases) {
        Variant result;
        // On a mismatch the call is made a second time, only to print the code it returned.
        EXPECT_EQ(Call(c.id, c.flags, c.args, &result, c.namedPut), c.expected)
            << c.what << ": got " << HResultText(Call(c.id, c.flags, c.args, &result, c.namedPut));
    }
}

TEST_F(MemberDispatchTest, WrongArgumentTypeNamesItsArrayIndex) {
    // The second parameter (array index 1) is not text.
    std::vector<Variant> args{Variant::String("pwd"), Variant::I4(5), Variant::String("dsn")};
    // argErr starts at 99, so the check shows that Invoke wrote it.
    unsigned argErr = 99;
    Variant result;
    EXPECT_EQ(Call(9, InvokeMethod, args, &result, false, &argErr), HrTypeMismatch);
    EXPECT_EQ(argErr, 1U);
}

TEST_F(MemberDispatchTest, PropertyPutAndGet) {
    std::vector<Variant> put{Variant::String("Message_Box_1")};
    // The put carries the named argument; the get that follows takes no arguments and returns the
    // stored text.
    ASSERT_EQ(Call(7, InvokePropertyPut, put, nullptr, true), HrOk);
    std::vector<Variant> none;
    Variant result;
    ASSERT_EQ(Call(7, InvokePropertyGet, none, &result), HrOk);
    EXPECT_EQ(result.Text(), "Message_Box_1");
}

TEST_F(MemberDispatchTest, TypeInfoDescribesTheTable) {
    // The method counts as a function and each property as a variable, in the order they were
    // added. So variable 1 is Version, which has no setter.
    auto info = d_.BuildTypeInfo(*Guid::Parse("{7F137109-2CC7-11D6-920A-0050FC330321}"));
    TypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), HrOk);
    EXPECT_EQ(attr.guid.ToString(), "{7F137109-2CC7-11D6-920A-0050FC330321}");
    EXPECT_EQ(attr.funcCount, 1U);
    EXPECT_EQ(attr.varCount, 2U);

    FuncDesc f;
    ASSERT_EQ(info->GetFuncDesc(0, &f), HrOk);
    EXPECT_EQ(f.kind, FuncDispatch);
    EXPECT_EQ(f.params.size(), 3U);
    std::vector<std::string> names;
    // GetNames gives the member's name followed by its parameter names, up to the four asked for.
    ASSERT_EQ(info->GetNames(9, &names, 4), HrOk);
    EXPECT_EQ(names, (std::vector<std::string>{"SetDBInfo", "sAppDSN", "sUsrName", "sUsrPwd"}));

    VarDesc v;
    ASSERT_EQ(info->GetVarDesc(1, &v), HrOk);
    EXPECT_EQ(v.memid, 8);
    EXPECT_EQ(v.flags & VarFlagReadOnly, VarFlagReadOnly)
        << "a property without setter is read-only";
    ASSERT_EQ(info->GetVarDesc(0, &v), HrOk);
    EXPECT_EQ(v.flags & VarFlagReadOnly, 0);
    // Only one function exists, so index 1 is out of range.
    EXPECT_EQ(info->GetFuncDesc(1, &f), HrElementNotFound);
}

TEST(GuidTest, ParsePrintAndStorageBytes) {
    // Parsing accepts lower-case hex, and ToString prints upper case. The first field is stored
    // little-endian, so bytes[0] is that field's last pair, E5, while bytes[8] is the fourth
    // group's first pair, 91, kept in written order.
    auto g = Guid::Parse("{191080e5-9496-4877-9166-961c63b1c955}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ToString(), "{191080E5-9496-4877-9166-961C63B1C955}");
    auto bytes = g->ToBytes();
    EXPECT_EQ(bytes[0], 0xE5) << "the first field is stored little-endian";
    EXPECT_EQ(bytes[8], 0x91);
    EXPECT_EQ(Guid::FromBytes(bytes), *g);
    // Refused inputs: an empty string, a last group one digit short, text without braces and with
    // a wrong separator, and a non-hex digit.
    for (const char* bad :
         {"", "{191080E5-9496-4877-9166-961C63B1C95}", "191080E5x9496-4877-9166-961C63B1C955",
          "{191080E5-9496-4877-9166-961C63B1C95G}"}) {
        EXPECT_FALSE(Guid::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace vpx::ole

namespace vpx::ole {
namespace {

// Pointer follows the outer reference to the inner Variant and returns the address it holds.
TEST(ParamListTest, PointerArgumentsTravelInsideAReference) {
    // A host hands a control one of its objects: a by-reference Variant pointing at a Variant
    // typed VT_BYREF|VT_VARIANT whose value is the object's address.
    int object = 42;
    Variant inner = Variant::Address(&object);
    std::vector<Variant> args{Variant::RefTo(&inner)};
    ParamList params(args.data(), 1);
    void* got = nullptr;
    ASSERT_EQ(params.Pointer(0, &got), HrOk);
    EXPECT_EQ(got, &object);

    Variant text = Variant::String("not an address");
    std::vector<Variant> wrong{Variant::String("x"), Variant::RefTo(&text)};
    // ParamList counts from the last array element. Pointer(0) reads wrong[1], a reference to
    // text, so badIndex reports array index 1; Pointer(1) reads wrong[0], plain text, and reports
    // 0.
    ParamList refused(wrong.data(), 2);
    EXPECT_EQ(refused.Pointer(0, &got), HrTypeMismatch) << "the inner Variant is text";
    EXPECT_EQ(refused.badIndex(), 1U);
    EXPECT_EQ(refused.Pointer(1, &got), HrTypeMismatch) << "not a reference at all";
    EXPECT_EQ(refused.badIndex(), 0U);
}

}  // namespace
}  // namespace vpx::ole
