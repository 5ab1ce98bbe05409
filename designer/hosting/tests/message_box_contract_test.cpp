// What the designer requires of the Message Box control, checked on the real module: registered
// by its own self-registration, created from its class id, called only through InvokeByName.
#include <gtest/gtest.h>

#include <filesystem>

#include "vpx/hosting/invoke_by_name.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/message.h"

namespace vpx::hosting {
namespace {

using ole::Variant;

// The class id under which the module registers the Message Box control.
const char* const kMessageBoxClass = "{191080E5-9496-4877-9166-961C63B1C955}";

class MessageBoxContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetMissingInterfaceReports();
        // The module is given as MESSAGE_BOX_MODULE and is registered by its own self-registration
        // before creation; a failure of either step stops the test.
        ASSERT_EQ(ole::RegisterServer(MESSAGE_BOX_MODULE), ole::HrOk);
        // The status starts as HrFail, so a failed creation prints a failure text even if
        // CreateControl leaves the status unchanged.
        ole::HResult hr = ole::HrFail;
        control_ = ole::CreateControl(*ole::Guid::Parse(kMessageBoxClass), &hr);
        ASSERT_TRUE(control_) << "not created from its class id: " << ole::HResultText(hr);
    }
    // Tables built by a call outlive it, so each test frees them.
    void TearDown() override { FreeMemberTables(); }

    // Calls a member with text arguments given in parameter order; returns the result's text.
    std::string Call(const char* name, std::vector<std::string> params = {}) {
        std::vector<Variant> args;
        // The array takes the last parameter first, so params {a, b} become args {b, a}.
        for (auto it = params.rbegin(); it != params.rend(); ++it) {
            args.push_back(Variant::String(*it));  // last parameter first
        }
        Variant result;
        ole::HResult status = ole::HrFail;
        // Every call must both find its member (0) and succeed (HrOk).
        EXPECT_EQ(InvokeByName(*control_, name, result, args, &status), 0) << name;
        EXPECT_EQ(status, ole::HrOk) << name << ": " << ole::HResultText(status);
        return result.Text();
    }

    // Calls a member with n out-arguments; returns their texts in parameter order.
    std::vector<std::string> CallOut(const char* name, std::size_t n) {
        // inner is never resized after the references are taken, since each argument refers to one
        // of its elements by address.
        std::vector<Variant> inner(n);
        std::vector<Variant> args;
        for (Variant& v : inner) {
            args.push_back(Variant::RefTo(&v));
        }
        Variant result;
        ole::HResult status = ole::HrFail;
        EXPECT_EQ(InvokeByName(*control_, name, result, args, &status), 0) << name;
        EXPECT_EQ(status, ole::HrOk) << name << ": " << ole::HResultText(status);
        std::vector<std::string> texts;
        // args[0] points at inner[0] and holds the last parameter, so reading inner backwards
        // gives parameter order; for three out-arguments, inner[2] is the first parameter.
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
            EXPECT_EQ(it->type(), ole::VtBstr) << name << " fills its out-arguments with text";
            texts.push_back(it->str());
        }
        return texts;
    }

    // Its path() also gives the folder where the compound-file test writes its document.
    registry::testing::ScopedRegistryFolder registry_;
    ui::ScriptedMessages messages_;
    // Declared last, the control is destroyed before the messages and the folder.
    std::unique_ptr<ole::Control> control_;
};

