/*
 * Checks how the hosting layer builds member tables from a control's class type information and
 * calls members by name through the control's dispatch. FakeControl exposes three implemented
 * interfaces, each marked by its flags: a plain one, a default source and a default interface. Its
 * FakeDispatch records every Invoke it receives, and it writes "answer" into the result for every
 * member except 5. The method and event tables are shared state that each newly built control
 * replaces. Each test therefore resets the missing-interface reports first and frees the tables at
 * the end, and it checks the captured messages to see which ones were shown.
 */
#include "vpx/hosting/invoke_by_name.h"

#include <gtest/gtest.h>

#include <map>

#include "vpx/ui/message.h"

namespace vpx::hosting {
namespace {

using namespace vpx::ole;

// Fixed ids let a test tell which implemented interface a table came from; kOtherClass gives a
// second class id, so per-class reporting can be seen.
const Guid kFakeClass = *Guid::Parse("{A0000000-0000-4000-8000-000000000001}");
const Guid kOtherClass = *Guid::Parse("{A0000000-0000-4000-8000-000000000002}");
const Guid kDefaultIid = *Guid::Parse("{A0000000-0000-4000-8000-0000000000D1}");
const Guid kSourceIid = *Guid::Parse("{A0000000-0000-4000-8000-0000000000E1}");
const Guid kSecondIid = *Guid::Parse("{A0000000-0000-4000-8000-0000000000F1}");

// The function kind defaults to a dispatch function, and the flags carry bits such as bindable,
// request-edit or restricted, which decide whether and how the member enters the tables.
FuncEntry Func(std::string name, MemberId id, InvokeKind kind, std::vector<ParamDesc> params,
               std::uint16_t flags = 0, FuncKind funcKind = FuncDispatch) {
    FuncDesc d;
    d.memid = id;
    d.kind = funcKind;
    d.invokeKind = kind;
    d.flags = flags;
    d.params = std::move(params);
    return {std::move(name), d};
}

// The variable's type becomes the parameter type of the put record that the tables make from it,
// as the check on records[7] shows.
VarEntry Var(std::string name, MemberId id, std::uint16_t type, std::uint16_t flags = 0) {
    VarDesc d;
    d.memid = id;
    d.kind = VarDispatch;
    d.flags = flags;
    d.type = type;
    return {std::move(name), d};
}

// The default interface of the fake type library.
std::shared_ptr<const InterfaceTypeInfo> DefaultInterface() {
    // Each member probes one table rule. Hidden is restricted, Vtable is not a dispatch function,
    // and WriteOnly's put parameter has no name. Unnamed mixes a named and an unnamed parameter,
    // and Caption's get also appears below as a variable with the same id 13.
    return std::make_shared<InterfaceTypeInfo>(
        kDefaultIid,
        std::vector<FuncEntry>{
            Func("Three", 1, InvokeMethod, {{"first", VtBstr}, {"second", VtI4}, {"third", VtBool}},
                 FuncFlagBindable | FuncFlagRequestEdit),
            Func("Hidden", 2, InvokeMethod, {}, FuncFlagRestricted),
            Func("Vtable", 3, InvokeMethod, {}, 0, FuncVirtual),
            Func("WriteOnly", 4, InvokePropertyPut, {{"", VtBstr}}),
            Func("Fails", 5, InvokeMethod, {}),
            Func("Unnamed", 6, InvokeMethod, {{"named", VtI2}, {"", VtI2}}),
            Func("Caption", 13, InvokePropertyGet, {}),
        },
        std::vector<VarEntry>{
            Var("Version", 10, VtR4, VarFlagReadOnly),
            Var("Label", 11, VtBstr, VarFlagBindable),
            Var("Secret", 12, VtBstr, VarFlagRestricted),
            // A variable whose get record a function already gave.
            Var("Caption", 13, VtBstr),
        });
}

// Standard marks this one default and source, so it becomes the event table.
std::shared_ptr<const InterfaceTypeInfo> SourceInterface() {
    return std::make_shared<InterfaceTypeInfo>(
        kSourceIid, std::vector<FuncEntry>{Func("Fired", 1, InvokeMethod, {{"code", VtI4}})});
}

// Standard lists this first with no flags, so it must not be taken as the default interface; the
// latest-control test uses it as a default instead.
std::shared_ptr<const InterfaceTypeInfo> SecondInterface() {
    return std::make_shared<InterfaceTypeInfo>(
        kSecondIid, std::vector<FuncEntry>{Func("Other", 20, InvokeMethod, {})});
}

// A type information whose GetFuncDesc fails from a given index on.
class FailingInterface : public InterfaceTypeInfo {
  public:
    // The base's members are copied, so only lookup of a function by index behaves differently.
    FailingInterface(const InterfaceTypeInfo& base, unsigned failFrom)
        : InterfaceTypeInfo(base), failFrom_(failFrom) {}
    HResult GetFuncDesc(unsigned index, FuncDesc* out) const override {
        // With failFrom 4, indexes 0 to 3 still answer, and the fifth function onward fails.
        return index >= failFrom_ ? HrFail : InterfaceTypeInfo::GetFuncDesc(index, out);
    }

