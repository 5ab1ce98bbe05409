// The container item's answers to its control and the document's calls into its views.
#include "vpx/document/cntr_item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "control_call.h"
#include "document_fixture.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"

namespace vpx::document {
namespace {

// A design view that records what the document asked of it.
class RecordingView : public DesignView {
  public:
    void ResetScrollOffset() override { calls.push_back("reset scroll"); }
    void RepaintNow() override { calls.push_back("repaint now"); }
    // Records "update <hint>", followed by " item <number>" when an item is passed; hint 1 for
    // item 1 gives "update 1 item 1".
    void OnUpdate(int hint, CStatewrightCntrItem* item) override {
        calls.push_back("update " + std::to_string(hint) +
                        (item ? " item " + std::to_string(item->ItemNumber()) : ""));
    }
    void PostOpenClick() override { calls.push_back("open click"); }
    void RebuildDiagramModel() override { calls.push_back("rebuild"); }
    // Returns the view's own variant by reference, so anything written through it stays in
    // `result`.
    ole::Variant& ResultVariant() override { return result; }

    std::vector<std::string> calls;
    ole::Variant result;
};

class ContainerItem : public testing::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The view is added before any item exists, so the factory's repaint reaches it.
        doc.AddView(&view);
    }
    CStatewrightDoc doc;
    RecordingView view;
};

TEST_F(ContainerItem, FactoriesRepaintTheNewItemAndUseTheViewsResult) {
    CStatewrightCntrItem* box = doc.CreateQueryBoxItem();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetDesignView(doc), &view);
    // Creating the first box sends exactly one update, with hint 1 for item 1.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"update 1 item 1"}));
    EXPECT_EQ(box->m_strLabel, "Query_Box_1");
    EXPECT_EQ(box->Kind(), ItemKind::QueryBox);
    EXPECT_TRUE(box->IsBox());
    EXPECT_FALSE(box->IsLink());
    ASSERT_NE(box->m_pSegmentList, nullptr) << "every item starts with an empty path";
    EXPECT_TRUE(box->m_pSegmentList->Empty());
}

TEST_F(ContainerItem, MovedItemTakesItsRectangleAndMarksTheDocument) {
    CStatewrightCntrItem* box = doc.CreateMessageBoxItem();
    ASSERT_NE(box, nullptr);
    view.calls.clear();
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(box->OnChangeItemPosition({5, 6, 105, 66}));
    EXPECT_EQ(box->OnGetItemPosition(), (ole::Rect{5, 6, 105, 66}));
    EXPECT_TRUE(doc.IsModified());
    // A move sends hint 0 with no item, then OnControlChanged adds one more call.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"update 0"}));
    box->OnControlChanged();
    EXPECT_EQ(view.calls.size(), 2U) << "a change of the control repaints every view";
}

TEST_F(ContainerItem, AChangeTheControlHoldsMarksTheDocumentAndReachesTheViews) {
    CStatewrightCntrItem* box = doc.CreateMessageBoxItem();
    ASSERT_NE(box, nullptr);
    ole::MemoryStorage saved;
    // Saving clears the control's own changed state, so the next OnControlChanged finds nothing to
    // mark.
    ASSERT_EQ(box->GetControl()->Save(saved, true), ole::HrOk);  // as after a save
    doc.SetModifiedFlag(false);
    box->OnControlChanged();
    EXPECT_FALSE(doc.IsModified()) << "a repaint alone is no change";

    std::array<ole::Variant, 1> label{ole::Variant::String("Typed")};
    ole::Variant result;
    // The label call leaves the control holding unsaved work.
    ASSERT_TRUE(CallControlMethod(*box->GetControl(), "UpdateLabel", result, label));
    view.calls.clear();
    box->OnControlChanged();
    EXPECT_TRUE(doc.IsModified()) << "what the control now holds is unsaved work";
    EXPECT_EQ(view.calls, (std::vector<std::string>{"update 1 item 1"}));
}

TEST_F(ContainerItem, SavingEndsTheInPlaceEditFirst) {
    CStatewrightCntrItem* box = doc.CreateMessageBoxItem();
    ASSERT_TRUE(box && box->OnActivate({}));
    CurrentAppName = "Weather";
    SaveWithoutRegistration = 1;
    ASSERT_TRUE(doc.OnSaveDocument(files.File("weather.sdg")));
    EXPECT_FALSE(box->GetControl()->IsInPlaceActive()) << "the save took the editor's text";
}