TEST_F(MessageBoxContractTest, EveryMemberResolvesWithItsParameterCount) {
    struct Member {
        const char* name;
        std::size_t params;
        std::int32_t kind;
    };
    const Member members[] = {
        {"UpdateLabel", 1, ole::InvokeMethod},     {"SetComment", 1, ole::InvokeMethod},
        {"UpdateKeyword", 1, ole::InvokeMethod},   {"GetCommentLabel", 3, ole::InvokeMethod},
        {"Label", 0, ole::InvokePropertyGet},      {"Keyword", 0, ole::InvokePropertyGet},
        {"GetComment", 0, ole::InvokeMethod},      {"SetInitialState", 1, ole::InvokeMethod},
        {"GetInitialState", 0, ole::InvokeMethod}, {"MessageTextForDB", 0, ole::InvokePropertyGet},
        {"SetMsgTextForDB", 1, ole::InvokeMethod}, {"GetProperties", 4, ole::InvokeMethod},
        {"SetProperties", 4, ole::InvokeMethod},
    };
    for (const Member& m : members) {
        Variant result;
        ole::MemberId memid = ole::DispIdUnknown;
        // Each name must resolve on the control's own dispatch, and its id then finds the table
        // record.
        ASSERT_EQ(control_->GetDispatch()->GetIdOfName(m.name, &memid), ole::HrOk) << m.name;
        // Every member gets enough arguments; the count passed is the table's.
        std::vector<Variant> inner(m.params);
        std::vector<Variant> args;
        for (Variant& v : inner) {
            // Members with one parameter, and SetProperties, take texts; the other members get
            // references for their out-arguments.
            args.push_back(m.params == 1 || std::string(m.name) == "SetProperties"
                               ? Variant::String("x")
                               : Variant::RefTo(&v));
        }
        EXPECT_EQ(InvokeByName(*control_, m.name, result, args), 0) << m.name << " not found";
        // The record is looked up by id in the table that the call just built.
        const MemberRecord* record = FindMemberById(*MethodTable(), memid);
        ASSERT_NE(record, nullptr) << m.name;
        EXPECT_EQ(record->name, m.name);
        EXPECT_EQ(record->params.size(), m.params) << m.name;
        EXPECT_EQ(record->invokeKind, m.kind) << m.name;
    }
    Variant untouched = Variant::String("untouched");
    // A name the control does not have returns -1 and leaves the result as it was.
    EXPECT_EQ(InvokeByName(*control_, "QueryForDB", untouched), -1) << "a Query Box member";
    EXPECT_EQ(untouched.Text(), "untouched");
}

TEST_F(MessageBoxContractTest, ClassInformationNamesBothDefaultInterfaces) {
    EXPECT_EQ(BuildMemberTables(*control_), ole::HrOk);
    // The streamed text is evaluated only when the expectation fails, so front() is never taken on
    // an empty list.
    EXPECT_TRUE(messages_.shown().empty()) << messages_.texts().front();
    EXPECT_EQ(MethodTable()->iid.ToString(), "{191080E6-9496-4877-9166-961C63B1C955}");
    EXPECT_EQ(EventTable()->iid.ToString(), "{191080E7-9496-4877-9166-961C63B1C955}");
}

TEST_F(MessageBoxContractTest, SettersAndGettersRoundTrip) {
    struct RoundTrip {
        const char* set;
        const char* get;
        const char* value;
    };
    const RoundTrip trips[] = {
        {"UpdateLabel", "Label", "Message_Box_3"},
        {"UpdateKeyword", "Keyword", "balance"},
        {"SetComment", "GetComment", "asks for the balance"},
        {"SetMsgTextForDB", "MessageTextForDB", "Send 1 for your balance, 2 for help"},
        {"SetInitialState", "GetInitialState", "TRUE"},
    };
    // A new box starts with an empty label and an initial state of FALSE.
    EXPECT_EQ(Call("Label"), "") << "a new box is unlabelled";
    EXPECT_EQ(Call("GetInitialState"), "FALSE");
    for (const RoundTrip& t : trips) {
        Call(t.set, {t.value});
        EXPECT_EQ(Call(t.get), t.value) << t.set << " then " << t.get;
    }
    Call("SetInitialState", {"FALSE"});
    EXPECT_EQ(Call("GetInitialState"), "FALSE");
    // An empty keyword is stored and read back as empty.
    Call("UpdateKeyword", {""});
    EXPECT_EQ(Call("Keyword"), "") << "a pasted box gets an empty keyword";
}