  private:
    unsigned failFrom_;
};

// What the fake control's dispatch saw of one call.
struct SeenCall {
    MemberId memid = 0;
    std::int32_t flags = 0;
    unsigned argCount = 0;
    // These are the named-argument ids of the call; a property put is expected to name
    // DispIdPropertyPut here.
    std::vector<MemberId> named;
    // Arguments arrive last parameter first, so this is the first parameter.
    std::string firstParam;  // the text of the LAST array element passed
};

class FakeDispatch : public Dispatch {
  public:
    // Caption is deliberately absent from this map, and a test may add entries, as the second
    // control does for Three.
    std::map<std::string, MemberId> ids{
        {"Three", 1},    {"Hidden", 2}, {"Vtable", 3},  {"WriteOnly", 4}, {"Fails", 5},
        {"Version", 10}, {"Label", 11}, {"Secret", 12}, {"Other", 20},    {"Unnamed", 6}};
    std::vector<SeenCall> calls;

    HResult GetIdOfName(std::string_view name, MemberId* memid) override {
        auto it = ids.find(std::string(name));
        *memid = it == ids.end() ? DispIdUnknown : it->second;
        // An unknown name gets DispIdUnknown and HrUnknownName.
        return it == ids.end() ? HrUnknownName : HrOk;
    }
    HResult Invoke(MemberId memid, std::int32_t flags, const DispParams& p, Variant* result,
                   ExcepInfo*, unsigned*) override {
        // The call is recorded before member 5 is checked, so even the failing call leaves a
        // record behind.
        SeenCall call{memid, flags, p.argCount, {p.namedArgs, p.namedArgs + p.namedCount}, ""};
        if (p.argCount > 0) {
            call.firstParam = p.args[p.argCount - 1].Text();
        }
        calls.push_back(call);
        if (memid == 5) {
            return HrFail;  // fails without setting the result
        }
        // A written "answer" lets tests tell an invoked call from one that left the caller's
        // result untouched.
        result->SetString("answer");
        return HrOk;
    }
};

class FakeControl : public Control {
  public:
    // In Standard the default interface comes last, so the code under test must choose by flags,
    // not by position.
    FakeControl(Guid clsid, std::vector<ImplType> impl)
        : clsid_(clsid), info_(std::make_shared<ClassTypeInfo>(clsid, std::move(impl))) {}
    static std::unique_ptr<FakeControl> Standard(Guid clsid = kFakeClass) {
        return std::make_unique<FakeControl>(
            clsid, std::vector<ImplType>{{0, SecondInterface()},
                                         {ImplTypeDefault | ImplTypeSource, SourceInterface()},
                                         {ImplTypeDefault, DefaultInterface()}});
    }