TEST_F(ContainerItem, OneItemActiveInPlaceAndHiddenWhenItLeaves) {
    CStatewrightCntrItem* first = doc.CreateMessageBoxItem();
    CStatewrightCntrItem* second = doc.CreateMessageBoxItem();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->OnActivate({}));
    EXPECT_TRUE(first->GetControl()->IsInPlaceActive());
    EXPECT_EQ(doc.InPlaceActiveItem(), first);
    // Activating a second item takes the first out of in-place editing.
    ASSERT_TRUE(second->OnActivate({}));
    EXPECT_FALSE(first->GetControl()->IsInPlaceActive()) << "the other item was closed";
    EXPECT_EQ(doc.InPlaceActiveItem(), second);
    // The fake controls are inside-out: leaving the user interface hides them.
    second->OnDeactivateUI();
    EXPECT_FALSE(second->GetControl()->IsInPlaceActive());
    EXPECT_EQ(doc.InPlaceActiveItem(), nullptr);
}

TEST_F(ContainerItem, RemovedItemReleasesItsControl) {
    CStatewrightCntrItem* box = doc.CreateMessageBoxItem();
    ASSERT_TRUE(box && box->OnActivate({}));
    doc.RemoveItem(box);
    EXPECT_TRUE(doc.Items().empty());
    // Removing the active item also clears the document's in-place item.
    EXPECT_EQ(doc.InPlaceActiveItem(), nullptr);
}

// The items' version tells a window that the items it kept are the document's: it changes with
// every item added (made, or read from a file) and removed, never to one that another
// document's items had, and stays while the items do.
TEST_F(ContainerItem, TheItemsVersionChangesWithEveryAddedOrRemovedItemAndNowhereElse) {
    std::set<std::uint64_t> seen{doc.ItemsVersion()};
    // A version counts as changed only if the set has never seen it, so a return to any earlier
    // version, in either document, fails the check.
    const auto changed = [&](CStatewrightDoc& d) { return seen.insert(d.ItemsVersion()).second; };
    CStatewrightCntrItem* box = doc.CreateMessageBoxItem();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(changed(doc)) << "made";
    // Changing an item's rectangle leaves the item list, and so the version, as it was.
    box->m_rect = {10, 10, 110, 70};
    EXPECT_FALSE(changed(doc)) << "an item moved keeps the list as it was";
    CurrentAppName = "Weather";
    ole::MemoryStorage root;
    doc.Store(root);
    EXPECT_FALSE(changed(doc)) << "stored";
    CStatewrightDoc other;
    // Loading adds items, so `other` gets a version that `doc` never had, although both hold one
    // item.
    other.Load(root);
    ASSERT_EQ(other.Items().size(), 1U);
    EXPECT_TRUE(changed(other)) << "read: another document's items";
    doc.RemoveItem(box);
    EXPECT_TRUE(changed(doc)) << "removed";
    // After a removal and an addition the count is back to one, yet the version is new.
    ASSERT_NE(doc.CreateMessageBoxItem(), nullptr);
    EXPECT_TRUE(changed(doc)) << "as many items as before, but others";
}

TEST_F(ContainerItem, StoringMovesTheViewToScrollPositionZeroFirst) {
    CurrentAppName = "Weather";
    ole::MemoryStorage root;
    doc.Store(root);
    // Store calls the view only for these two steps, in this order, and sends no update.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"reset scroll", "repaint now"}));
    doc.RemoveView(&view);
    EXPECT_EQ(GetDesignView(doc), nullptr);
}

TEST(ItemCentre, HalvesTruncateTowardZero) {
    // 101/2 gives 50 and 51/2 gives 25; on the negative side the halves truncate to -50 and -25.
    EXPECT_EQ(CentreOf({0, 0, 101, 51}), (ItemPoint{50, 25}));
    EXPECT_EQ(CentreOf({-101, -51, 0, 0}), (ItemPoint{-50, -25}));
}

TEST(ItemCentre, RectanglesAtTheLimitsOfTheCoordinatesHaveTheirTrueCentre) {
    // Rectangles as a document may hold them: the sum of two edges does not fit 32 bits.
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // Adding max-100 and max would overflow 32 bits; the true centre is max-50. For {min,
    // min+101}, half the sum, 2*min+101, truncates toward zero to min+51, and {min, max} centres
    // on 0.
    EXPECT_EQ(CentreOf({max - 100, max - 60, max, max}), (ItemPoint{max - 50, max - 30}));
    EXPECT_EQ(CentreOf({min, min, min + 101, min + 61}), (ItemPoint{min + 51, min + 31}))
        << "halves truncate toward zero";
    EXPECT_EQ(CentreOf({min, min, max, max}), (ItemPoint{0, 0}));
}

}  // namespace
}  // namespace vpx::document
