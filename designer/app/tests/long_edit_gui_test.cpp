// A long edit in the diagram's own window, driven in this process under the test run's X display:
// what the frame holds stays as it is while the author drags boxes and clicks between them, so
// that nothing grows with the length of the edit.
#include <wx/init.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "drawn_diagram.h"
#include "in_process_wx_test.h"
#include "open_designer.h"
#include "vpx/app/command_ids.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/registry/testing/temp_dir.h"
#include "window_spot.h"

namespace vpx::app {
namespace {

using document::CStatewrightCntrItem;
using testing::Spot;

constexpr int kBoxes = 6;
constexpr int kColumns = 3;
constexpr int kBox = 1;  // dragged, its link and its side clicked

class LongEdit : public testing::InProcessWxTest {
  protected:
    void SetUp() override {
        InProcessWxTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* module : {MESSAGE_BOX_MODULE, LINK_MODULE, QUERY_BOX_MODULE}) {
            ASSERT_EQ(ole::RegisterServer(module), ole::HrOk) << module;
        }
        const std::string path = (files_.path() / "edit.sdg").string();
        {
            testing::DrawnDiagram drawn(kBoxes, 0, {}, kColumns, true);
            document::CurrentAppName = "Edit";  // a document of no application holds no items
            drawn.doc().WriteFile(path);
            drawn.editor().ReleaseDiagramModel();
        }
        designer_ = std::make_unique<testing::OpenDesigner>(path, wxSize(900, 640));
        ASSERT_TRUE(designer_->opened());
        designer_->frame().SetToolbarState(true);  // as the designer's File Open does
        Settle();
    }
    void TearDown() override {
        designer_.reset();
        RegistryFolderTest::TearDown();
    }

    void Settle() {
        designer_->canvas().Update();
        testing::OpenDesigner::Pump(std::chrono::milliseconds(100));
    }

    // The point of the spot at the dragged box, where the window shows what it names;
    // (-1, -1) when it does not.
    wxPoint At(Spot spot) const {
        return testing::SpotAt(*designer_, spot, kBox).value_or(wxPoint(-1, -1));
    }

    // The left button's event at a point, as the window gets it, and the paint that follows.
    void Mouse(wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(&designer_->canvas());
        designer_->canvas().GetEventHandler()->ProcessEvent(event);
        Settle();
    }

    registry::testing::TempDir files_{"long-edit-"};
    std::unique_ptr<testing::OpenDesigner> designer_;
};

// A press on a box shows the enabled "Set initial state" button and a press beside it or on a
// link the disabled one. Only those two trade places: every other button is the one it was, so
// that a long edit of presses here and there does not make the toolbar's buttons again and
// again (the toolkit keeps what each made button drew with).
TEST_F(LongEdit, PressesOnAndBesideBoxesSwitchOnlyTheInitialStateButton) {
    wxToolBar* tb = designer_->frame().GetToolBar();
    ASSERT_NE(tb, nullptr);
    const auto has = [&](int command) { return tb->FindById(WxId(command)) != nullptr; };
    ASSERT_TRUE(has(ID_SET_INITIAL_STATE_OFF));
    const std::size_t buttons = tb->GetToolsCount();
    // A mark that each button keeps as long as it is the same button.
    wxObject mark;
    for (int id : {ID_SELECTION_TOOL, ID_DRAW_MESSAGE_BOX, ID_DELETE_SELECTION, ID_COMPILE_APP}) {
        ASSERT_TRUE(has(id)) << id;
        tb->SetToolClientData(WxId(id), &mark);
    }
    const struct {
        const char* step;
        Spot clicked;
    } kSteps[] = {{"a drag, then a click on its link", Spot::Link},
                  {"a drag back, then a click beside the box", Spot::Nothing},
                  {"another drag, then a click on its link", Spot::Link}};
    int dy = 30;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.step);
        const wxPoint from = At(Spot::Box);
        ASSERT_NE(from, wxPoint(-1, -1)) << "the window shows the box";
        const std::int32_t top = designer_->Box(kBox)->m_rect.top;
        Mouse(wxEVT_LEFT_DOWN, from);
        EXPECT_TRUE(has(ID_SET_INITIAL_STATE)) << "a press on a box enables the button";
        EXPECT_FALSE(has(ID_SET_INITIAL_STATE_OFF));
        Mouse(wxEVT_MOTION, from + wxPoint(0, dy));
        Mouse(wxEVT_LEFT_UP, from + wxPoint(0, dy));
        ASSERT_EQ(designer_->Box(kBox)->m_rect.top, top + dy) << "the box moved";
        dy = -dy;
        const wxPoint click = At(step.clicked);
        ASSERT_NE(click, wxPoint(-1, -1)) << "the window shows the spot clicked";
        Mouse(wxEVT_LEFT_DOWN, click);
        Mouse(wxEVT_LEFT_UP, click);
        EXPECT_TRUE(has(ID_SET_INITIAL_STATE_OFF)) << "a press elsewhere disables the button";
        EXPECT_FALSE(has(ID_SET_INITIAL_STATE));
        EXPECT_EQ(tb->GetToolsCount(), buttons);
        for (int id :
             {ID_SELECTION_TOOL, ID_DRAW_MESSAGE_BOX, ID_DELETE_SELECTION, ID_COMPILE_APP}) {
            EXPECT_EQ(tb->GetToolClientData(WxId(id)), &mark)
                << "button " << id << " was made again";
        }
    }
    for (int id : {ID_SELECTION_TOOL, ID_DRAW_MESSAGE_BOX, ID_DELETE_SELECTION, ID_COMPILE_APP}) {
        if (has(id)) {
            tb->SetToolClientData(WxId(id), nullptr);
        }
    }
}

}  // namespace
}  // namespace vpx::app
