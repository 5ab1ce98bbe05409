// The view's paint of the diagram's items with the real controls, into a bitmap under the test
// run's X display: the "ArrowType" record it leaves, and that a paint of an unchanged diagram
// writes nothing to the registry store.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "diagram_paint.h"
#include "drawn_diagram.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/shared/config_registry.h"
#include "vpx/ui/testing/wx_session.h"

namespace vpx::app {
namespace {

class DiagramPaint : public registry::testing::RegistryFolderTest {
  protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") != nullptr) {
            wx_ = std::make_unique<ui::testing::WxSession>();
        }
    }
    static void TearDownTestSuite() { wx_.reset(); }
    void SetUp() override {
        if (wx_ == nullptr || !wx_->started()) {
            GTEST_SKIP() << "no X display (scripts/test starts one)";
        }
        ASSERT_EQ(ole::RegisterServer(MESSAGE_BOX_MODULE), ole::HrOk);
        ASSERT_EQ(ole::RegisterServer(LINK_MODULE), ole::HrOk);
    }

    // Paints the diagram into a fresh white bitmap; returns how many pixels are not white.
    static int Paint(testing::DrawnDiagram& diagram) {
        wxBitmap bitmap(1600, 1000);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            PaintDiagramItems(dc, diagram.doc(), diagram.editor());
        }
        const wxImage image = bitmap.ConvertToImage();
        int inked = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                inked += image.GetRed(x, y) < 128 ? 1 : 0;
            }
        }
        return inked;
    }

    std::string ArrowType() const {
        auto value = registry::ReadValue(registry::Hive::LocalMachine, config::DesignerKey,
                                         "ArrowType");
        if (!value.found() || value->type != registry::REG_EXPAND_SZ) {
            return "<none>";
        }
        return std::string(value->data.begin(), value->data.end());
    }

    std::uint32_t StoreWrites() const {
        return registry::testing::ChangeCounter(registry::testing::LocalMachineFile(dir_));
    }

    static std::unique_ptr<ui::testing::WxSession> wx_;
};

std::unique_ptr<ui::testing::WxSession> DiagramPaint::wx_;

struct PaintCase {
    const char* label;
    int boxes;
    int selfLoopEvery;
    int links;               // drawn by the diagram (self loops included)
    std::string lastKind;    // the record after a paint: the kind of the last link drawn
    std::uint32_t repaints;  // writes of the store by each later paint of the unchanged diagram
};

TEST_F(DiagramPaint, APaintRecordsTheKindOfTheLastLinkAndRewritesOnlyWhatChanges) {
    const PaintCase cases[] = {
        {"links only", 12, 0, 12, std::string(1, '\0'), 0},
        // Links in document order: 0, loop 0, 1 to 5, loop 5, 6 to 9. Each paint starts with
        // the record of a link: it changes at loop 0, link 1, loop 5 and link 6.
        {"self loops between links", 10, 5, 12, std::string(1, '\0'), 4},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.label);
        testing::DrawnDiagram diagram(c.boxes, c.selfLoopEvery);
        ASSERT_EQ(diagram.links(), c.links);
        ASSERT_EQ(diagram.doc().Items().size(), static_cast<std::size_t>(c.boxes + c.links));
        EXPECT_GT(Paint(diagram), 1000) << "the boxes and links are drawn";
        EXPECT_EQ(ArrowType(), c.lastKind);
        for (int repaint = 0; repaint < 3; ++repaint) {
            const std::uint32_t before = StoreWrites();
            Paint(diagram);
            EXPECT_EQ(StoreWrites() - before, c.repaints) << "repaint " << repaint;
            EXPECT_EQ(ArrowType(), c.lastKind);
        }
    }
}

TEST_F(DiagramPaint, AnotherProgramsRecordIsPutRightByTheNextPaint) {
    testing::DrawnDiagram diagram(4);
    Paint(diagram);
    registry::Key key;
    ASSERT_EQ(registry::CreateKey(registry::Hive::LocalMachine, config::DesignerKey, &key),
              registry::Status::Ok);
    const std::uint8_t self[] = {'S', 'e', 'l', 'f'};
    ASSERT_EQ(registry::SetValue(key, "ArrowType", registry::REG_EXPAND_SZ, self, 4),
              registry::Status::Ok);
    const std::uint32_t before = StoreWrites();
    Paint(diagram);
    EXPECT_EQ(ArrowType(), std::string(1, '\0'));
    EXPECT_EQ(StoreWrites() - before, 1u) << "one write: the first link's record";
}

}  // namespace
}  // namespace vpx::app
