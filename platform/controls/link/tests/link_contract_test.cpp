// What the designer requires of the link control, checked on the real module: registered by its
// own self-registration, created from its class id, called only through InvokeByName, its
// connector handed over by address and read in place, saved into and opened from a document's
// storage.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "vpx/hosting/invoke_by_name.h"
#include "vpx/ole/control_factory.h"
#include "vpx/ole/recording_draw_context.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/shared/link_segment.h"
#include "vpx/ui/message.h"

namespace vpx::hosting {
namespace {

using ole::Variant;

// The class id the test creates the control from and stamps on hand-made storage.
const char* const kLinkClass = "{B14ADBC6-203F-11D6-91E8-0050FC330321}";

// A box-to-box route that leaves the start box on its right and enters the end box on its left.
std::unique_ptr<LinkSegmentList> RightToLeft() {
    // Three segments covering 200,130 to 300,280, the rectangle that the Drawn helper passes to
    // Draw.
    auto list = std::make_unique<LinkSegmentList>();
    list->startSide = kSideRight;
    list->endSide = kSideLeft;
    list->AddSegment(200, 130, 250, 130, kHorizontal, 1);
    list->AddSegment(250, 130, 250, 280, kVertical, 0);
    list->AddSegment(250, 280, 300, 280, kHorizontal, 1);
    return list;
}

// Expected draw calls for a path whose segments draw as plain lines: a move to each segment's
// first point, then a line to its second.
std::vector<std::string> SegmentLines(const LinkSegmentList& list) {
    std::vector<std::string> lines;
    for (const auto& s : list.Segments()) {
        lines.push_back("move " + std::to_string(s->x1) + "," + std::to_string(s->y1));
        lines.push_back("line " + std::to_string(s->x2) + "," + std::to_string(s->y2));
    }
    return lines;
}

class LinkContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetMissingInterfaceReports();
        // Registers the real module through its own server registration, into the scoped folder
        // that the registry_ member sets up.
        ASSERT_EQ(ole::RegisterServer(LINK_MODULE), ole::HrOk);
        control_ = Create();
    }
    void TearDown() override { FreeMemberTables(); }

    static std::unique_ptr<ole::Control> Create() {
        ole::HResult hr = ole::HrFail;
        auto control = ole::CreateControl(*ole::Guid::Parse(kLinkClass), &hr);
        EXPECT_TRUE(control) << "not created from its class id: " << ole::HResultText(hr);
        return control;
    }

    // Calls a member as the designer does and expects the control's call to succeed.
    Variant Call(ole::Control& control, const char* name, std::vector<Variant> args = {}) {
        Variant result;
        ole::HResult status = ole::HrFail;
        // Checks both that the name resolved to a member and that the control's own call reported
        // success.
        EXPECT_EQ(InvokeByName(control, name, result, args, &status), MemberCalled) << name;
        EXPECT_EQ(status, ole::HrOk) << name << ": " << ole::HResultText(status);
        return result;
    }
    // A designer object's address: a by-reference Variant pointing at a Variant typed 0x400C
    // whose value is the address.
    void CallWithPointer(ole::Control& control, const char* name, const void* address) {
        // inner lives only for this call, so the control can keep the address it carries but not
        // the reference to inner.
        Variant inner = Variant::Address(const_cast<void*>(address));
        Call(control, name, {Variant::RefTo(&inner)});
    }
    static std::vector<std::string> Drawn(ole::Control& control) {
        ole::RecordingDrawContext dc;
        control.Draw(dc, {200, 130, 300, 280});
        return dc.calls;
    }
    // The creation order: both boxes, the item, the connector list.
    void Bind(ole::Control& control, const LinkSegmentList& list) {
        CallWithPointer(control, "SetParent", &startBox_);
        CallWithPointer(control, "AssignHeadBox", &endBox_);
        CallWithPointer(control, "SetThis", &item_);
        CallWithPointer(control, "UpdateConnectorList", &list);
    }

    // Declared before control_, so the registry folder and the scripted messages outlive the
    // control when the fixture is destroyed.
    registry::testing::ScopedRegistryFolder registry_;
    ui::ScriptedMessages messages_;
    std::unique_ptr<ole::Control> control_;
    // Only the addresses of these three ints are handed over; the test never reads their values.
    int startBox_ = 0;
    int endBox_ = 0;
    int item_ = 0;
};

