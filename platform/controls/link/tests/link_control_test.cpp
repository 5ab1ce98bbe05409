// The link control's own behaviour: drawing the designer's connector read in place, hit tests,
// lists it cannot read, its own list's lifetime, the transition value input and its changes.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "vpx/controls/link.h"
#include "vpx/ole/recording_draw_context.h"

namespace vpx::controls {
namespace {

using ole::Variant;

// Hands back queued answers in order, one per Ask, and records the value each prompt was shown
// with; a test must queue an answer for every prompt it expects.
class ScriptedInput : public TransitionValueInput {
  public:
    std::optional<std::string> Ask(wxWindow*, const std::string& current) override {
        shown.push_back(current);
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> shown;
};

// Counts OnControlChanged calls so that tests can see when the control reports a change to its
// site.
class CountingSite : public ole::ControlSite {
  public:
    void OnControlChanged() override { ++changed; }
    void OnControlDeactivated() override {}
    int changed = 0;
};

// The link of a box (100, 100, 200, 160) to a box (300, 250, 400, 310) as the designer routes
// it: down, across, up into the end box.
void RouteDown(LinkSegmentList& list) {
    // Cleared first so the same list can be rerouted. The middle segment, index 1 of 3, runs
    // 150,330 to 350,330, so the value lands at 254,312,294,328.
    list.Clear();
    list.startSide = kSideBottom;
    list.endSide = kSideBottom;
    list.AddSegment(150, 160, 150, 330, kVertical, 1);
    list.AddSegment(150, 330, 350, 330, kHorizontal, 0);
    list.AddSegment(350, 330, 350, 310, kVertical, 1);
}

class LinkControlTest : public ::testing::Test {
  protected:
    LinkControlTest() {
        auto input = std::make_unique<ScriptedInput>();
        // A raw pointer kept before ownership moves into the control; it stays valid while
        // control_ lives.
        input_ = input.get();
        control_ = std::make_unique<LinkControl>(std::move(input));
        // Attached so that the site counts the control's change notices.
        control_->SetSite(&site_);
    }

    // Calls a member the way a host does: by id, arguments last-first.
    ole::HResult Call(const char* name, std::vector<Variant> args = {}, Variant* result = nullptr) {
        ole::MemberId id = ole::DispIdUnknown;
        EXPECT_EQ(control_->GetDispatch()->GetIdOfName(name, &id), ole::HrOk) << name;
        Variant ignored;
        const ole::DispParams params{args.data(), static_cast<unsigned>(args.size())};
        return control_->GetDispatch()->Invoke(id, ole::InvokeMethod, params,
                                               result ? result : &ignored, nullptr, nullptr);
    }
    // Hands the control an object's address as the designer does.
    ole::HResult CallWithPointer(const char* name, const void* address) {
        Variant inner = Variant::Address(const_cast<void*>(address));
        return Call(name, {Variant::RefTo(&inner)});
    }
    // The default bounds match RouteDown's extent.
    std::vector<std::string> Drawn(const ole::Rect& bounds = {150, 160, 350, 330}) {
        ole::RecordingDrawContext dc;
        control_->Draw(dc, bounds);
        return dc.calls;
    }
    std::string Hit(std::int32_t x, std::int32_t y) {
        Variant result;
        // Passes y before x, so element 1 holds x.
        EXPECT_EQ(Call("HitInsideControl", {Variant::I4(y), Variant::I4(x)}, &result), ole::HrOk);
        return result.Text();
    }

