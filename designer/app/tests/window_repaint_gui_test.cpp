// The diagram's own window, driven in this process under the test run's X display: after each
// thing a user does (scroll steps and thumb tracks, clicks that select, releases that place a
// box or draw a link, drags of a box and of a segment, the toolkit's own repaints of a strip),
// the window shows what a repaint of everything shows. Those repaints draw from what the window
// kept of its last paint (the items' extents, moved by the steps, found again for the items
// changed, and the crossings), so a fault in what the window keeps, or in what it is told of a
// change, shows as a difference here.
#include <dlfcn.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "drawn_diagram.h"
#include "in_process_wx_test.h"
#include "open_designer.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/registry_folder_test.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/testing/x_driver.h"

namespace vpx::app {

// Names a change in a failed comparison, where gtest would show its bytes.
[[maybe_unused]] static void PrintTo(DiagramChange change, std::ostream* out) {
    constexpr const char* names[] = {"None", "Moved", "Any"};
    *out << names[static_cast<int>(change)];
}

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
    static auto xid = reinterpret_cast<WindowXid>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (widgetWindow == nullptr || xid == nullptr) {
        return {};
    }
    void* gdkWindow = widgetWindow(window.GetHandle());
    return gdkWindow != nullptr ? std::to_string(xid(gdkWindow)) : std::string();
}

