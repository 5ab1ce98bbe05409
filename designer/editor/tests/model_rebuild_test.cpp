/*
 * Checks that rebuilding the diagram model of a freshly opened document numbers its boxes, wires
 * each link to the boxes under its ends, and gives each link a path and side codes according to
 * the version its control reports. The ModelRebuild fixture places items on the document directly:
 * boxes get only a rectangle, and links get a stored "version" field plus, for some, stored
 * segments, centres and side codes. Rebuild then runs RebuildDiagramModel. Each test reads back
 * the diagram nodes, the link's box pointers, segment list and sides, and the calls its control
 * recorded, filtered by LinkCalls.
 */
#include <gtest/gtest.h>

#include <array>

#include "editor_fixture.h"

namespace vpx::editor::testing {
namespace {

// A document as an open leaves it: items with rectangles and stored fields, no model yet.
class ModelRebuild : public EditorTest {
  protected:
    // The box gets only a rectangle, so its label, state id and node all come from the rebuild.
    CStatewrightCntrItem* Box(bool query, const ole::Rect& r) {
        CStatewrightCntrItem* item =
            query ? doc->CreateQueryBoxItem() : doc->CreateMessageBoxItem();
        item->m_rect = r;
        return item;
    }
    // The stored "version" decides how the rebuild treats the link: "2" links are located by their
    // rectangle's corners and routed, while "3" and "3.1" links are located by their centres and
    // read their stored segments.
    CStatewrightCntrItem* Link(const char* version, const ole::Rect& r) {
        CStatewrightCntrItem* item = doc->CreateLinkItem();
        item->m_rect = r;
        Set(*item, "version", version);
        return item;
    }
    // Clearing the node list makes the rebuild start from nothing, and setting the modified flag
    // lets the tests see that the rebuild leaves it cleared.
    void Rebuild() {
        ClearDiagramNodeList();
        doc->SetModifiedFlag(true);
        editor->RebuildDiagramModel();
    }
    // Every occurrence of each noise string is erased, and the search restarts from the front
    // after each erase; for example "TestSet,GetVerInfo,TestSet,SetParent,TransitionValue" becomes
    // "GetVerInfo,SetParent".
    std::string LinkCalls(CStatewrightCntrItem& link) {
        std::string calls = Ask(link, "Calls");
        // Leave out the set-up and the text refresh that every item gets.
        for (const std::string noise : {"TestSet,", ",TransitionValue"}) {
            for (auto at = calls.find(noise); at != std::string::npos; at = calls.find(noise)) {
                calls.erase(at, noise.size());
            }
        }
        return calls;
    }
};

// State ids follow item order from 1, except that the box marked initial gets 0: a is item 1, b is
// the initial box, and c is item 3.
TEST_F(ModelRebuild, BoxesAreNumberedInItemOrderAndTheInitialStateGetsZero) {
    CStatewrightCntrItem* a = Box(false, {100, 100, 200, 160});
    CStatewrightCntrItem* b = Box(true, {300, 100, 400, 160});
    CStatewrightCntrItem* c = Box(false, {500, 100, 600, 160});
    Press(*b, "SetInitialState", "TRUE");
    Press(*c, "SetComment", "Says goodbye");
    Rebuild();
    ASSERT_EQ(DiagramNodeList().size(), 3u);
    EXPECT_EQ(FindDiagramNode(a)->stateId, 1);
    EXPECT_EQ(FindDiagramNode(b)->stateId, 0);
    EXPECT_EQ(FindDiagramNode(c)->stateId, 3);
    // c is the third item but only the second message box, so its label carries 2.
    EXPECT_EQ(FindDiagramNode(c)->label, "Message_Box_2");
    EXPECT_EQ(c->m_strLabel, "Message_Box_2");
    EXPECT_EQ(window.tips.back(), "Says goodbye") << "the comment is the box's tooltip";
    EXPECT_FALSE(doc->IsModified());
}

// The test checks only that 0 goes unused, not which numbers the boxes get.
TEST_F(ModelRebuild, WithoutAnInitialStateNoNodeHasIdZero) {
    Box(false, {100, 100, 200, 160});
    Box(true, {300, 100, 400, 160});
    Rebuild();
    for (const auto& node : DiagramNodeList()) {
        EXPECT_NE(node->stateId, 0);
    }
}

TEST_F(ModelRebuild, AVersion2LinkIsFoundByItsCornersAndGetsTheDefaultRoute) {
    CStatewrightCntrItem* a = Box(false, {100, 100, 200, 160});
    CStatewrightCntrItem* b = Box(false, {300, 250, 400, 310});
    // The link's top-left corner (150, 130) lies in a and its bottom-right corner (350, 280) lies
    // in b; that is how the rebuild finds its ends.
    CStatewrightCntrItem* link = Link("2", {150, 130, 350, 280});
    Rebuild();
    EXPECT_EQ(link->m_pStartBox, a);
    EXPECT_EQ(link->m_pEndBox, b);
    // The routed rectangle starts on a's bottom edge (y 160) and reaches 20 below b's bottom (310
    // + 20 = 330), so the path enters b from below; both side codes are 1, the value kSideBottom
    // has in these tests.
    EXPECT_EQ(link->m_rect, (ole::Rect{150, 160, 350, 330}));
    ASSERT_EQ(link->m_pSegmentList->Size(), 3u);
    EXPECT_EQ(link->m_nStartSide, 1);
    EXPECT_EQ(link->m_nEndSide, 1);
    // Routing shows up as AssignHeadBox and the connector-list updates; a link with a stored path
    // records none of these.
    EXPECT_EQ(LinkCalls(*link),
              "GetVerInfo,SetParent,AssignHeadBox,SetThis,UpdateConnectorList,UpdateConnectorList");
    const DiagramNode* node = FindDiagramNode(link);
    ASSERT_NE(node, nullptr);
    // The link node is numbered after the two boxes, in item order.
    EXPECT_EQ(node->stateId, 3);
    EXPECT_EQ(FindDiagramNode(a)->leavingLinks, (std::vector<CStatewrightCntrItem*>{link}));
    EXPECT_EQ(FindDiagramNode(a)->successorBoxes, (std::vector<CStatewrightCntrItem*>{b}));
    EXPECT_EQ(a->m_successorBoxes, (std::vector<CStatewrightCntrItem*>{b}));
    EXPECT_EQ(b->m_enteringLinks, (std::vector<CStatewrightCntrItem*>{link}));
    EXPECT_FALSE(doc->IsModified()) << "the rebuild ends with the document unmodified";
}

TEST_F(ModelRebuild, AVersion2LinkGoesAroundABoxThatRouteDWouldRunThrough) {
    Box(false, {100, 100, 200, 160});
    Box(false, {110, 300, 210, 360});
    CStatewrightCntrItem* link = Link("2", {150, 130, 160, 330});
    Rebuild();
    ASSERT_EQ(link->m_pSegmentList->Size(), 5u);
    const auto& path = link->m_pSegmentList->Segments();
    EXPECT_EQ(path[0]->First(), (LinkPoint{150, 160}));
    // The end box lies straight under the start box, so the path detours 20 left of it (110 − 20 =
    // 90) and 20 below it (360 + 20 = 380) before rising to its bottom at (160, 360).
    EXPECT_EQ(path[2]->First(), (LinkPoint{90, 380})) << "round the end box's left side";
    EXPECT_EQ(path[4]->Second(), (LinkPoint{160, 360}));
    EXPECT_EQ(link->m_rect, (ole::Rect{90, 160, 160, 380}));
    EXPECT_EQ(link->m_nStartSide, 1);
    EXPECT_EQ(link->m_nEndSide, 1);
}

TEST_F(ModelRebuild, AVersion31LinkTakesItsPathAndSidesFromTheControl) {
    CStatewrightCntrItem* a = Box(false, {100, 100, 200, 160});
    CStatewrightCntrItem* b = Box(false, {300, 250, 400, 310});
    // With a zero rectangle, the ends are found from the centres set next, not from corners.
    CStatewrightCntrItem* link = Link("3.1", {0, 0, 0, 0});
    link->m_ptStartCentre = {150, 130};
    link->m_ptEndCentre = {350, 280};
    // The first segment starts on a's right edge (x 200) and the last one ends on b's left edge (x
    // 300).
    Set(*link, "segment", "200 130 250 130 1");
    Set(*link, "segment", "250 130 250 280 0");
    Set(*link, "segment", "250 280 300 280 1");
    // A stored side within 1 to 4 is taken as it stands, even when it contradicts the path.
    Set(*link, "startSide", "3");  // disagrees with the path on purpose
    Set(*link, "endSide", "1");
    Rebuild();
    EXPECT_EQ(link->m_pStartBox, a);
    EXPECT_EQ(link->m_pEndBox, b);
    ASSERT_EQ(link->m_pSegmentList->Size(), 3u);
    EXPECT_EQ(link->m_pSegmentList->Segments()[1]->First(), (LinkPoint{250, 130}));
    EXPECT_EQ(link->m_nStartSide, 3);
    EXPECT_EQ(link->m_nEndSide, 1);
    EXPECT_EQ(link->m_pSegmentList->startSide, 3);
    // There are no routing calls: the path is read from the control's list, and that list is then
    // refreshed and deleted.
    EXPECT_EQ(LinkCalls(*link),
              "GetVerInfo,ReturnList,ReturnStartPoint,ReturnEndPoint,RefreshListElements,"
              "DeleteList,UpdateConnectorList");
}

// Side codes outside 1 to 4 are replaced by the sides the path actually leaves and enters; with no
// path, the link gets bottom on both ends.
TEST_F(ModelRebuild, AVersion31SideOutsideOneToFourIsReadFromThePathInstead) {
    struct Case {
        const char* startSide;
        const char* endSide;
        bool withPath;
        int32_t start;
        int32_t end;
    };
    // The path leaves the start box's right side and enters the end box's left side.
    const Case cases[] = {
        {"0", "12", true, kSideRight, kSideLeft},   // would route as code 12 from no side
        {"5", "1", true, kSideRight, kSideBottom},  // a valid code stays, even against the path
        {"-1", "4", true, kSideRight, kSideLeft},
        {"0", "12", false, kSideBottom, kSideBottom},  // no path to read: the sides of a new link
    };
    // Each case in a pair of boxes of its own, one below the other.
    std::vector<CStatewrightCntrItem*> links;
    // Each case is shifted 1000 down, so every link's centres fall only in its own pair of boxes.
    int32_t dy = 0;
    for (const Case& c : cases) {
        Box(false, {100, 100 + dy, 200, 160 + dy});
        Box(false, {300, 250 + dy, 400, 310 + dy});
        CStatewrightCntrItem* link = Link("3.1", {0, 0, 0, 0});
        link->m_ptStartCentre = {150, 130 + dy};
        link->m_ptEndCentre = {350, 280 + dy};
        if (c.withPath) {
            auto y = [dy](int32_t v) { return std::to_string(v + dy); };
            Set(*link, "segment", "200 " + y(130) + " 250 " + y(130) + " 1");
            Set(*link, "segment", "250 " + y(130) + " 250 " + y(280) + " 0");
            Set(*link, "segment", "250 " + y(280) + " 300 " + y(280) + " 1");
        }
        Set(*link, "startSide", c.startSide);
        Set(*link, "endSide", c.endSide);
        links.push_back(link);
        dy += 1000;
    }
    Rebuild();
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Case& c = cases[k];
        const CStatewrightCntrItem& link = *links[k];
        const std::string label = std::string(c.startSide) + ", " + c.endSide;
        EXPECT_EQ(link.m_nStartSide, c.start) << label;
        EXPECT_EQ(link.m_nEndSide, c.end) << label;
        // The segment list must carry the same corrected sides as the item.
        EXPECT_EQ(link.m_pSegmentList->startSide, c.start) << label;
        EXPECT_EQ(link.m_pSegmentList->endSide, c.end) << label;
    }
}

// A "3" link has no stored sides, so both come from the path: it leaves a's right edge and enters
// b's left edge.
TEST_F(ModelRebuild, AVersion30LinkReadsItsSidesFromThePath) {
    Box(false, {100, 100, 200, 160});
    Box(false, {300, 250, 400, 310});
    CStatewrightCntrItem* link = Link("3", {0, 0, 0, 0});
    link->m_ptStartCentre = {150, 130};
    link->m_ptEndCentre = {350, 280};
    Set(*link, "segment", "200 130 250 130 1");
    Set(*link, "segment", "250 130 250 280 0");
    Set(*link, "segment", "250 280 300 280 1");
    Rebuild();
    EXPECT_EQ(link->m_nStartSide, kSideRight);
    EXPECT_EQ(link->m_nEndSide, kSideLeft);
}

TEST_F(ModelRebuild, AVersion2SelfLoopIsWiredToTheBoxUnderItsCornerWithoutRouting) {
    CStatewrightCntrItem* a = Box(false, {100, 100, 200, 160});
    // Only the lower-right corner (175, 100) meets a, on its top edge; the upper-left corner lies
    // above every box.
    CStatewrightCntrItem* loop = Link("2", {125, 50, 175, 100});
    loop->m_bSelfLoop = 1;
    Rebuild();
    EXPECT_EQ(loop->m_pStartBox, a);
    EXPECT_EQ(loop->m_pEndBox, a);
    EXPECT_TRUE(loop->m_pSegmentList->Empty());
    // A version 2 self loop is neither routed nor refreshed, so GetVerInfo is its only call.
    EXPECT_EQ(LinkCalls(*loop), "GetVerInfo");
    EXPECT_EQ(a->m_successorBoxes, (std::vector<CStatewrightCntrItem*>{a}));
}

TEST_F(ModelRebuild, AVersion31SelfLoopHasSideCodesZero) {
    // As a self loop is saved, and as it was saved once it had been given the sides of a link.
    const std::array<const char*, 2> stored{"0", "1"};
    std::vector<CStatewrightCntrItem*> loops;
    int32_t dx = 0;
    for (const char* side : stored) {
        Box(false, {100 + dx, 100, 200 + dx, 160});
        CStatewrightCntrItem* loop = Link("3.1", {125 + dx, 50, 175 + dx, 100});
        loop->m_bSelfLoop = 1;
        Set(*loop, "startSide", side);
        Set(*loop, "endSide", side);
        loops.push_back(loop);
        dx += 1000;
    }
    Rebuild();
    for (std::size_t k = 0; k < loops.size(); ++k) {
        const CStatewrightCntrItem& loop = *loops[k];
        const std::string label = std::string("stored ") + stored[k];
        EXPECT_NE(loop.m_pStartBox, nullptr) << label;
        EXPECT_TRUE(loop.m_pSegmentList->Empty()) << label;
        EXPECT_EQ(loop.m_nStartSide, 0) << label;
        EXPECT_EQ(loop.m_nEndSide, 0) << label;
        // The list's sides are checked too, because the control saves them.
        EXPECT_EQ(loop.m_pSegmentList->startSide, 0) << label << ": the list the control saves";
        EXPECT_EQ(loop.m_pSegmentList->endSide, 0) << label;
    }
}

TEST_F(ModelRebuild, ALinkWhoseEndsLieInNoBoxJoinsNothing) {
    Box(false, {100, 100, 200, 160});
    CStatewrightCntrItem* link = Link("3.1", {0, 0, 0, 0});
    link->m_ptStartCentre = {150, 130};
    // The end centre lies in no box, so the link stays unjoined even though its start centre is
    // inside the box.
    link->m_ptEndCentre = {900, 900};
    Rebuild();
    EXPECT_EQ(link->m_pStartBox, nullptr);
    EXPECT_EQ(FindDiagramNode(link), nullptr);
    EXPECT_EQ(DiagramNodeList().size(), 1u);
}

}  // namespace
}  // namespace vpx::editor::testing
