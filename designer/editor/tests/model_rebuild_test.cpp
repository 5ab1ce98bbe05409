#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace vpx::editor::testing {
namespace {

// A document as an open leaves it: items with rectangles and stored fields, no model yet.
class ModelRebuild : public EditorTest {
  protected:
    CStatewrightCntrItem* Box(bool query, const ole::Rect& r) {
        CStatewrightCntrItem* item =
            query ? doc->CreateQueryBoxItem() : doc->CreateMessageBoxItem();
        item->m_rect = r;
        return item;
    }
    CStatewrightCntrItem* Link(const char* version, const ole::Rect& r) {
        CStatewrightCntrItem* item = doc->CreateLinkItem();
        item->m_rect = r;
        Set(*item, "version", version);
        return item;
    }
    void Rebuild() {
        ClearDiagramNodeList();
        doc->SetModifiedFlag(true);
        editor->RebuildDiagramModel();
    }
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
    EXPECT_EQ(FindDiagramNode(c)->label, "Message_Box_2");
    EXPECT_EQ(c->m_strLabel, "Message_Box_2");
    EXPECT_EQ(window.tips.back(), "Says goodbye") << "the comment is the box's tooltip";
    EXPECT_FALSE(doc->IsModified());
}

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
    CStatewrightCntrItem* link = Link("2", {150, 130, 350, 280});
    Rebuild();
    EXPECT_EQ(link->m_pStartBox, a);
    EXPECT_EQ(link->m_pEndBox, b);
    EXPECT_EQ(link->m_rect, (ole::Rect{150, 160, 350, 330}));
    ASSERT_EQ(link->m_pSegmentList->Size(), 3u);
    EXPECT_EQ(link->m_nStartSide, 1);
    EXPECT_EQ(link->m_nEndSide, 1);
    EXPECT_EQ(LinkCalls(*link),
              "GetVerInfo,SetParent,AssignHeadBox,SetThis,UpdateConnectorList,UpdateConnectorList");
    const DiagramNode* node = FindDiagramNode(link);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->stateId, 3);
    EXPECT_EQ(FindDiagramNode(a)->leavingLinks, (std::vector<CStatewrightCntrItem*>{link}));
    EXPECT_EQ(FindDiagramNode(a)->successorBoxes, (std::vector<CStatewrightCntrItem*>{b}));
    EXPECT_EQ(a->m_successorBoxes, (std::vector<CStatewrightCntrItem*>{b}));
    EXPECT_EQ(b->m_enteringLinks, (std::vector<CStatewrightCntrItem*>{link}));
    EXPECT_FALSE(doc->IsModified()) << "the rebuild ends with the document unmodified";
}

TEST_F(ModelRebuild, AVersion31LinkTakesItsPathAndSidesFromTheControl) {
    CStatewrightCntrItem* a = Box(false, {100, 100, 200, 160});
    CStatewrightCntrItem* b = Box(false, {300, 250, 400, 310});
    CStatewrightCntrItem* link = Link("3.1", {0, 0, 0, 0});
    link->m_ptStartCentre = {150, 130};
    link->m_ptEndCentre = {350, 280};
    Set(*link, "segment", "200 130 250 130 1");
    Set(*link, "segment", "250 130 250 280 0");
    Set(*link, "segment", "250 280 300 280 1");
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
    EXPECT_EQ(LinkCalls(*link),
              "GetVerInfo,ReturnList,ReturnStartPoint,ReturnEndPoint,RefreshListElements,"
              "DeleteList,UpdateConnectorList");
}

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
    CStatewrightCntrItem* loop = Link("2", {125, 50, 175, 100});
    loop->m_bSelfLoop = 1;
    Rebuild();
    EXPECT_EQ(loop->m_pStartBox, a);
    EXPECT_EQ(loop->m_pEndBox, a);
    EXPECT_TRUE(loop->m_pSegmentList->Empty());
    EXPECT_EQ(LinkCalls(*loop), "GetVerInfo");
    EXPECT_EQ(a->m_successorBoxes, (std::vector<CStatewrightCntrItem*>{a}));
}

TEST_F(ModelRebuild, ALinkWhoseEndsLieInNoBoxJoinsNothing) {
    Box(false, {100, 100, 200, 160});
    CStatewrightCntrItem* link = Link("3.1", {0, 0, 0, 0});
    link->m_ptStartCentre = {150, 130};
    link->m_ptEndCentre = {900, 900};
    Rebuild();
    EXPECT_EQ(link->m_pStartBox, nullptr);
    EXPECT_EQ(FindDiagramNode(link), nullptr);
    EXPECT_EQ(DiagramNodeList().size(), 1u);
}

}  // namespace
}  // namespace vpx::editor::testing
