// A designer document holding a real Query Box: the designer creates it by class id, names it,
// pushes the application's data source, saves the document file and reads it back.
#include <gtest/gtest.h>

#include "scripted_ui.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"

namespace vpx::querybox {
namespace {

// The registry and files go into scoped temporary folders. The module is registered first so the
// document can create a Query Box.
TEST(DesignerDocument, QueryBoxRoundTripsThroughTheDocumentFile) {
    registry::testing::ScopedRegistryFolder folder;
    registry::testing::TempDir files;
    ASSERT_EQ(ole::RegisterServer(INQUIRET_MODULE), ole::HrOk);
    // App state is reset before and after so the app name and box counters do not carry between
    // tests.
    document::ResetAppState();
    document::CurrentAppName = "Shop";
    const std::string path = (files.path() / "shop.sdg").string();
    {
        document::CStatewrightDoc doc;
        document::CStatewrightCntrItem* item = doc.CreateQueryBoxItem();
        ASSERT_NE(item, nullptr);
        item->m_rect = {10, 10, 210, 110};
        document::PushDbInfoToQueryBoxes(doc, "shop_dsn", "clerk", "secret");
        ole::Control& box = *item->GetControl();
        EXPECT_EQ(testing::Get(box, "Label"), "Query_Box_1");
        ASSERT_EQ(testing::Put(box, "QueryForControl", "select NAME from ITEMS where ID = &id"),
                  ole::HrOk);
        ASSERT_EQ(testing::Put(box, "QueryForDB", "select NAME from ITEMS where ID = &"),
                  ole::HrOk);
        ASSERT_EQ(testing::Call(box, "SetStatus", {ole::Variant::Bool(true)}), ole::HrOk);
        doc.WriteFile(path);
    }
    document::CStatewrightDoc doc;
    doc.ReadFile(path);
    ASSERT_EQ(doc.Items().size(), 1U);
    ASSERT_EQ(doc.Items()[0]->Kind(), document::ItemKind::QueryBox);
    ole::Control& box = *doc.Items()[0]->GetControl();
    // The read-back control must carry the Query Box class id, so the file itself recorded which
    // control to recreate.
    EXPECT_EQ(box.ClassId(), *ole::Guid::Parse("{7F13710B-2CC7-11D6-920A-0050FC330321}"));
    EXPECT_EQ(testing::Get(box, "Label"), "Query_Box_1");
    EXPECT_EQ(testing::Get(box, "QueryForControl"), "select NAME from ITEMS where ID = &id");
    EXPECT_EQ(testing::Get(box, "QueryForDB"), "select NAME from ITEMS where ID = &");
    ole::Variant status;
    testing::Call(box, "GetStatus", {}, &status);
    EXPECT_TRUE(status.boolValue());
    // The reading document counts the one box it loaded, not the boxes of the document written
    // above.
    EXPECT_EQ(doc.m_nQueryBoxCount, 1);
    document::ResetAppState();
}

}  // namespace
}  // namespace vpx::querybox