class WindowRepaint : public testing::InProcessWxTest {
  protected:
    // wx with the designer's own application object, which the frame and the view use.
    static void SetUpTestSuite() {
        InProcessWxTest::SetUpTestSuite();
        if (Started() && wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
    }

    void SetUp() override {
        InProcessWxTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* module : {MESSAGE_BOX_MODULE, LINK_MODULE, QUERY_BOX_MODULE}) {
            ASSERT_EQ(ole::RegisterServer(module), ole::HrOk) << module;
        }
        const std::string path = (files_.path() / "window.sdg").string();
        {
            // Message and Query Boxes in turn.
            testing::DrawnDiagram drawn(BoxCount(), 5, {}, kColumns, true);
            // The link back to the first box, moved right, crosses the links along the rows.
            CStatewrightCntrItem& back = *drawn.link(BoxCount() - 1);
            const std::size_t last = back.m_pSegmentList->Size() - 1;
            drawn.editor().DragLinkSegment(back, last,
                                           back.m_pSegmentList->Segments()[last]->x1 + 30);
            document::CurrentAppName = "Window";  // a document of no application holds no items
            drawn.doc().WriteFile(path);
            drawn.editor().ReleaseDiagramModel();
        }
        // A pointer that another test left over the window would show a box's tooltip in
        // one picture and not in the other.
        const gui::Geometry screen = gui::ScreenGeometry();
        gui::Shell("xdotool mousemove " + std::to_string(screen.width - 1) + " " +
                   std::to_string(screen.height - 1));
        designer_ = std::make_unique<testing::OpenDesigner>(path, wxSize(900, 640));
        ASSERT_TRUE(designer_->opened());
        ASSERT_NE(designer_->Box(BoxCount() - 1), nullptr) << "the document's boxes were read";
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

    // The boxes of the diagram that the window opens.
    virtual int BoxCount() const { return kBoxes; }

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

    // The scroll bar's event, as the window gets it from the bar; a thumb track takes the bar
    // `by` units from where it stands.
    void Scroll(wxEventType type, int orientation, int by = 0) {
        const editor::DiagramEditor& diagram = *designer_->view().diagram();
        const int at = orientation == wxVERTICAL ? diagram.m_nScrollPosV : diagram.m_nScrollPosH;
        wxScrollWinEvent event(type, at + by, orientation);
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

    // A point of the window and the item shown there (null: none); with `anything`, whatever
    // is shown there (where a drag drops).
    struct Target {
        LinkPoint at;
        const CStatewrightCntrItem* item;
        bool anything = false;
    };

    // Whether the window shows the target's item at its point: inside the view, and the item
    // that the window finds under the point.
    ::testing::AssertionResult InView(const Target& target) {
        const wxSize size = canvas().GetClientSize();
        const LinkPoint p = target.at;
        if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) {
            return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is out of view";
        }
        if (!target.anything &&
            designer_->view().diagram()->HitTestItems(Lying(p), false) != target.item) {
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

    // A press on `from` and a release on `to` after moves there, once the window is seen to
    // show both; with `painted`, the window paints after the press and after each move.
    void Drag(const Target& from, const Target& to, bool painted = false) {
        ASSERT_TRUE(InView(from));
        ASSERT_TRUE(InView(to));
        Mouse(wxEVT_LEFT_DOWN, from.at);
        for (int step = 1; step <= 4; ++step) {
            if (painted) {
                Settle();
            }
            Mouse(wxEVT_MOTION, {from.at.x + (to.at.x - from.at.x) * step / 4,
                                 from.at.y + (to.at.y - from.at.y) * step / 4});
        }
        if (painted) {
            Settle();
        }
        Mouse(wxEVT_LEFT_UP, to.at);
    }

    void Tool(int command) { designer_->view().diagram()->OnToolCommand(command); }

    // An event of the author's that changes nothing (Shift let go): the items follow the steps
    // of the scroll bar before it is handled.
    void AnotherEvent() {
        wxKeyEvent shift(wxEVT_KEY_UP);
        shift.m_keyCode = WXK_SHIFT;
        shift.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(shift);
    }

    std::size_t Items() const { return designer_->doc().Items().size(); }
    const CStatewrightCntrItem& LastItem() const { return *designer_->doc().Items().back(); }

    static std::vector<LinkPoint> PathOf(const CStatewrightCntrItem& link) {
        std::vector<LinkPoint> points;
        for (const auto& s : link.m_pSegmentList->Segments()) {
            points.push_back(s->First());
            points.push_back(s->Second());
        }
        return points;
    }

    // Where the window shows a point of the items: a step of the scroll bar moves the items
    // only as the next event comes.
    LinkPoint InWindow(LinkPoint p) const {
        const LinkPoint offset = designer_->view().diagram()->ShownOffset();
        return {p.x + offset.x, p.y + offset.y};
    }
    // Where the items lie under a point that the window shows.
    LinkPoint Lying(LinkPoint p) const {
        const LinkPoint offset = designer_->view().diagram()->ShownOffset();
        return {p.x - offset.x, p.y - offset.y};
    }

    // Where the window shows the item's rectangle.
    ole::Rect ShownRect(const CStatewrightCntrItem& item) const {
        const LinkPoint offset = designer_->view().diagram()->ShownOffset();
        const ole::Rect& r = item.m_rect;
        return {r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y};
    }

    // A point beside box n, halfway to the next box of its row, where no item is.
    Target BesideBox(int n) {
        const ole::Rect r = designer_->Box(n)->m_rect;
        return {InWindow({r.right + 40, (r.top + r.bottom) / 2}), nullptr};
    }

    // The handle of the middle segment of the current link, and the link.
    Target MiddleSegmentHandle() {
        const CStatewrightCntrItem* link = designer_->view().diagram()->m_pCurrentItem;
        if (link == nullptr || !link->IsLink()) {
            return {{-1, -1}, nullptr};
        }
        const auto& segments = link->m_pSegmentList->Segments();
        const ole::Rect r =
            editor::DiagramEditor::SegmentHandleRect(*segments[segments.size() / 2]);
        return {InWindow({(r.left + r.right) / 2, (r.top + r.bottom) / 2}), link};
    }

    Target MiddleOfBox(int n) {
        const CStatewrightCntrItem* box = designer_->Box(n);
        const ole::Rect r = box->m_rect;
        return {InWindow({(r.left + r.right) / 2, (r.top + r.bottom) / 2}), box};
    }

    // A point on the middle segment of the link that leaves box n, and the link that the
    // window finds there: the links of this diagram share stretches of their paths.
    Target OnLinkFrom(int n) {
        const CStatewrightCntrItem* link = designer_->Box(n)->m_leavingLinks.front();
        const auto& segments = link->m_pSegmentList->Segments();
        const LinkSegment& s = *segments[segments.size() / 2];
        const LinkPoint at{(s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2};
        return {InWindow(at), designer_->view().diagram()->HitTestItems(at, false)};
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

    registry::testing::TempDir files_{"window-repaint-"};
    std::unique_ptr<testing::OpenDesigner> designer_;
    std::string window_;
};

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
        {"press-on-nothing",
         [&] {
             Press({{5, 5}, nullptr});
         }},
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
        {"thumb-down", [&] { Scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 2730); }},
        {"thumb-right-and-back-up",
         [&] {
             Scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxHORIZONTAL, 1270);
             Scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, -1000);
         }},
        {"thumb-dragged-in-steps-each-painted",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 Scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 730);
                 canvas().Update();
             }
         }},
        {"click-on-nothing-painted-between",
         [&] {
             const Target nothing = BesideBox(14);
             ASSERT_TRUE(InView(nothing));
             Mouse(wxEVT_LEFT_DOWN, nothing.at);
             Settle();
             Mouse(wxEVT_LEFT_UP, nothing.at);
         }},
        {"click-on-a-link-painted-between",
         [&] {
             const Target link = OnLinkFrom(20);
             ASSERT_TRUE(link.item != nullptr && link.item->IsLink()) << "no link there";
             ASSERT_TRUE(InView(link));
             Mouse(wxEVT_LEFT_DOWN, link.at);
             Settle();
             Mouse(wxEVT_LEFT_UP, link.at);
         }},
        {"segment-dragged",
         [&] {
             const Target handle = MiddleSegmentHandle();
             ASSERT_NE(handle.item, nullptr) << "the link is selected";
             ASSERT_TRUE(InView({handle.at, handle.item}));
             const std::vector<LinkPoint> before = PathOf(*handle.item);
             Drag(handle, {{handle.at.x, handle.at.y + 24}, nullptr, true}, true);
             EXPECT_NE(PathOf(*handle.item), before) << "the segment moved";
         }},
        {"message-box-tool", [&] { Tool(editor::CmdDrawMessageBox); }},
        {"box-placed-with-a-click",
         [&] {
             const std::size_t before = Items();
             Press(BesideBox(15));
             ASSERT_EQ(Items(), before + 1);
             EXPECT_EQ(LastItem().Kind(), document::ItemKind::MessageBox);
         }},
        {"query-box-tool", [&] { Tool(editor::CmdDrawQueryBox); }},
        {"query-box-placed-by-a-drag",
         [&] {
             const std::size_t before = Items();
             const Target from = BesideBox(20);
             Drag(from, {{from.at.x + 60, from.at.y + 70}, nullptr, true}, true);
             ASSERT_EQ(Items(), before + 1);
             EXPECT_EQ(LastItem().Kind(), document::ItemKind::QueryBox);
         }},
        {"link-tool", [&] { Tool(editor::CmdLinkStates); }},
        {"link-drawn-across-the-others",
         [&] {
             const std::size_t before = Items();
             Drag(MiddleOfBox(19), MiddleOfBox(27), true);
             ASSERT_EQ(Items(), before + 1);
             EXPECT_TRUE(LastItem().IsLink());
         }},
        {"link-refused-off-the-boxes",
         [&] {
             Tool(editor::CmdLinkStates);
             Settle();
             const std::size_t before = Items();
             Drag(MiddleOfBox(21), BesideBox(26));
             EXPECT_EQ(Items(), before);
         }},
        {"box-dragged-with-its-links",
         [&] {
             const Target box = MiddleOfBox(26);
             const ole::Rect before = ShownRect(*box.item);
             // Up past the links along the row above, which its links now cross.
             Drag(box, {{box.at.x - 30, box.at.y - 100}, nullptr, true}, true);
             EXPECT_EQ(box.item->m_rect.left, before.left - 30);
         }},
        {"box-dragged-beside-itself-and-pressed-before-a-paint",
         [&] {
             // A box shown with nothing beside it, where the view stands now.
             int n = 10;
             while (n < kBoxes && !(InView(MiddleOfBox(n)) && InView(BesideBox(n)))) {
                 ++n;
             }
             ASSERT_LT(n, kBoxes) << "no box shown with room beside it";
             const Target box = MiddleOfBox(n);
             const Target beside = BesideBox(n);
             // Its middle where nothing was: no longer where the window last painted it.
             Drag(box, {beside.at, nullptr, true});
             Press({beside.at, box.item});
             EXPECT_EQ(designer_->view().diagram()->m_pCurrentItem, box.item);
         }},
        {"box-dragged-back-where-it-was",
         [&] {
             const Target box = MiddleOfBox(16);
             const ole::Rect before = ShownRect(*box.item);
             ASSERT_TRUE(InView(box));
             Mouse(wxEVT_LEFT_DOWN, box.at);
             Mouse(wxEVT_MOTION, {box.at.x + 20, box.at.y});
             Settle();
             Mouse(wxEVT_MOTION, box.at);
             Mouse(wxEVT_LEFT_UP, box.at);
             EXPECT_EQ(box.item->m_rect, before);
         }},
        {"box-dragged-to-the-edge-while-the-view-pages",
         [&] {
             // Near the right edge the view pages the diagram left while the box is held
             // there, and draws the links plainly meanwhile.
             const Target box = MiddleOfBox(14);
             ASSERT_TRUE(InView(box));
             const int edge = canvas().GetClientSize().x - 55;
             Mouse(wxEVT_LEFT_DOWN, box.at);
             Mouse(wxEVT_MOTION, {edge, box.at.y});
             ASSERT_TRUE(designer_->view().diagram()->AutoScrollRunning());
             Settle();
             const int paged = designer_->view().diagram()->m_nScrollPosH;
             Mouse(wxEVT_MOTION, {edge - 200, box.at.y});
             EXPECT_FALSE(designer_->view().diagram()->AutoScrollRunning());
             EXPECT_GT(paged, 0) << "the view paged";
             Settle();
             Mouse(wxEVT_LEFT_UP, {edge - 200, box.at.y});
         }},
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

