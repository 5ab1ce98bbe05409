// The view's link handling with the real link control module: hit tests, the transition value,
// and a document saved and opened again with its link rebuilt from what the control stored.
#include <gtest/gtest.h>

#include <array>

#include "editor_fixture.h"
#include "vpx/ole/control_factory.h"
#include "vpx/ole/archive.h"
#include "vpx/ole/storage.h"
#include "vpx/document/app_state.h"

namespace vpx::editor::testing {
namespace {

// Each test runs with the real link control module registered; a failed registration ends the test
// before it starts.
class RealLink : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_EQ(ole::RegisterServer(LINK_MODULE), ole::HrOk);
    }
    // Closes the document and opens what root holds in a new document and view, with the model
    // rebuilt.
    void Reopen(const ole::MemoryStorage& root) {
        // The view is detached before the old document is destroyed, and the node list must then
        // be empty, so no node is left pointing at a destroyed item.
        doc->OnCloseDocument();
        doc->RemoveView(view.get());
        doc.reset();
        ASSERT_TRUE(DiagramNodeList().empty());
        doc = std::make_unique<document::CStatewrightDoc>();
        // The new editor and view are built on the new document but keep the fixture's window.
        editor = std::make_unique<DiagramEditor>(*doc, window);
        view = std::make_unique<TestView>(*editor);
        doc->AddView(view.get());
        doc->Load(root);
        // The rebuild runs after the load so that it reads the items the load created.
        editor->RebuildDiagramModel();
    }
};

TEST_F(RealLink, ALinkIsHitOnItsPathAndSurvivesSaveAndOpen) {
    CStatewrightCntrItem* a = MessageBox({100, 100, 200, 160});
    CStatewrightCntrItem* b = MessageBox({300, 250, 400, 310});
    Press(*a, "SetInitialState", "TRUE");
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_pSegmentList->Size(), 3u);
    // The current item is cleared so the next check shows that a hit sets it.
    editor->m_pCurrentItem = nullptr;
    // The drawn path's horizontal segment runs at y 330, 20 below b, so (250, 330) lies on it.
    EXPECT_EQ(editor->HitTestItems({250, 330}), link) << "on the horizontal segment";
    EXPECT_EQ(editor->m_pCurrentItem, link);
    EXPECT_EQ(editor->HitTestItems({250, 200}), nullptr) << "beside every segment";

    std::array<ole::Variant, 1> value{ole::Variant::String("5")};
    // The value goes through the control; RefreshNodeTexts then copies it into the node's text.
    ASSERT_TRUE(editor->Call(*link, "SetTransitionValueFromApp", value));
    editor->RefreshNodeTexts(*link);
    EXPECT_EQ(FindDiagramNode(link)->text, "5");

    document::CurrentAppName = "Bank";
    ole::MemoryStorage root;
    doc->Store(root);
    // The path is copied now because the reopen destroys this link.
    std::vector<std::pair<LinkPoint, LinkPoint>> path;
    for (const auto& s : link->m_pSegmentList->Segments()) {
        path.emplace_back(s->First(), s->Second());
    }

    // The document is opened again: a new document, a new view, the model rebuilt.
    Reopen(root);

    // Items come back in stored order: the two boxes, then the link.
    ASSERT_EQ(doc->Items().size(), 3u);
    CStatewrightCntrItem* start = doc->Items()[0].get();
    CStatewrightCntrItem* end = doc->Items()[1].get();
    CStatewrightCntrItem* reread = doc->Items()[2].get();
    EXPECT_EQ(reread->m_pStartBox, start);
    EXPECT_EQ(reread->m_pEndBox, end);
    std::vector<std::pair<LinkPoint, LinkPoint>> rereadPath;
    for (const auto& s : reread->m_pSegmentList->Segments()) {
        rereadPath.emplace_back(s->First(), s->Second());
    }
    EXPECT_EQ(rereadPath, path) << "the path comes back from the control's stored list";
    EXPECT_EQ(reread->m_nStartSide, 1);
    EXPECT_EQ(reread->m_nEndSide, 1);
    ASSERT_NE(FindDiagramNode(reread), nullptr);
    EXPECT_EQ(FindDiagramNode(reread)->text, "5");
    EXPECT_EQ(FindDiagramNode(start)->stateId, 0) << "the initial state is found again";
    EXPECT_EQ(FindDiagramNode(end)->stateId, 2);
    // Numbering after the reopen follows the same rule as before: the initial box gets 0, and
    // every other item gets its place in item order.
    EXPECT_EQ(FindDiagramNode(reread)->stateId, 3);
    EXPECT_EQ(start->m_successorBoxes, (std::vector<CStatewrightCntrItem*>{end}));
    EXPECT_EQ(editor->HitTestItems({250, 330}), reread) << "the rebound control hit-tests";
    (void)a;
    (void)b;
}