TEST_F(LinkContractTest, EveryMemberTheDesignerCallsResolvesWithItsParameterCount) {
    struct Member {
        const char* name;
        std::size_t params;
        std::int32_t kind;
    };
    const Member members[] = {
        {"SetParent", 1, ole::InvokeMethod},
        {"AssignHeadBox", 1, ole::InvokeMethod},
        {"SetThis", 1, ole::InvokeMethod},
        {"UpdateConnectorList", 1, ole::InvokeMethod},
        {"ReturnList", 1, ole::InvokeMethod},
        {"ReturnStartPoint", 0, ole::InvokeMethod},
        {"ReturnEndPoint", 0, ole::InvokeMethod},
        {"RefreshListElements", 1, ole::InvokeMethod},
        {"DeleteList", 0, ole::InvokeMethod},
        {"GetVerInfo", 1, ole::InvokeMethod},
        {"MakeSelfArrow", 0, ole::InvokeMethod},
        {"MakeNormalArrow", 0, ole::InvokeMethod},
        {"HitInsideControl", 2, ole::InvokeMethod},
        {"TakeInputFromUser", 0, ole::InvokeMethod},
        {"TransitionValue", 0, ole::InvokePropertyGet},
        {"GetTranstionValue", 1, ole::InvokeMethod},
        {"SetTransitionValueFromApp", 1, ole::InvokeMethod},
    };
    ASSERT_EQ(BuildMemberTables(*control_), ole::HrOk);
    for (const Member& m : members) {
        ole::MemberId memid = ole::DispIdUnknown;
        // Each name must resolve to an id whose record in the method table carries the same name,
        // parameter count and invoke kind.
        ASSERT_EQ(control_->GetDispatch()->GetIdOfName(m.name, &memid), ole::HrOk) << m.name;
        const MemberRecord* record = FindMemberById(*MethodTable(), memid);
        ASSERT_NE(record, nullptr) << m.name << " is not in the default interface";
        EXPECT_EQ(record->name, m.name);
        EXPECT_EQ(record->params.size(), m.params) << m.name;
        EXPECT_EQ(record->invokeKind, m.kind) << m.name;
    }
    // The model rebuild asks every node for its initial state; a link never answers.
    Variant untouched = Variant::String("untouched");
    // MemberNotFound, with the result left as it was, shows that the call reached no member.
    EXPECT_EQ(InvokeByName(*control_, "GetInitialState", untouched), MemberNotFound);
    EXPECT_EQ(untouched.Text(), "untouched");
}

TEST_F(LinkContractTest, ClassInformationNamesBothDefaultInterfaces) {
    EXPECT_EQ(BuildMemberTables(*control_), ole::HrOk);
    // The streamed text is built only when the expectation fails, that is when some message was
    // shown, so front() has an element.
    EXPECT_TRUE(messages_.shown().empty()) << messages_.texts().front();
    EXPECT_EQ(MethodTable()->iid.ToString(), "{B14ADBC7-203F-11D6-91E8-0050FC330321}");
    EXPECT_EQ(EventTable()->iid.ToString(), "{B14ADBC8-203F-11D6-91E8-0050FC330321}");
}

TEST_F(LinkContractTest, ReadsTheConnectorInPlaceAtItsFullAddress) {
    const std::unique_ptr<LinkSegmentList> list = RightToLeft();
    // A heap address above 4 GiB: a control that kept only 32 bits of it could not draw.
    ASSERT_GT(reinterpret_cast<std::uintptr_t>(list.get()), std::uintptr_t{0xFFFFFFFFU});
    Bind(*control_, *list);
    EXPECT_EQ(Drawn(*control_), SegmentLines(*list));

    // Moves the vertical segment to x 260 and stretches both neighbours to meet it, with no call
    // to the control before the next draw.
    list->Segments()[1]->SetPoints({260, 130}, {260, 280});
    list->Segments()[0]->SetPoints({200, 130}, {260, 130});
    list->Segments()[2]->SetPoints({260, 280}, {300, 280});
    EXPECT_EQ(Drawn(*control_), SegmentLines(*list)) << "a drag moves segments in place";
}

TEST_F(LinkContractTest, KeepsTheTransitionValue) {
    // A new control starts with an empty transition value.
    EXPECT_EQ(Call(*control_, "TransitionValue").Text(), "");
    Call(*control_, "SetTransitionValueFromApp", {Variant::String("42")});
    EXPECT_EQ(Call(*control_, "TransitionValue").Text(), "42");
    Variant out;
    // The value also comes back through a by-reference out argument, filled as a BSTR.
    Call(*control_, "GetTranstionValue", {Variant::RefTo(&out)});
    EXPECT_EQ(out.type(), ole::VtBstr);
    EXPECT_EQ(out.str(), "42");
    EXPECT_TRUE(control_->IsModified()) << "the designer then marks the document modified";
}

TEST_F(LinkContractTest, AnswersHitTestsWithTrueOrFalse) {
    const std::unique_ptr<LinkSegmentList> list = RightToLeft();
    Bind(*control_, *list);
    Call(*control_, "MakeNormalArrow");
    // x and y as VT_I4, y in element 0.
    EXPECT_EQ(Call(*control_, "HitInsideControl", {Variant::I4(200), Variant::I4(250)}).Text(),
              "TRUE");
    // Element 0 is y. The first call asks about x 250, y 200, which lies on the vertical segment
    // 250,130 to 250,280, so TRUE. This one asks about x 200, y 250, which is more than 3 from
    // every segment's box, so FALSE.
    EXPECT_EQ(Call(*control_, "HitInsideControl", {Variant::I4(250), Variant::I4(200)}).Text(),
              "FALSE");
}