// The picture that the window keeps of its items has the window's own device pixels, however
// many of them make one of the window's pixels (GDK_SCALE, as ctest runs these tests a second
// time): after the first paint, and after a step and a thumb track move it.
TEST_F(WindowRepaint, TheKeptPictureHasAsManyDevicePixelsAsTheWindow) {
    const double scale = canvas().GetContentScaleFactor();
    if (const char* asked = std::getenv("GDK_SCALE")) {
        ASSERT_EQ(scale, std::atof(asked)) << "the window has the scale asked for";
    }
    const auto shown = [](wxSize s) { return std::to_string(s.x) + " x " + std::to_string(s.y); };
    const wxSize size = canvas().GetClientSize();
    const std::string devicePixels =
        shown({static_cast<int>(size.x * scale), static_cast<int>(size.y * scale)});
    const struct {
        const char* label;
        std::function<void()> act;
    } steps[] = {
        {"first paint", [] {}},
        {"line step", [&] { Scroll(wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL); }},
        {"thumb track", [&] { Scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 1730); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        Settle();
        EXPECT_EQ(shown(canvas().KeptPicture().PictureSize()), devicePixels);
    }
}

// The frame around the window draws its background and the document window's edge wherever a
// repaint reaches them, also when the repaint reaches into the window: as a window of another
// program leaves it, or a part of the frame repainted, the frame shows what a repaint of all of
// it shows.
TEST_F(WindowRepaint, TheFrameAroundTheWindowShowsWhatARepaintOfAllOfItShows) {
    CMainFrame& frame = designer_->frame();
    frame.Refresh();
    Settle();
    const wxImage whole = Shown("frame-whole");
    // The diagram window, in the frame's client coordinates.
    const wxRect window(frame.ScreenToClient(canvas().GetScreenPosition()), canvas().GetSize());
    const wxPoint screenOfClient = frame.ClientToScreen({0, 0});
    {
        // The document window's edge stands apart from the frame's background around it.
        const double scale = canvas().GetContentScaleFactor();
        const wxPoint client = screenOfClient - frame.GetScreenPosition();
        const auto pixel = [&](int x, int y) {
            const int px = static_cast<int>((client.x + x) * scale);
            const int py = static_cast<int>((client.y + y) * scale);
            return wxColour(whole.GetRed(px, py), whole.GetGreen(px, py), whole.GetBlue(px, py))
                .GetAsString(wxC2S_HTML_SYNTAX);
        };
        const int y = window.y + window.height / 2;
        ASSERT_NE(
            pixel(window.x - 1, y),
            designer_->view().childFrame()->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX))
            << "the edge is drawn";
    }
    const struct {
        const char* label;
        wxRect area;   // in the frame's client coordinates
        bool covered;  // another window stands there a while, or else the frame repaints it
    } cases[] = {
        {"covered-across-the-tool-bar-and-the-edge",
         {window.x - 40, -30, 200, window.y + 120},
         true},
        {"covered-inside-the-window", wxRect(window).Deflate(60), true},
        {"covered-across-the-left-edge", {window.x - 30, window.y + 150, 90, 100}, true},
        {"repainted-across-the-edge", {window.x - 1, window.y - 1, 50, 50}, false},
        {"repainted-the-edge-alone", {window.x - 1, window.y - 1, window.width + 2, 1}, false},
        {"repainted-inside-the-window", wxRect(window).Deflate(100), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.covered) {
            const wxRect onScreen(c.area.GetPosition() + screenOfClient, c.area.GetSize());
            auto* other = new wxFrame(nullptr, wxID_ANY, "other", onScreen.GetPosition(),
                                      onScreen.GetSize(), wxBORDER_NONE | wxFRAME_NO_TASKBAR);
            other->SetBackgroundColour(*wxRED);
            other->Show();
            Settle();
            ASSERT_TRUE(other->IsShownOnScreen());
            ASSERT_NE(FirstDifference(whole, Shown(std::string(c.label) + "-other")), "")
                << "the other window stands over the frame";
            other->Destroy();
        } else {
            frame.RefreshRect(c.area);
        }
        Settle();
        EXPECT_EQ(FirstDifference(whole, Shown(c.label)), "");
    }
}