TEST_F(MessageBoxContractTest, OutArgumentsLandInParameterOrder) {
    Call("UpdateLabel", {"Message_Box_1"});
    Call("SetComment", {"tip"});
    Call("UpdateKeyword", {"start"});
    Call("SetMsgTextForDB", {"Welcome"});
    // GetCommentLabel gives comment, label and keyword in that order; GetProperties gives label,
    // keyword, comment and message text.
    EXPECT_EQ(CallOut("GetCommentLabel", 3),
              (std::vector<std::string>{"tip", "Message_Box_1", "start"}));
    EXPECT_EQ(CallOut("GetProperties", 4),
              (std::vector<std::string>{"Message_Box_1", "start", "tip", "Welcome"}))
        << "first the label, third the comment";

    // Undo of a deletion gives the four back in the same order to a new box.
    auto fresh = ole::CreateControl(*ole::Guid::Parse(kMessageBoxClass));
    ASSERT_TRUE(fresh);
    // After the swap, Call and CallOut work on the new box, and the first box lives on in fresh
    // until the test ends.
    std::swap(control_, fresh);
    // SetProperties takes the four values in the order GetProperties gives them.
    Call("SetProperties", {"Message_Box_1", "start", "tip", "Welcome"});
    EXPECT_EQ(Call("Label"), "Message_Box_1");
    EXPECT_EQ(Call("Keyword"), "start");
    EXPECT_EQ(Call("GetComment"), "tip");
    EXPECT_EQ(Call("MessageTextForDB"), "Welcome");
}

TEST_F(MessageBoxContractTest, ModifiedFlag) {
    EXPECT_FALSE(control_->IsModified()) << "a new control";
    Call("Label");
    CallOut("GetProperties", 4);
    EXPECT_FALSE(control_->IsModified()) << "reading changes nothing";
    Call("UpdateLabel", {"Message_Box_1"});
    EXPECT_TRUE(control_->IsModified());

    ole::MemoryStorage item;
    // Saving leaves the control unmodified, which is the starting point for the checks below.
    ASSERT_EQ(ole::SaveControl(*control_, item, true), ole::HrOk);
    EXPECT_FALSE(control_->IsModified()) << "saving clears it";
    // Storing the label it already has and the FALSE it already has leaves the flag clear.
    Call("UpdateLabel", {"Message_Box_1"});
    Call("SetInitialState", {"FALSE"});
    EXPECT_FALSE(control_->IsModified()) << "storing what it already holds";
    const char* setters[] = {"UpdateLabel", "SetComment", "UpdateKeyword", "SetMsgTextForDB",
                             "SetInitialState"};
    for (const char* setter : setters) {
        // Each setter starts from a freshly saved state, so a raised flag is that setter's own.
        // "TRUE" differs from every stored value: the label, the empty comment, keyword and
        // message text, and the FALSE state.
        ASSERT_EQ(ole::SaveControl(*control_, item, true), ole::HrOk);
        Call(setter, {"TRUE"});
        EXPECT_TRUE(control_->IsModified()) << setter;
    }
}

TEST_F(MessageBoxContractTest, ShortArgumentArraysAreRefused) {
    std::vector<Variant> two{Variant::String("a"), Variant::String("b")};
    Variant result;
    ole::HResult status = ole::HrOk;
    // Two arguments for four parameters: the member is found (0), but the call is refused with
    // HrBadParamCount and the control stays unmodified.
    EXPECT_EQ(InvokeByName(*control_, "SetProperties", result, two, &status), 0);
    EXPECT_EQ(status, ole::HrBadParamCount);
    EXPECT_FALSE(control_->IsModified());
}

TEST_F(MessageBoxContractTest, StateTravelsThroughACompoundFile) {
    Call("SetProperties", {"Message_Box_7", "menu", "main menu", "1 news, 2 sport"});
    Call("SetInitialState", {"TRUE"});
    ole::MemoryStorage root;
    // The state is saved into a sub-storage named "Embedding 1" under the root, and the root is
    // then written as a compound file in the temporary folder.
    ASSERT_EQ(ole::SaveControl(*control_, root.CreateStorage("Embedding 1"), true), ole::HrOk);
    const std::string path = (registry_.path() / "doc.sdg").string();
    ole::WriteCompoundFile(path, root);

    auto back = ole::ReadCompoundFile(path);
    ole::HResult hr = ole::HrFail;
    // The control is recreated from the stored sub-storage alone, with no class id given.
    auto loaded = ole::LoadControl(*back->OpenStorage("Embedding 1"), &hr);
    ASSERT_TRUE(loaded) << ole::HResultText(hr);
    std::swap(control_, loaded);
    EXPECT_EQ(CallOut("GetProperties", 4),
              (std::vector<std::string>{"Message_Box_7", "menu", "main menu", "1 news, 2 sport"}));
    EXPECT_EQ(Call("GetInitialState"), "TRUE");
    // A freshly loaded control reports no changes.
    EXPECT_FALSE(control_->IsModified());
}

}  // namespace
}  // namespace vpx::hosting