    ScriptedInput* input_ = nullptr;
    // Declared before control_, so the site outlives the control that points at it.
    CountingSite site_;
    std::unique_ptr<LinkControl> control_;
};

TEST_F(LinkControlTest, DrawsTheDesignersListAsItIsAtEachDrawing) {
    LinkSegmentList path;
    RouteDown(path);
    ASSERT_EQ(CallWithPointer("UpdateConnectorList", &path), ole::HrOk);
    ASSERT_EQ(Call("SetTransitionValueFromApp", {Variant::String("7")}), ole::HrOk);
    const std::vector<std::string> first{"move 150,160",
                                         "line 150,330",
                                         "move 150,330",
                                         "line 350,330",
                                         "move 350,330",
                                         "line 350,310",
                                         "text 254,312,294,328 #0.0.0 7"};
    EXPECT_EQ(Drawn(), first);

    // The designer moves its segments in place (a scroll, a drag) without telling the control.
    for (auto& s : path.Segments()) {
        // Every point moves up 5 and the value follows, so 254,312 becomes 254,307.
        s->SetPoints({s->x1, s->y1 - 5}, {s->x2, s->y2 - 5});
    }
    const std::vector<std::string> scrolled{"move 150,155",
                                            "line 150,325",
                                            "move 150,325",
                                            "line 350,325",
                                            "move 350,325",
                                            "line 350,305",
                                            "text 254,307,294,323 #0.0.0 7"};
    EXPECT_EQ(Drawn(), scrolled);
}

TEST_F(LinkControlTest, AConnectorAtTheEdgeOfTheCoordinateRangeDrawsItsValueInsideIt) {
    constexpr std::int32_t kMax = 2147483647;
    constexpr std::int32_t kMin = -kMax - 1;
    struct Case {
        std::int32_t x, y;
        const char* text;
    };
    // The first case clamps every edge; the second gives kMin+4, kMax-18, kMin+44 and kMax-2.
    for (const Case c : {Case{kMax, kMin, "text 2147483647,-2147483648,2147483647,-2147483648"},
                         Case{kMin, kMax, "text -2147483644,2147483629,-2147483604,2147483645"}}) {
        LinkSegmentList path;
        // A zero-length segment at the point, which is therefore also the middle segment.
        path.AddSegment(c.x, c.y, c.x, c.y, kVertical, 1);
        ASSERT_EQ(CallWithPointer("UpdateConnectorList", &path), ole::HrOk);
        ASSERT_EQ(Call("SetTransitionValueFromApp", {Variant::String("7")}), ole::HrOk);
        const std::vector<std::string> drawn = Drawn();
        ASSERT_FALSE(drawn.empty());
        // Only the last call, the value's text, is compared.
        EXPECT_EQ(drawn.back(), std::string(c.text) + " #0.0.0 7") << c.x << "," << c.y;
    }
}

TEST_F(LinkControlTest, DrawsHopsWhereOtherLinksCrossWithTheHostsPen) {
    LinkSegmentList path;
    path.AddSegment(100, 50, 100, 150, kVertical, 1);
    // One crossing at 100,90, with the flag set to match.
    path.Segments()[0]->crossings->push_back({100, 90});
    path.Segments()[0]->hasCrossings = 1;
    ASSERT_EQ(CallWithPointer("UpdateConnectorList", &path), ole::HrOk);
    const std::vector<std::string> expected{"move 100,50",         "line 100,150",
                                            "pen #255.255.255 w1", "move 100,86",
                                            "line 100,94",         "pixel 100,90 #0.0.0",
                                            "pen #0.0.0 w1",       "arc 96,86,104,94 100,88 100,92",
                                            "pen #0.0.0 w1"};
    EXPECT_EQ(Drawn(), expected) << "the segment keeps the host's pen; hops restore it";
}

TEST_F(LinkControlTest, ListsThatCannotBeReadDrawNothingAndHitNothing) {
    struct Case {
        const char* what;
        std::function<void(LinkSegmentList&)> damage;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"no segment container", [](LinkSegmentList& l) { l.segments.reset(); }, {}},
        {"a missing segment", [](LinkSegmentList& l) { l.Segments()[1].reset(); }, {}},
        {"a segment without its crossing list",
         [](LinkSegmentList& l) {
             // The segment still claims crossings but has no list, so it draws as a plain line and
             // the path stays hittable.
             l.Segments()[0]->crossings.reset();
             l.Segments()[0]->hasCrossings = 1;
         },
         {"move 150,160", "line 150,330", "move 150,330", "line 350,330", "move 350,330",
          "line 350,310"}},
    };
    for (const Case& c : cases) {
        LinkSegmentList path;
        RouteDown(path);
        c.damage(path);
        ASSERT_EQ(CallWithPointer("UpdateConnectorList", &path), ole::HrOk) << c.what;
        EXPECT_EQ(Drawn(), c.drawn) << c.what;
        // The point 150,200 lies on the first segment, so only the case that still draws gets a
        // hit.
        EXPECT_EQ(Hit(150, 200), c.drawn.empty() ? "FALSE" : "TRUE") << c.what;
        path.segments = std::make_unique<LinkSegmentPtrs>();  // leaves the list whole to free
    }
    // A null address is refused and also detaches the connector that the last case left attached.
    EXPECT_EQ(CallWithPointer("UpdateConnectorList", nullptr), ole::HrInvalidArg);
    EXPECT_EQ(control_->connector(), nullptr) << "no list is left to read";
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Hit(150, 200), "FALSE");
    EXPECT_EQ(CallWithPointer("RefreshListElements", nullptr), ole::HrInvalidArg);
}

TEST_F(LinkControlTest, NeverReadsItsOwnListAfterFreeingIt) {
    Variant inner;
    inner.SetTypeTag(ole::VtByRefVariant);
    // ReturnList hands out the address of the control's own list, which is then attached as the
    // connector.
    ASSERT_EQ(Call("ReturnList", {Variant::RefTo(&inner)}), ole::HrOk);
    ASSERT_NE(inner.address(), nullptr);
    ASSERT_EQ(CallWithPointer("UpdateConnectorList", inner.address()), ole::HrOk);
    // Freeing the own list must also detach it, since it is the connector.
    ASSERT_EQ(Call("DeleteList"), ole::HrOk);
    EXPECT_EQ(control_->ownList(), nullptr);
    EXPECT_EQ(control_->connector(), nullptr) << "the freed list is no longer attached";
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(LinkControlTest, HitsPointsOnTheLinkOrInsideASelfLoop) {
    LinkSegmentList path;
    RouteDown(path);
    ASSERT_EQ(CallWithPointer("UpdateConnectorList", &path), ole::HrOk);
    struct Case {
        std::int32_t x;
        std::int32_t y;
        const char* normal;
        const char* self;
    };
    // The self loop's rectangle (125, 50, 175, 100).
    const Case cases[] = {
        {150, 250, "TRUE", "FALSE"},  {153, 250, "TRUE", "FALSE"},  {154, 250, "FALSE", "FALSE"},
        {250, 327, "TRUE", "FALSE"},  {250, 326, "FALSE", "FALSE"}, {353, 308, "TRUE", "FALSE"},
        {150, 75, "FALSE", "TRUE"},   {125, 50, "FALSE", "TRUE"},   {175, 75, "FALSE", "FALSE"},
        {250, 250, "FALSE", "FALSE"},
    };
    // Self-loop hits are tested against the bounds of the last drawing, so this draw sets the loop
    // rectangle.
    Drawn({125, 50, 175, 100});
    // 153 is within 3 of x 150 and 154 is not; 327 is within 3 of y 330 and 326 is not; 353,308
    // lies in the third segment's box, 347 to 353 by 307 to 333.
    for (const Case& c : cases) {
        EXPECT_EQ(Hit(c.x, c.y), c.normal) << "normal link at " << c.x << "," << c.y;
    }
    ASSERT_EQ(Call("MakeSelfArrow"), ole::HrOk);
    for (const Case& c : cases) {
        // The loop's left and top edges hit (125,50) and its right edge misses (175,75); points on
        // the path no longer hit.
        EXPECT_EQ(Hit(c.x, c.y), c.self) << "self loop at " << c.x << "," << c.y;
    }
    ASSERT_EQ(Call("MakeNormalArrow"), ole::HrOk);
    // Switching back restores the path test.
    EXPECT_EQ(Hit(150, 250), "TRUE");
}

TEST_F(LinkControlTest, ASelfLoopDrawsOnlyItsValueInsideItsLoop) {
    ASSERT_EQ(Call("SetTransitionValueFromApp", {Variant::String("3")}), ole::HrOk);
    ASSERT_EQ(Call("MakeSelfArrow"), ole::HrOk);
    // Bounds 125,50,175,100 offset by 18 and 17 give 143,67; a loop draws no segments.
    const std::vector<std::string> expected{"text 143,67,175,100 #0.0.0 3"};
    EXPECT_EQ(Drawn({125, 50, 175, 100}), expected);
}

TEST_F(LinkControlTest, TheAuthorsInputReplacesTheValueUnlessCancelled) {
    ASSERT_EQ(Call("SetTransitionValueFromApp", {Variant::String("4")}), ole::HrOk);
    ole::MemoryStorage storage;
    // Saving with true leaves the control unmodified, the baseline the steps compare against.
    ASSERT_EQ(control_->Save(storage, true), ole::HrOk);
    ASSERT_FALSE(control_->IsModified());

    // One answer per TakeInputFromUser: a cancel, the unchanged value, then a new one.
    input_->answers = {std::nullopt, std::string("4"), std::string("12")};
    const ole::VerbSite site;
    // The primary verb activates the control in place.
    ASSERT_EQ(control_->DoVerb(ole::VerbPrimary, nullptr, site), ole::HrOk);
    EXPECT_TRUE(control_->IsInPlaceActive());
    struct Step {
        const char* what;
        const char* value;
        bool modified;
        int changes;
    };
    const Step steps[] = {{"cancelled", "4", false, 0},
                          {"the same value", "4", false, 0},
                          {"a new value", "12", true, 1}};
    for (const Step& s : steps) {
        ASSERT_EQ(Call("TakeInputFromUser"), ole::HrOk) << s.what;
        EXPECT_EQ(control_->state().transitionValue, s.value) << s.what;
        EXPECT_EQ(control_->IsModified(), s.modified) << s.what;
        EXPECT_EQ(site_.changed, s.changes) << s.what;
    }
    // Each prompt showed 4, since the value changed only on the last answer.
    EXPECT_EQ(input_->shown, (std::vector<std::string>{"4", "4", "4"}));
    // Hiding ends in-place activation.
    ASSERT_EQ(control_->DoVerb(ole::VerbHide, nullptr, site), ole::HrOk);
    EXPECT_FALSE(control_->IsInPlaceActive());
}

TEST_F(LinkControlTest, ReportsChangesOnlyWhenTheSavedStateWouldDiffer) {
    LinkSegmentList path;
    RouteDown(path);
    ASSERT_EQ(CallWithPointer("UpdateConnectorList", &path), ole::HrOk);
    EXPECT_TRUE(control_->IsModified()) << "a new connector is unsaved";
    ole::MemoryStorage storage;
    ASSERT_EQ(control_->Save(storage, true), ole::HrOk);
    EXPECT_FALSE(control_->IsModified());

    LinkSegmentList copy;
    RouteDown(copy);
    // A second list with equal segments compares equal to the saved state.
    ASSERT_EQ(CallWithPointer("UpdateConnectorList", &copy), ole::HrOk);
    EXPECT_FALSE(control_->IsModified()) << "an equal connector changes nothing";
    // Moving a segment in the attached list, with no call to the control, already counts as a
    // change.
    copy.Segments()[1]->SetPoints({150, 340}, {350, 340});
    EXPECT_TRUE(control_->IsModified()) << "a segment moved in place";

    ole::MemoryStorage copyStorage;
    // A save with false leaves the modified flag set.
    ASSERT_EQ(control_->Save(copyStorage, false), ole::HrOk);
    EXPECT_TRUE(control_->IsModified()) << "a save that keeps the flag keeps the changes";
}

TEST_F(LinkControlTest, AStateThatDoesNotLoadLeavesTheControlAsItWas) {
    ASSERT_EQ(Call("SetTransitionValueFromApp", {Variant::String("8")}), ole::HrOk);
    ole::MemoryStorage missing;
    // A storage with no link stream fails to load.
    EXPECT_EQ(control_->Load(missing), ole::HrFail);
    ole::MemoryStorage damaged;
    ole::Bytes bytes = SaveLinkState(LinkState{});
    // SaveLinkState of an empty state ends with the segment count; dropping its last byte leaves
    // the count incomplete.
    bytes.resize(bytes.size() - 1);
    damaged.WriteStream(LinkStream, bytes);
    EXPECT_EQ(control_->Load(damaged), ole::HrFail);
    // Neither failed load touched the value set before it.
    EXPECT_EQ(control_->state().transitionValue, "8");
}

}  // namespace
}  // namespace vpx::controls