// What each paint of the window took as changed since the paint before it.
class PaintChanges : public wxEvtHandler {
  public:
    explicit PaintChanges(DiagramCanvas& canvas) : canvas_(canvas) {
        canvas_.PushEventHandler(this);
    }
    ~PaintChanges() override { canvas_.RemoveEventHandler(this); }
    PaintChanges(const PaintChanges&) = delete;
    PaintChanges& operator=(const PaintChanges&) = delete;

    bool ProcessEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) {
            taken.push_back(canvas_.PendingChange());
        }
        return wxEvtHandler::ProcessEvent(event);
    }

    std::vector<PaintChange> taken;

  private:
    DiagramCanvas& canvas_;
};

// A click, a placement, a link drawn, the end of a drag and a thumb track each ask the window
// for a repaint of what they changed: the marks over the items, the items they name, or a move
// of the whole diagram; never for a repaint of a diagram changed anyhow, which would paint every
// item in view afresh.
TEST_F(WindowRepaint, ReleasesDragEndsAndThumbTracksAskForARepaintOfWhatTheyChangedOnly) {
    using ItemSet = std::set<const CStatewrightCntrItem*>;
    const CStatewrightCntrItem* dragged = designer_->Box(8);
    const auto boxAndLinks = [&] {
        ItemSet items{dragged};
        items.insert(dragged->m_leavingLinks.begin(), dragged->m_leavingLinks.end());
        items.insert(dragged->m_enteringLinks.begin(), dragged->m_enteringLinks.end());
        return items;
    };
    const struct {
        const char* label;
        int tool;  // chosen and painted first (0: the selection tool as it is)
        std::function<void()> act;
        DiagramChange change;  // the most that a paint took
        std::function<ItemSet()> items;
        std::size_t made = 0;  // items it makes
    } cases[] = {
        {"click on a box", 0, [&] { Press(MiddleOfBox(7)); }, DiagramChange::None, {}},
        {"click on a link",
         0,
         [&] {
             const Target link = OnLinkFrom(13);
             ASSERT_TRUE(link.item != nullptr && link.item->IsLink()) << "no link there";
             Press(link);
         },
         DiagramChange::None,
         {}},
        {"click on nothing", 0, [&] { Press(BesideBox(14)); }, DiagramChange::None, {}},
        {"thumb track",
         0,
         [&] { Scroll(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 1730); },
         DiagramChange::Moved,
         {}},
        {"box placed", editor::CmdDrawMessageBox, [&] { Press(BesideBox(15)); },
         DiagramChange::None, [&] { return ItemSet{&LastItem()}; }, 1},
        {"link drawn", editor::CmdLinkStates, [&] { Drag(MiddleOfBox(13), MiddleOfBox(20)); },
         DiagramChange::None, [&] { return ItemSet{&LastItem()}; }, 1},
        {"link refused",
         editor::CmdLinkStates,
         [&] { Drag(MiddleOfBox(21), BesideBox(9)); },
         DiagramChange::None,
         {}},
        {"box dragged", editor::CmdSelectionTool,
         [&] {
             const Target box = MiddleOfBox(8);
             Drag(box, {{box.at.x + 30, box.at.y + 20}, nullptr, true});
         },
         DiagramChange::None, boxAndLinks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.tool != 0) {
            Tool(c.tool);
        }
        // The items' move to where the last case's steps showed them is not this case's.
        AnotherEvent();
        Settle();
        const std::size_t itemsBefore = Items();
        PaintChanges paints(canvas());
        c.act();
        Settle();
        ASSERT_FALSE(paints.taken.empty()) << "the window painted";
        DiagramChange most = DiagramChange::None;
        ItemSet items;
        for (const PaintChange& taken : paints.taken) {
            most = std::max(most, taken.change);
            items.insert(taken.items.begin(), taken.items.end());
        }
        EXPECT_EQ(most, c.change);
        EXPECT_EQ(items, c.items ? c.items() : ItemSet{});
        EXPECT_EQ(Items() - itemsBefore, c.made);
    }
}