TEST_F(RealLink, ALinkOfAVersion2DocumentEndsWithItsArrowOnTheEndBox) {
    MessageBox({100, 100, 200, 160});
    MessageBox({300, 250, 400, 310});
    CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
    ASSERT_NE(link, nullptr);
    document::CurrentAppName = "Bank";
    // The document claims version 2, and the link's rectangle is set the way a version 2 link
    // would have it.
    doc->m_fVersionWritten = 2.0F;
    link->m_rect = {150, 130, 350, 280};  // a version 2 link spans its boxes' centres
    ole::MemoryStorage root;
    doc->Store(root);
    // The link as a version 2 control stored it: its value, no path.
    ole::ArchiveWriter v2;
    v2.Float(2.0F);
    v2.String("5");
    // The link's control data lies in the storage named after its item number; its "Contents"
    // stream is replaced by a version 2 archive holding a version number and the value, with no
    // path.
    ole::Storage* embedding = root.OpenStorage("Embedding " + std::to_string(link->ItemNumber()));
    ASSERT_NE(embedding, nullptr);
    embedding->WriteStream("Contents", v2.Take());

    Reopen(root);

    ASSERT_EQ(doc->Items().size(), 3u);
    CStatewrightCntrItem* reread = doc->Items()[2].get();
    ASSERT_EQ(reread->m_pEndBox, doc->Items()[1].get());
    const auto& path = reread->m_pSegmentList->Segments();
    ASSERT_FALSE(path.empty());
    const LinkPoint head = path.back()->Second();
    // A rebuilt version 2 link gets the default route, whose last segment ends on b's bottom edge
    // at b's centre x.
    EXPECT_EQ(head, (LinkPoint{350, 310})) << "the head lies on the end box's bottom";
}

TEST_F(RealLink, ASelfLoopKeepsSideCodesZeroThroughSaveAndOpen) {
    MessageBox({100, 100, 200, 160});
    // The last argument, true, draws a self loop on the box.
    ASSERT_NE(DrawLink({150, 130}, {150, 130}, true), nullptr);
    document::CurrentAppName = "Bank";
    // The second pass stores a document that was itself opened, so the zero sides must survive a
    // second save and open.
    for (int opening = 1; opening <= 2; ++opening) {
        ole::MemoryStorage root;
        doc->Store(root);
        Reopen(root);
        ASSERT_EQ(doc->Items().size(), 2u);
        const CStatewrightCntrItem& loop = *doc->Items()[1];
        ASSERT_NE(loop.m_bSelfLoop, 0) << "opening " << opening;
        EXPECT_EQ(loop.m_nStartSide, 0) << "opening " << opening;
        EXPECT_EQ(loop.m_nEndSide, 0) << "opening " << opening;
        EXPECT_EQ(loop.m_pSegmentList->startSide, 0) << "opening " << opening;
        EXPECT_EQ(loop.m_pSegmentList->endSide, 0) << "opening " << opening;
        EXPECT_TRUE(loop.m_pSegmentList->Empty()) << "opening " << opening;
    }
}

}  // namespace
}  // namespace vpx::editor::testing