// Saving a document and opening it again, with the calls the model rebuild makes.
TEST_F(LinkContractTest, OpensWhatItSavedThroughADocumentFile) {
    const std::unique_ptr<LinkSegmentList> designed = RightToLeft();
    Bind(*control_, *designed);
    Call(*control_, "SetTransitionValueFromApp", {Variant::String("7")});

    registry::testing::TempDir dir;
    const std::string path = (std::filesystem::path(dir.path()) / "links.sdg").string();
    ole::MemoryStorage root;
    // Saving with true clears the modified flag, as the next line checks.
    ASSERT_EQ(ole::SaveControl(*control_, root.CreateStorage("Embedding 1"), true), ole::HrOk);
    EXPECT_FALSE(control_->IsModified());
    ole::WriteCompoundFile(path, root);

    // Reads the compound file back from disk, so the control is opened from a written document
    // rather than from the in-memory storage.
    const std::unique_ptr<ole::MemoryStorage> read = ole::ReadCompoundFile(path);
    ole::HResult hr = ole::HrFail;
    const std::unique_ptr<ole::Control> opened =
        ole::LoadControl(*read->OpenStorage("Embedding 1"), &hr);
    ASSERT_TRUE(opened) << ole::HResultText(hr);

    Variant version;
    version.SetTypeTag(ole::VtVariant);
    Call(*opened, "GetVerInfo", {Variant::RefTo(&version)});
    EXPECT_EQ(version.type(), ole::VtVariant) << "the float travels in the value alone";
    // The version that the save wrote, since SaveLinkState always writes LinkStateVersion31.
    EXPECT_EQ(version.r4(), 3.1F);

    Variant listRef;
    listRef.SetTypeTag(ole::VtByRefVariant);
    // ReturnList puts the address of the control's own loaded list into listRef.
    Call(*opened, "ReturnList", {Variant::RefTo(&listRef)});
    const auto* own = static_cast<const LinkSegmentList*>(listRef.address());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(SegmentLines(*own), SegmentLines(*designed)) << "the saved path, in the same layout";
    // The sides come back as 16-bit integers.
    EXPECT_EQ(Call(*opened, "ReturnStartPoint").type(), ole::VtI2);
    EXPECT_EQ(Call(*opened, "ReturnStartPoint").i2(), kSideRight);
    EXPECT_EQ(Call(*opened, "ReturnEndPoint").i2(), kSideLeft);

    // The designer copies the segments into the link's own list, then rebinds.
    LinkSegmentList linkList;
    for (const auto& s : own->Segments()) {
        linkList.AddSegment(s->x1, s->y1, s->x2, s->y2, s->orientation, s->endFlag);
    }
    linkList.startSide = kSideRight;
    linkList.endSide = kSideLeft;
    // RefreshListElements takes the address of the segment container, not the address of the list.
    CallWithPointer(*opened, "RefreshListElements", &linkList.Segments());
    Call(*opened, "DeleteList");
    CallWithPointer(*opened, "UpdateConnectorList", &linkList);
    // The middle segment 250,130 to 250,280 has its middle at 250,205, which gives the text
    // rectangle 254,187,294,203.
    std::vector<std::string> expected = SegmentLines(*designed);
    expected.push_back("text 254,187,294,203 #0.0.0 7");  // beside the middle segment
    EXPECT_EQ(Drawn(*opened), expected);
    EXPECT_EQ(Call(*opened, "TransitionValue").Text(), "7");
    EXPECT_FALSE(opened->IsModified()) << "an opened link has nothing unsaved";
}

TEST_F(LinkContractTest, ASavedStateThatClaimsTooMuchDoesNotOpen) {
    ole::MemoryStorage storage;
    storage.SetClassId(*ole::Guid::Parse(kLinkClass));
    // Version 3.1, value "1", sides 1 and 1, then a count of four billion segments.
    storage.WriteStream("Contents", {0x66, 0x66, 0x46, 0x40, 1, '1', 1, 0, 0, 0, 1, 0, 0, 0, 0x00,
                                     0x28, 0x6B, 0xEE});
    // Starts as success, so the failure checked below must come from LoadControl.
    ole::HResult hr = ole::HrOk;
    // The count exceeds what the stream holds, so the load refuses the state and returns no
    // control.
    EXPECT_EQ(ole::LoadControl(storage, &hr), nullptr);
    EXPECT_TRUE(ole::Failed(hr)) << ole::HResultText(hr);
}

}  // namespace
}  // namespace vpx::hosting