    Guid ClassId() const override { return clsid_; }
    Dispatch* GetDispatch() override { return &dispatch; }
    std::shared_ptr<const TypeInfo> GetClassInfo() const override {
        // Clearing withInfo imitates a control that gives no class information.
        return withInfo ? info_ : nullptr;
    }
    // These remaining overrides are inert; only the class id, dispatch and class information
    // matter to these tests.
    std::uint32_t GetMiscStatus() const override { return 0; }
    void SetSite(ControlSite*) override {}
    void Draw(DrawContext&, const Rect&) override {}
    HResult Save(Storage&, bool) override { return HrOk; }
    HResult Load(const Storage&) override { return HrOk; }
    bool IsModified() const override { return false; }
    HResult DoVerb(std::int32_t, const WindowMessage*, const VerbSite&) override { return HrOk; }
    bool IsInPlaceActive() const override { return false; }
    void DeactivateInPlace() override {}

    FakeDispatch dispatch;
    bool withInfo = true;

  private:
    Guid clsid_;
    std::shared_ptr<const TypeInfo> info_;
};

class InvokeByNameTest : public ::testing::Test {
  protected:
    // Missing-interface reports are remembered per class from one call to the next; resetting them
    // keeps one test's report from silencing another's.
    void SetUp() override { ResetMissingInterfaceReports(); }
    // The tables outlive a call, so each test frees them and the next one starts from nothing.
    void TearDown() override { FreeMemberTables(); }
    ui::ScriptedMessages messages_;
};

TEST_F(InvokeByNameTest, TablesFollowTheTypeInformation) {
    auto control = FakeControl::Standard();
    ASSERT_EQ(BuildMemberTables(*control), HrOk);
    const MemberTable* methods = MethodTable();
    ASSERT_NE(methods, nullptr);
    EXPECT_EQ(methods->iid, kDefaultIid);

    struct Expected {
        std::string name;
        MemberId memid;
        std::int32_t kind;
        std::vector<std::string> params;
        std::int32_t bindable;
        std::int32_t requestEdit;
    };
    // Restricted and non-dispatch members are left out; variables give a get record and, unless
    // read-only, a put record; a variable whose get record exists adds only its put record.
    const std::vector<Expected> expected{
        {"Three", 1, 1, {"first", "second", "third"}, 4, 8},
        {"WriteOnly", 4, 4, {"(Property Value)"}, 0, 0},
        {"Fails", 5, 1, {}, 0, 0},
        {"Unnamed", 6, 1, {"named", "(Property Value)"}, 0, 0},
        {"Caption", 13, 2, {}, 0, 0},
        {"Version", 10, 2, {}, 0, 0},
        {"Label", 11, 2, {}, 4, 0},
        {"Label", 11, 4, {"(Property Value)"}, 4, 0},
        {"Caption", 13, 4, {"(Property Value)"}, 0, 0},
    };
    // The size is asserted first so that the indexed loop cannot read past the records.
    ASSERT_EQ(methods->records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MemberRecord& r = *methods->records[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.name, e.name) << "record " << i;
        EXPECT_EQ(r.memid, e.memid) << e.name;
        EXPECT_EQ(r.invokeKind, e.kind) << e.name;
        std::vector<std::string> params;
        for (const MemberParam& p : r.params) {
            params.push_back(p.name);
        }
        EXPECT_EQ(params, e.params) << e.name;
        EXPECT_EQ(r.bindable, e.bindable) << e.name;
        EXPECT_EQ(r.requestEdit, e.requestEdit) << e.name;
    }
    // Record 7 is Label's put, whose single parameter takes the variable's VtBstr type.
    EXPECT_EQ(methods->records[7]->params[0].type, VtBstr) << "a put takes the variable's type";

    ASSERT_NE(EventTable(), nullptr);
    EXPECT_EQ(EventTable()->iid, kSourceIid);
    ASSERT_EQ(EventTable()->records.size(), 1U);
    EXPECT_EQ(EventTable()->records[0]->name, "Fired");
    // Building from a class that has both default interfaces shows no message.
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(InvokeByNameTest, CallsByName) {
    struct Case {
        std::string name;
        std::vector<Variant> args;
        std::int32_t returns;
        bool invoked;
        std::int32_t flags;
        unsigned argCount;
        std::vector<MemberId> named;
        std::string firstParam;
        HResult status;
        std::string result;  // "untouched" when the result must stay as it was
    };
    // A return of -1 means no callable record was found and nothing was invoked. A return of 0
    // means a record was found, whether or not the call succeeded. Hidden and Secret are
    // restricted, Vtable is not dispatch, Other belongs to the non-default interface, and
    // NoSuchMember is unknown.
    const std::vector<Case> cases{
        {"Three",
         {Variant::Bool(true), Variant::I4(2), Variant::String("first")},
         0,
         true,
         InvokeMethod,
         3,
         {},
         "first",
         HrOk,
         "answer"},
        {"Hidden", {}, -1, false, 0, 0, {}, "", HrOk, "untouched"},
        {"Vtable", {}, -1, false, 0, 0, {}, "", HrOk, "untouched"},
        {"Secret", {}, -1, false, 0, 0, {}, "", HrOk, "untouched"},
        {"Other", {}, -1, false, 0, 0, {}, "", HrOk, "untouched"},
        {"NoSuchMember", {}, -1, false, 0, 0, {}, "", HrOk, "untouched"},
        // A variable is always read, whatever the caller's array holds.
        {"Version", {Variant::String("x")}, 0, true, InvokePropertyGet, 0, {}, "", HrOk, "answer"},
        {"Label", {Variant::String("new")}, 0, true, InvokePropertyGet, 0, {}, "", HrOk, "answer"},
        {"WriteOnly",
         {Variant::String("v")},
         0,
         true,
         InvokePropertyPut,
         1,
         {DispIdPropertyPut},
         "v",
         HrOk,
         "answer"},
        // A failed call still answers 0; its result is cleared and its status tells.
        {"Fails", {}, 0, true, InvokeMethod, 0, {}, "", HrFail, ""},
        // An array shorter than the parameters is refused, not read past its end.
        {"Three", {Variant::String("only")}, 0, false, 0, 0, {}, "", HrBadParamCount, ""},
    };
    // A fresh control for each case keeps the recorded calls to that case alone.
    for (const Case& c : cases) {
        auto control = FakeControl::Standard();
        std::vector<Variant> args = c.args;
        Variant result = Variant::String("untouched");
        // This sentinel shows whether InvokeByName wrote the status; it is compared only when the
        // call returns 0.
        HResult status = 12345;
        const std::int32_t got = InvokeByName(*control, c.name, result, args, &status);
        EXPECT_EQ(got, c.returns) << c.name;
        EXPECT_EQ(result.Text(), c.result) << c.name;
        // ASSERT stops the case before calls[0] is read when no call was made.
        ASSERT_EQ(control->dispatch.calls.size(), c.invoked ? 1U : 0U) << c.name;
        if (c.returns == 0) {
            EXPECT_EQ(status, c.status) << c.name << ": " << HResultText(status);
        }
        if (!c.invoked) {
            continue;
        }
        const SeenCall& seen = control->dispatch.calls[0];
        EXPECT_EQ(seen.flags, c.flags) << c.name;
        EXPECT_EQ(seen.argCount, c.argCount) << c.name;
        EXPECT_EQ(seen.named, c.named) << c.name;
        EXPECT_EQ(seen.firstParam, c.firstParam) << c.name;
    }
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(InvokeByNameTest, MissingSourceInterfaceIsReportedOncePerClass) {
    const auto withoutSource = [](Guid clsid) {
        return std::make_unique<FakeControl>(
            clsid, std::vector<ImplType>{{ImplTypeDefault, DefaultInterface()}});
    };
    auto first = withoutSource(kFakeClass);
    auto second = withoutSource(kOtherClass);
    Variant result;
    // Without a default source the call still goes on. Three calls on the first class and one on
    // the second give one message per class id, two in all.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(InvokeByName(*first, "Fails", result), 0) << "the call goes on";
    }
    EXPECT_EQ(InvokeByName(*second, "Fails", result), 0);
    ASSERT_EQ(messages_.shown().size(), 2U) << "one message per control class";
    EXPECT_EQ(messages_.shown()[0].text, "Could not find control's default source.");
    EXPECT_EQ(messages_.shown()[0].caption, "VPX Statewright");
    EXPECT_EQ(messages_.shown()[0].buttons, ui::Buttons::Ok);
}

TEST_F(InvokeByNameTest, MissingDefaultInterface) {
    // Only a restricted default interface: nothing can be called.
    FakeControl control(kFakeClass, {{ImplTypeDefault | ImplTypeSource, SourceInterface()},
                                     {ImplTypeDefault | ImplTypeRestricted, DefaultInterface()}});
    Variant result = Variant::String("untouched");
    // The only default interface is restricted, so the build fails and the call then finds
    // nothing, leaving the result and the dispatch untouched.
    EXPECT_EQ(BuildMemberTables(control), HrFail);
    EXPECT_EQ(InvokeByName(control, "Three", result), -1);
    EXPECT_EQ(result.Text(), "untouched");
    EXPECT_TRUE(control.dispatch.calls.empty());
    EXPECT_EQ(messages_.texts(),
              std::vector<std::string>{"Could not find control's default interface."});
}

TEST_F(InvokeByNameTest, ControlWithoutClassInformation) {
    auto control = FakeControl::Standard();
    // Without class information the call returns -1 and shows no message, and the method table
    // exists but is empty.
    control->withInfo = false;
    Variant result = Variant::String("untouched");
    EXPECT_EQ(InvokeByName(*control, "Fails", result), -1);
    EXPECT_EQ(result.Text(), "untouched");
    EXPECT_TRUE(messages_.shown().empty()) << "no message without class information";
    ASSERT_NE(MethodTable(), nullptr);
    EXPECT_TRUE(MethodTable()->records.empty());

    // A null control, as for an item whose control could not be created, also answers -1 and
    // leaves the result alone.
    EXPECT_EQ(InvokeByName(static_cast<Control*>(nullptr), "Fails", result), -1)
        << "an item whose control could not be created";
    EXPECT_EQ(result.Text(), "untouched");
}

TEST_F(InvokeByNameTest, TypeInformationFailingMidwayKeepsWhatWasRead) {
    // GetFuncDesc fails at the fifth function ("Fails"): the four before it are callable.
    auto failing = std::make_shared<FailingInterface>(*DefaultInterface(), 4);
    FakeControl control(kFakeClass, {{ImplTypeDefault | ImplTypeSource, SourceInterface()},
                                     {ImplTypeDefault, failing}});
    // A failure partway through makes the build report HrFail but keeps the records already made.
    EXPECT_EQ(BuildMemberTables(control), HrFail);
    // Of the four functions read, Hidden is restricted and Vtable is not dispatch, so two records
    // remain; reading stops at the failure, so no variable record is made either.
    ASSERT_EQ(MethodTable()->records.size(), 2U);  // "Three" and "WriteOnly"
    Variant result;
    std::vector<Variant> one{Variant::String("v")};
    EXPECT_EQ(InvokeByName(control, "WriteOnly", result, one), 0);
    EXPECT_EQ(InvokeByName(control, "Fails", result), -1) << "a member not yet read";
    EXPECT_EQ(InvokeByName(control, "Version", result), -1) << "variables come after functions";
}

TEST_F(InvokeByNameTest, TablesDescribeTheLatestControlOnly) {
    auto first = FakeControl::Standard();
    FakeControl second(kOtherClass, {{ImplTypeDefault | ImplTypeSource, SourceInterface()},
                                     {ImplTypeDefault, SecondInterface()}});
    // Three gets an id on the second dispatch too, so only the rebuilt tables keep it from being
    // called.
    second.dispatch.ids["Three"] = 1;
    Variant result;
    std::vector<Variant> three{Variant::Bool(false), Variant::I4(1), Variant::String("a")};
    EXPECT_EQ(InvokeByName(*first, "Three", result, three), 0);
    EXPECT_EQ(InvokeByName(second, "Three", result, three), -1)
        << "the second control's tables hold only its own members";
    EXPECT_EQ(InvokeByName(second, "Other", result), 0);
    // The call on the second control rebuilt the tables from that control's default interface.
    EXPECT_EQ(MethodTable()->iid, kSecondIid);
    // After freeing, both accessors return null until the next build.
    FreeMemberTables();
    EXPECT_EQ(MethodTable(), nullptr);
    EXPECT_EQ(EventTable(), nullptr);
}

}  // namespace
}  // namespace vpx::hosting
