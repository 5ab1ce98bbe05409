// The diagram's own window, driven in this process under the test run's X display: after each
// thing a user does (scroll steps, presses that select, a drag, the toolkit's own repaints of a
// strip), the window shows what a repaint of everything shows. Those repaints draw from what
// the window kept of its last paint (the items' extents, moved by the steps, and the crossings),
// so a fault in what the window keeps shows as a difference here.
#include <dlfcn.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "drawn_diagram.h"
#include "open_designer.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/testing/x_driver.h"

namespace vpx::app {
namespace {

namespace gui = ui::testing;
using document::CStatewrightCntrItem;
using Clock = std::chrono::steady_clock;

constexpr int kBoxes = 48;
constexpr int kColumns = 6;

// The X window of a top-level wx window, as xdotool and ImageMagick name it.
std::string XWindowOf(wxWindow& window) {
    using WidgetWindow = void* (*)(void*);
    using WindowXid = unsigned long (*)(void*);
    static auto widgetWindow =
        reinterpret_cast<WidgetWindow>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto xid =
        reinterpret_cast<WindowXid>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (widgetWindow == nullptr || xid == nullptr) {
        return {};
    }
    void* gdkWindow = widgetWindow(window.GetHandle());
    return gdkWindow != nullptr ? std::to_string(xid(gdkWindow)) : std::string();
}

class WindowRepaint : public registry::testing::RegistryFolderTest {
  protected:
    // wx with the designer's own application object, which the frame and the view use.
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) {
            return;
        }
        static int argc = 1;
        static char name[] = "window_repaint_gui_test";
        static char* argv[] = {name, nullptr};
        started_ = wxEntryStart(argc, argv);
        if (started_ && wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
    }
    static void TearDownTestSuite() {
        if (started_) {
            wxEntryCleanup();
        }
    }

    void SetUp() override {
        RegistryFolderTest::SetUp();
        if (!started_) {
            GTEST_SKIP() << "no X display (scripts/test starts one)";
        }
        ASSERT_EQ(ole::RegisterServer(MESSAGE_BOX_MODULE), ole::HrOk);
        ASSERT_EQ(ole::RegisterServer(LINK_MODULE), ole::HrOk);
        const std::string path = (files_.path() / "window.sdg").string();
        {
            testing::DrawnDiagram drawn(kBoxes, 5, {}, kColumns);
            // The link back to the first box, moved right, crosses the links along the rows.
            CStatewrightCntrItem& back = *drawn.link(kBoxes - 1);
            const std::size_t last = back.m_pSegmentList->Size() - 1;
            drawn.editor().DragLinkSegment(back, last,
                                           back.m_pSegmentList->Segments()[last]->x1 + 30);
            document::CurrentAppName = "Window";  // a document of no application holds no items
            drawn.doc().WriteFile(path);
            drawn.editor().ReleaseDiagramModel();
        }
        designer_ = std::make_unique<testing::OpenDesigner>(path, wxSize(900, 640));
        ASSERT_TRUE(designer_->opened());
        ASSERT_NE(designer_->Box(kBoxes - 1), nullptr) << "the document's boxes were read";
        // The classic bars stand still; overlay ones would fade between two pictures.
        ASSERT_TRUE(testing::SetOverlayScrolling(&designer_->canvas(), false));
        window_ = XWindowOf(designer_->frame());
        ASSERT_FALSE(window_.empty());
        Settle();
    }
    void TearDown() override {
        designer_.reset();
        RegistryFolderTest::TearDown();
    }

    DiagramCanvas& canvas() { return designer_->canvas(); }

    // Runs what the window asked for until it has painted.
    void Settle() {
        canvas().Update();
        testing::OpenDesigner::Pump(std::chrono::milliseconds(250));
    }

    // What the frame shows now.
    wxImage Shown(const std::string& name) {
        const std::filesystem::path png = gui::Screenshot("window-repaint-" + name, window_);
        return wxImage(png.string(), wxBITMAP_TYPE_PNG);
    }

    // The scroll bar's event, as the window gets it from the bar.
    void Scroll(wxEventType type, int orientation) {
        wxScrollWinEvent event(type, 0, orientation);
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    }

    void Mouse(wxEventType type, LinkPoint p) {
        wxMouseEvent event(type);
        event.m_x = p.x;
        event.m_y = p.y;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    }

    // A point of the window and the item shown there (null: none).
    struct Target {
        LinkPoint at;
        const CStatewrightCntrItem* item;
    };