// A diagram large enough that a step's move of its items is shared among threads.
class LargeWindowRepaint : public WindowRepaint {
  protected:
    int BoxCount() const override { return 1100; }

    // Every coordinate that a step moves, in document order: boxes' and self loops' corners,
    // segments' end points and crossing points.
    std::vector<LinkPoint> MovedPoints() const {
        std::vector<LinkPoint> points;
        for (const auto& item : designer_->doc().Items()) {
            if (item->IsBox() || item->m_bSelfLoop != 0) {
                points.push_back({item->m_rect.left, item->m_rect.top});
                points.push_back({item->m_rect.right, item->m_rect.bottom});
                continue;
            }
            for (const auto& segment : item->m_pSegmentList->Segments()) {
                points.push_back(segment->First());
                points.push_back(segment->Second());
                points.insert(points.end(), segment->crossings->begin(), segment->crossings->end());
            }
        }
        return points;
    }
};

// In the real window, each step moves every item of a large diagram by the step once, and the
// window shows what a repaint of everything shows.
TEST_F(LargeWindowRepaint, AStepMovesEveryItemOnceAndShowsWhatAFullRepaintShows) {
    ASSERT_GT(Items(), 2048U) << "large enough for the move to be shared";
    const struct {
        const char* label;
        wxEventType type;
        int orientation;
        int by;  // units of a thumb track
        LinkPoint moved;
    } steps[] = {
        {"large-line-down", wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL, 0, {0, -editor::PixelsPerLine}},
        {"large-page-right",
         wxEVT_SCROLLWIN_PAGEDOWN,
         wxHORIZONTAL,
         0,
         {-editor::PixelsPerPage, 0}},
        {"large-thumb-down",
         wxEVT_SCROLLWIN_THUMBTRACK,
         wxVERTICAL,
         7 * editor::ScrollLine,
         {0, -7 * editor::PixelsPerLine}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        std::vector<LinkPoint> expected = MovedPoints();
        for (LinkPoint& p : expected) {
            p = {p.x + step.moved.x, p.y + step.moved.y};
        }
        Scroll(step.type, step.orientation, step.by);
        // The window shows the step at once; the items follow before the next event of the
        // author's is handled.
        Settle();
        const wxImage shown = Shown(step.label);
        AnotherEvent();
        const std::vector<LinkPoint> after = MovedPoints();
        ASSERT_EQ(after.size(), expected.size());
        const auto [wrong, _] = std::ranges::mismatch(after, expected);
        EXPECT_EQ(wrong, after.end()) << "point " << (wrong - after.begin()) << " of "
                                      << after.size() << " did not move by the step once";
        canvas().Refresh();
        Settle();
        EXPECT_EQ(FirstDifference(shown, Shown(std::string(step.label) + "-afresh")), "");
    }
}

}  // namespace
}  // namespace vpx::app