    // Whether the window shows the target's item at its point: inside the view, and the item
    // that the window finds under the point.
    ::testing::AssertionResult InView(const Target& target) {
        const wxSize size = canvas().GetClientSize();
        const LinkPoint p = target.at;
        if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) {
            return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is out of view";
        }
        if (designer_->view().diagram()->HitTestItems(p, false) != target.item) {
            return ::testing::AssertionFailure()
                   << "(" << p.x << ", " << p.y << ") shows another item than the one meant";
        }
        return ::testing::AssertionSuccess();
    }

    // A press and release on the target, once the window is seen to show it there.
    void Press(const Target& target) {
        ASSERT_TRUE(InView(target));
        Mouse(wxEVT_LEFT_DOWN, target.at);
        Mouse(wxEVT_LEFT_UP, target.at);
    }

    Target MiddleOfBox(int n) {
        const CStatewrightCntrItem* box = designer_->Box(n);
        const ole::Rect r = box->m_rect;
        return {{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, box};
    }

    // A point on the middle segment of the link that leaves box n, and the link that the
    // window finds there: the links of this diagram share stretches of their paths.
    Target OnLinkFrom(int n) {
        const CStatewrightCntrItem* link = designer_->Box(n)->m_leavingLinks.front();
        const auto& segments = link->m_pSegmentList->Segments();
        const LinkSegment& s = *segments[segments.size() / 2];
        const LinkPoint at{(s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2};
        return {at, designer_->view().diagram()->HitTestItems(at, false)};
    }

    static std::string FirstDifference(const wxImage& a, const wxImage& b) {
        if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) {
            return "the pictures could not be taken alike";
        }
        for (int y = 0; y < a.GetHeight(); ++y) {
            for (int x = 0; x < a.GetWidth(); ++x) {
                if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                    a.GetBlue(x, y) != b.GetBlue(x, y)) {
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return "";
    }

    static bool started_;
    registry::testing::TempDir files_{"window-repaint-"};
    std::unique_ptr<testing::OpenDesigner> designer_;
    std::string window_;
};

bool WindowRepaint::started_ = false;

// One thing after another, as a user does them; after each the window, as its own repaints
// left it, shows what it shows once everything is painted afresh.
TEST_F(WindowRepaint, AfterEachStepPressAndDragTheWindowShowsWhatAFullRepaintShows) {
    const struct {
        const char* label;
        std::function<void()> act;
    } steps[] = {
        {"line-down", [&] { Scroll(wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL); }},
        {"three-lines-down",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 Scroll(wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL);
             }
         }},
        {"page-right", [&] { Scroll(wxEVT_SCROLLWIN_PAGEDOWN, wxHORIZONTAL); }},
        {"six-pages-down-each-painted",
         [&] {
             for (int i = 0; i < 6; ++i) {
                 Scroll(wxEVT_SCROLLWIN_PAGEDOWN, wxVERTICAL);
                 canvas().Update();
             }
         }},
        {"press-on-a-box", [&] { Press(MiddleOfBox(7)); }},
        {"press-on-another-box", [&] { Press(MiddleOfBox(8)); }},
        {"press-on-a-link",
         [&] {
             const Target link = OnLinkFrom(13);
             ASSERT_TRUE(link.item != nullptr && link.item->IsLink()) << "no link there";
             Press(link);
         }},
        {"press-on-nothing", [&] { Press({{5, 5}, nullptr}); }},
        {"box-dragged",
         [&] {
             const Target box = MiddleOfBox(9);
             ASSERT_TRUE(InView(box));
             const LinkPoint from = box.at;
             Mouse(wxEVT_LEFT_DOWN, from);
             for (int step = 1; step <= 4; ++step) {
                 Mouse(wxEVT_MOTION, {from.x + 10 * step, from.y + 7 * step});
             }
             Mouse(wxEVT_LEFT_UP, {from.x + 40, from.y + 28});
         }},
        {"page-up-after-the-drag", [&] { Scroll(wxEVT_SCROLLWIN_PAGEUP, wxHORIZONTAL); }},
        {"the-toolkits-own-strips",
         [&] {
             // As under a fading overlay bar or a hovered thumb: repaints nothing asked for.
             const wxSize size = canvas().GetClientSize();
             for (int x = size.x - 14; x > 0; x -= 97) {
                 const wxRect strip(x, 0, 14, size.y);
                 canvas().wxWindow::Refresh(false, &strip);
             }
         }},
        {"line-up", [&] { Scroll(wxEVT_SCROLLWIN_LINEUP, wxVERTICAL); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        Settle();
        const wxImage shown = Shown(step.label);
        canvas().Refresh();
        Settle();
        EXPECT_EQ(FirstDifference(shown, Shown(std::string(step.label) + "-afresh")), "");
    }
}

}  // namespace
}  // namespace vpx::app
