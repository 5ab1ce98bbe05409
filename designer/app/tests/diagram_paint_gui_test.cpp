// The view's paint of the diagram's items with the real controls, into a bitmap under the test
// run's X display: the "ArrowType" record it leaves, that a paint of an unchanged diagram
// writes nothing to the registry store, and that a paint of part of the view, or a repaint that
// reuses what earlier paints laid out and found, shows the pixels of a paint of the whole.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram_paint.h"
#include "drawn_diagram.h"
#include "items_layer.h"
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
        auto value =
            registry::ReadValue(registry::Hive::LocalMachine, config::DesignerKey, "ArrowType");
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

// What a move of a window's picture uncovers, which the window paints afresh: the strips along
// the edges that the move leaves, up to a move that leaves nothing in view.
TEST(UncoveredBy, AMoveUncoversTheStripsItLeavesAndAMoveOutOfViewEverything) {
    const wxSize size(300, 200);
    const LinkRect whole{0, 0, 300, 200};
    const struct {
        LinkPoint by;
        std::vector<LinkRect> strips;
    } cases[] = {
        {{0, 0}, {}},
        {{0, -5}, {{0, 195, 300, 200}}},
        {{0, 25}, {{0, 0, 300, 25}}},
        {{-10, 0}, {{290, 0, 300, 200}}},
        {{7, -3}, {{0, 0, 7, 200}, {0, 197, 300, 200}}},
        {{299, 0}, {{0, 0, 299, 200}}},
        {{0, -199}, {{0, 1, 300, 200}}},
        {{300, 0}, {whole}},
        {{0, -200}, {whole}},
        {{INT32_MIN, 0}, {whole}},
        {{0, INT32_MAX}, {whole}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UncoveredBy(c.by, size), c.strips) << c.by.x << ", " << c.by.y;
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

namespace vpx::app {
namespace {

using document::CStatewrightCntrItem;
using testing::DrawnDiagram;

// The view's paints of part of a diagram, and repaints that reuse what earlier paints laid out
// and found, against paints of the whole that lay out and find everything afresh.
class PaintedParts : public DiagramPaint {
  protected:
    // Rows of six boxes: 24 boxes fill four rows, the links at the rows' ends run back across
    // the diagram over the others.
    static constexpr int kBoxes = 24;
    static constexpr int kColumns = 6;
    static constexpr int kWidth = 1240;
    static constexpr int kHeight = 720;

    static std::unique_ptr<DrawnDiagram> Diagram() {
        auto d = std::make_unique<DrawnDiagram>(kBoxes, 4, testing::DiagramPart{}, kColumns);
        // The link back to the first box climbs past the rows at their boxes' middles, where
        // the links along the rows end; moved 30 pixels right, it crosses them.
        CStatewrightCntrItem& back = *d->link(kBoxes - 1);
        const std::size_t last = back.m_pSegmentList->Size() - 1;
        d->editor().DragLinkSegment(back, last, back.m_pSegmentList->Segments()[last]->x1 + 30);
        for (int i = 0; i < kBoxes; ++i) {
            if (i % 3 == 0) {  // wider than the box: on two lines or in smaller type
                Say(d->editor(), *d->box(i), "UpdateLabel",
                    "Lookup Application Names Here " + std::to_string(i));
            }
            if (i % 2 == 0) {
                Say(d->editor(), *d->box(i), "SetMsgTextForDB",
                    "Your balance is low, please top up before the end of the month");
            }
            if (CStatewrightCntrItem* link = d->link(i)) {
                Say(d->editor(), *link, "SetTransitionValueFromApp", std::to_string(i % 10));
            }
        }
        return d;
    }

    static void Say(editor::DiagramEditor& editor, CStatewrightCntrItem& item,
                    std::string_view member, const std::string& text) {
        std::array<ole::Variant, 1> args{ole::Variant::String(text)};
        ASSERT_TRUE(editor.Call(item, member, args)) << member;
    }

    static int CrossingPoints(DrawnDiagram& d) {
        int points = 0;
        for (const auto& item : d.doc().Items()) {
            for (const auto& s : item->m_pSegmentList->Segments()) {
                points += static_cast<int>(s->crossings->size());
            }
        }
        return points;
    }

    static CStatewrightCntrItem* FirstSelfLoop(DrawnDiagram& d) {
        for (const auto& item : d.doc().Items()) {
            if (item->IsLink() && item->m_bSelfLoop != 0) {
                return item.get();
            }
        }
        return nullptr;
    }

    struct PaintWay {
        explicit PaintWay(ole::TextLayoutCache* kept = nullptr) : layouts(kept) {}

        ole::TextLayoutCache* layouts;  // null: everything laid out afresh
        PaintIndex* index = nullptr;    // a window's kept extents
        // What a window knows to have changed since the last paint.
        DiagramChange change = DiagramChange::Any;
        LinkPoint moved{};
        std::vector<const CStatewrightCntrItem*> changed;
        std::optional<wxRect> clip;  // the device context's clipping region
        std::optional<wxRect> area;  // handed on as a window's update region
        wxFont font;                 // the device context's, when given
    };

    // The diagram with its selection, painted as the view paints it into a white bitmap of
    // kWidth x kHeight; the part `shown` of it, all of it by default.
    static wxImage Painted(DrawnDiagram& d, const PaintWay& paint,
                           const wxRect& shown = wxRect(0, 0, kWidth, kHeight)) {
        wxBitmap bitmap(kWidth, kHeight);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            if (paint.font.IsOk()) {
                dc.SetFont(paint.font);
            }
            if (paint.clip) {
                dc.SetClippingRegion(*paint.clip);
            }
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            PaintOptions options;
            options.layouts = paint.layouts;
            options.index = paint.index;
            options.change = paint.change;
            options.moved = paint.moved;
            options.changed = paint.changed;
            if (paint.area) {
                const wxRect& r = *paint.area;
                options.area = LinkRect{r.x, r.y, r.x + r.width, r.y + r.height};
            }
            PaintDiagramItems(dc, d.doc(), d.editor(), options);
            PaintDiagramSelection(dc, d.editor());
        }
        return bitmap.GetSubBitmap(shown).ConvertToImage();
    }

    // Where two pictures of one size first differ, with both colours there; "" when they do
    // not.
    // The paint of a window that keeps what its paints found: with what the diagram's window
    // was told of the change since its last paint.
    static wxImage PaintedAsTold(DrawnDiagram& d, PaintWay& window) {
        PaintChange change = d.window().TakeChange();
        window.change = change.change;
        window.moved = change.moved;
        window.changed = std::move(change.items);
        return Painted(d, window);
    }

    static std::string FirstDifference(const wxImage& a, const wxImage& b) {
        const std::size_t size = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
        const auto [at, other] = std::mismatch(a.GetData(), a.GetData() + size, b.GetData());
        if (at == a.GetData() + size) {
            return "";
        }
        const std::size_t pixel = static_cast<std::size_t>(at - a.GetData()) / 3;
        const int x = static_cast<int>(pixel % static_cast<std::size_t>(a.GetWidth()));
        const int y = static_cast<int>(pixel / static_cast<std::size_t>(a.GetWidth()));
        const auto colour = [&](const wxImage& image) {
            return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) +
                   "," + std::to_string(image.GetBlue(x, y));
        };
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + colour(a) +
               " against " + colour(b);
    }
};

// Every item leaves its ink within its painted extent: painted as the update of a strip just
// outside that extent, where the item is left out, the picture shows what the whole paint
// shows there.
TEST_F(PaintedParts, EveryItemsInkLiesWithinItsPaintedExtent) {
    auto d = Diagram();
    const wxImage whole = Painted(*d, PaintWay());
    ASSERT_GE(CrossingPoints(*d), 4) << "links cross: hops are drawn";
    ole::TextLayoutCache layouts;
    const LinkRect picture{0, 0, kWidth, kHeight};
    constexpr int kReach = 64;  // deeper than any item's ink reaches
    for (const auto& item : d->doc().Items()) {
        const LinkRect e = PaintedExtent(*item);
        const LinkRect strips[] = {{e.left - kReach, e.top - kReach, e.left, e.bottom + kReach},
                                   {e.right, e.top - kReach, e.right + kReach, e.bottom + kReach},
                                   {e.left, e.top - kReach, e.right, e.top},
                                   {e.left, e.bottom, e.right, e.bottom + kReach}};
        for (const LinkRect& strip : strips) {
            const LinkRect s = IntersectRect(strip, picture);
            if (IsRectEmpty(s)) {
                continue;
            }
            const wxRect r(s.left, s.top, s.right - s.left, s.bottom - s.top);
            PaintWay update(&layouts);
            update.area = r;
            EXPECT_EQ(FirstDifference(Painted(*d, update, r), whole.GetSubImage(r)), "")
                << "item " << item->ItemNumber() << ", strip (" << r.x << ", " << r.y << ", "
                << r.width << " x " << r.height << ")";
        }
    }
}

// Tiles of the picture painted one by one, each with only the items that reach into it, show
// what the paint of the whole shows there: boxes, labels, wrapped texts, links with their hops
// and values, self loops and each kind of selection; in a window's update region, and within
// a clipping region alike.
TEST_F(PaintedParts, EachTilePaintedAloneShowsWhatTheWholePaintShowsThere) {
    auto d = Diagram();
    Painted(*d, PaintWay());
    struct Selection {
        const char* label;
        CStatewrightCntrItem* current;
        CStatewrightCntrItem* tracked;
    };
    const Selection selections[] = {
        {"nothing selected", nullptr, nullptr},
        {"a box with its handles", d->box(7), d->box(7)},
        {"a link with its segments' handles", d->link(kColumns - 1), nullptr},
        {"a self loop", FirstSelfLoop(*d), nullptr},
    };
    const wxSize tile(157, 113);
    const wxRect everything(0, 0, kWidth, kHeight);
    for (const Selection& s : selections) {
        SCOPED_TRACE(s.label);
        ASSERT_TRUE(s.current != nullptr || s.tracked == nullptr);
        editor::Editor().currentTool = editor::ToolSelection;
        d->editor().m_pCurrentItem = s.current;
        editor::Editor().trackedBox = s.tracked;
        const wxImage whole = Painted(*d, PaintWay());
        ole::TextLayoutCache layouts;
        for (int y = 0; y < kHeight; y += tile.y) {
            for (int x = 0; x < kWidth; x += tile.x) {
                const wxRect r(x, y, std::min(tile.x, kWidth - x), std::min(tile.y, kHeight - y));
                SCOPED_TRACE("tile at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
                // A window's update region: the items that reach into it, drawn whole.
                PaintWay update(&layouts);
                update.area = r;
                EXPECT_EQ(FirstDifference(Painted(*d, update, r), whole.GetSubImage(r)), "");
                // A clipping region: the same items, clipped as every item would be.
                PaintWay clipped(&layouts);
                clipped.clip = r;
                PaintWay allClipped(&layouts);
                allClipped.clip = r;
                allClipped.area = everything;
                EXPECT_EQ(FirstDifference(Painted(*d, clipped, r), Painted(*d, allClipped, r)), "");
            }
        }
        EXPECT_EQ(FirstDifference(Painted(*d, PaintWay(&layouts)), whole), "")
            << "the whole again with the kept layouts";
    }
    editor::Editor().currentTool = editor::ToolMessageBox;
}

// After each change, a repaint that reuses what the earlier paints laid out and found, with
// what the window was told of the change, shows what the first paint of the same diagram,
// changed alike, shows.
TEST_F(PaintedParts, ARepaintAfterAChangeShowsWhatAFirstPaintShows) {
    using editor::ScrollAxis;
    using editor::ScrollCode;
    // The box dragged by (dx, dy) and grown by `grow`, with the selection tool.
    const auto drag = [](DrawnDiagram& d, int box, int dx, int dy, int grow) {
        CStatewrightCntrItem* item = d.box(box);
        const ole::Rect r = item->m_rect;
        ASSERT_EQ(d.editor().OnLButtonDown({r.left + 10, r.top + 20}), item);
        d.editor().FinishBoxDrag(
            *item, {r.left + dx, r.top + dy, r.right + dx + grow, r.bottom + dy + grow});
    };
    // A press at `from`, and a release at `to` after a move there, with the tool chosen.
    const auto click = [](DrawnDiagram& d, LinkPoint from, LinkPoint to) {
        d.editor().OnLButtonDown(from);
        d.editor().OnMouseMove(to);
        d.editor().OnLButtonUp(to);
    };
    const auto middle = [](const CStatewrightCntrItem* item) {
        return LinkPoint{(item->m_rect.left + item->m_rect.right) / 2,
                         (item->m_rect.top + item->m_rect.bottom) / 2};
    };
    const LinkPoint nothing{1200, 700};  // beside every item
    struct Change {
        const char* label;
        int tool;  // chosen before the first paints, as it repaints the whole window
        std::function<void(DrawnDiagram&)> apply;
        bool biggerFont = false;
    };
    const int selecting = editor::CmdSelectionTool;
    const Change changes[] = {
        {"a click on nothing", selecting,
         [&](DrawnDiagram& d) {
             ASSERT_EQ(d.editor().HitTestItems(nothing, false), nullptr);
             click(d, nothing, nothing);
         }},
        {"a click on a link", selecting,
         [&](DrawnDiagram& d) {
             const auto& segments = d.link(1)->m_pSegmentList->Segments();
             const LinkSegment& s = *segments[segments.size() / 2];
             const LinkPoint on{(s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2};
             const CStatewrightCntrItem* hit = d.editor().HitTestItems(on, false);
             ASSERT_TRUE(hit != nullptr && hit->IsLink()) << "no link there";
             click(d, on, on);
         }},
        {"a box placed with a click over a link", editor::CmdDrawMessageBox,
         [&](DrawnDiagram& d) {
             click(d, {330, 150}, {330, 150});
         }},
        {"a box placed with a drag", editor::CmdDrawMessageBox,
         [&](DrawnDiagram& d) {
             click(d, {1100, 560}, {1180, 690});
         }},
        {"a link drawn across the others", editor::CmdLinkStates,
         [&](DrawnDiagram& d) { click(d, middle(d.box(2)), middle(d.box(kBoxes - 3))); }},
        {"a self loop drawn", editor::CmdSelfTransition,
         [&](DrawnDiagram& d) { click(d, middle(d.box(9)), middle(d.box(9))); }},
        {"a link refused", editor::CmdLinkStates,
         [&](DrawnDiagram& d) { click(d, middle(d.box(3)), nothing); }},
        {"two boxes moved one after the other", selecting,
         [&](DrawnDiagram& d) {
             drag(d, 8, 37, 71, 0);
             drag(d, 14, -50, 20, 0);
         }},
        {"a thumb drag, then a box moved", selecting,
         [&](DrawnDiagram& d) {
             d.editor().OnScroll(ScrollAxis::Vertical, ScrollCode::ThumbTrack, 2300);
             drag(d, 8, 37, 71, 0);
         }},
        {"three lines down, two right", 0,
         [](DrawnDiagram& d) {
             for (int i = 0; i < 3; ++i) {
                 d.editor().OnScroll(ScrollAxis::Vertical, ScrollCode::LineDown);
             }
             d.editor().OnScroll(ScrollAxis::Horizontal, ScrollCode::LineDown);
             d.editor().OnScroll(ScrollAxis::Horizontal, ScrollCode::LineDown);
         }},
        {"a page down", 0,
         [](DrawnDiagram& d) { d.editor().OnScroll(ScrollAxis::Vertical, ScrollCode::PageDown); }},
        {"a thumb drag across", 0,
         [](DrawnDiagram& d) {
             d.editor().OnScroll(ScrollAxis::Horizontal, ScrollCode::ThumbTrack, 7300);
         }},
        {"a box moved under the links", selecting, [&](DrawnDiagram& d) { drag(d, 8, 37, 71, 0); }},
        {"a box stretched", selecting, [&](DrawnDiagram& d) { drag(d, 9, 0, 0, 60); }},
        {"a move undone", selecting,
         [&](DrawnDiagram& d) {
             drag(d, 8, 37, 71, 0);
             d.editor().UndoLastAction();
         }},
        {"a label changed", 0,
         [](DrawnDiagram& d) {
             Say(d.editor(), *d.box(3), "UpdateLabel", "Another label much too wide to fit");
         }},
        {"a link deleted", 0,
         [](DrawnDiagram& d) {
             d.editor().m_pCurrentItem = d.link(kColumns - 1);
             d.editor().DeleteSelection();
         }},
        {"a segment dragged", 0,
         [](DrawnDiagram& d) {
             CStatewrightCntrItem& link = *d.link(kColumns - 1);
             const auto& segments = link.m_pSegmentList->Segments();
             const std::size_t middle = segments.size() / 2;
             const LinkSegment& s = *segments[middle];
             d.editor().DragLinkSegment(link, middle, s.IsHorizontal() ? s.y1 + 30 : s.x1 + 30);
         }},
        {"the link back climbing elsewhere, away from the links it crossed", 0,
         [](DrawnDiagram& d) {
             CStatewrightCntrItem& back = *d.link(kBoxes - 1);
             const std::size_t last = back.m_pSegmentList->Size() - 1;
             d.editor().DragLinkSegment(back, last,
                                        back.m_pSegmentList->Segments()[last]->x1 + 400);
         }},
        {"a box moved far, away from the links that its links crossed", selecting,
         [&](DrawnDiagram& d) { drag(d, kBoxes - 1, 500, 300, 0); }},
        {"the font", 0, [](DrawnDiagram&) {}, true},
    };
    const wxFont bigger = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Scaled(1.5F);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.label);
        // The editor's state is the process's: each diagram is made and changed in turn.
        const auto made = [&] {
            auto d = Diagram();
            if (c.tool != 0) {
                d->editor().OnToolCommand(c.tool);
            }
            return d;
        };
        PaintWay first;
        if (c.biggerFont) {
            first.font = bigger;
        }
        auto fresh = made();
        c.apply(*fresh);
        const wxImage expected = Painted(*fresh, first);
        const std::size_t items = fresh->doc().Items().size();
        fresh.reset();
        auto kept = made();
        ole::TextLayoutCache layouts;
        PaintIndex index;
        PaintWay paint(&layouts);
        paint.index = &index;
        PaintedAsTold(*kept, paint);
        PaintedAsTold(*kept, paint);
        c.apply(*kept);
        ASSERT_EQ(kept->doc().Items().size(), items);
        paint.font = first.font;
        EXPECT_EQ(FirstDifference(PaintedAsTold(*kept, paint), expected), "");
    }
}

// The items that the index finds near a spot, as a hit test and a link's crossings ask for them
// between paints: after a scroll and a box dragged (and a link made) since the last paint, every
// item whose painted extent meets the area and every item changed or added since, and no other;
// whether the index found its extents afresh at that paint or followed what changed before it.
TEST_F(PaintedParts, ItemsNearAnAreaAreThoseThatMeetItOrChanged) {
    for (const int paints : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << paints << " paints before the change");
        auto d = Diagram();
        d->editor().OnToolCommand(editor::CmdSelectionTool);
        ole::TextLayoutCache layouts;
        PaintIndex index;
        PaintWay paint(&layouts);
        paint.index = &index;
        for (int i = 0; i < paints; ++i) {
            PaintedAsTold(*d, paint);
        }
        ASSERT_EQ(index.Followed(), paints == 2);
        d->editor().OnScroll(editor::ScrollAxis::Vertical, editor::ScrollCode::LineDown);
        CStatewrightCntrItem* moved = d->box(8);
        const ole::Rect r = moved->m_rect;
        ASSERT_EQ(d->editor().OnLButtonDown({r.left + 10, r.top + 20}), moved);
        d->editor().FinishBoxDrag(*moved, {r.left + 300, r.top + 90, r.right + 300, r.bottom + 90});
        const PaintChange change = d->window().TakeChange();
        ASSERT_EQ(change.change, DiagramChange::Moved);
        ASSERT_FALSE(change.items.empty());

        const auto& items = d->doc().Items();
        for (int x = -40; x < kWidth + 40; x += 37) {
            for (int y = -40; y < kHeight + 40; y += 29) {
                const LinkRect area{x, y, x + 23, y + 19};
                std::vector<std::uint32_t> expected;
                for (std::uint32_t place = 0; place < items.size(); ++place) {
                    const CStatewrightCntrItem* item = items[place].get();
                    if (!IsRectEmpty(IntersectRect(PaintedExtent(*item), area)) ||
                        std::ranges::find(change.items, item) != change.items.end()) {
                        expected.push_back(place);
                    }
                }
                const auto near = index.Near(items, area, change);
                ASSERT_TRUE(near.has_value());
                ASSERT_EQ(*near, expected) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

// A line or page step or a thumb track, and the repaints after it as the window gets them from
// each kind of GTK scroll bar: with classic bars the step's paint of the whole window; with
// overlay bars that paint and then the toolkit's own repaints of the strips under the bars while
// they fade, and of the thumb while the mouse is over it, which draw the unchanged diagram from
// what the window kept. The picture is the first paint's of the same diagram stepped alike.
TEST_F(PaintedParts, ARepaintUnderEachKindOfScrollBarShowsWhatAFirstPaintShows) {
    using editor::ScrollAxis;
    using editor::ScrollCode;
    // Where the bars lie over the diagram: strips as wide as an indicator or a hovered thumb,
    // across the whole picture, so that every link and hop comes under one.
    std::vector<wxRect> strips;
    for (int x = 0; x < kWidth; x += 37) {
        strips.emplace_back(x, 0, x % 2 == 0 ? 6 : 14, kHeight);
    }
    for (int y = 0; y < kHeight; y += 41) {
        strips.emplace_back(0, y, kWidth, y % 2 == 0 ? 6 : 14);
    }
    const struct {
        const char* label;
        ScrollAxis axis;
        ScrollCode code;
        bool overlay;
        std::int32_t track = 0;  // a thumb track: how far the thumb is dragged each time
    } steps[] = {
        {"line down, classic bars", ScrollAxis::Vertical, ScrollCode::LineDown, false},
        {"line down, overlay bars", ScrollAxis::Vertical, ScrollCode::LineDown, true},
        {"page right, classic bars", ScrollAxis::Horizontal, ScrollCode::PageDown, false},
        {"page right, overlay bars", ScrollAxis::Horizontal, ScrollCode::PageDown, true},
        {"thumb down, classic bars", ScrollAxis::Vertical, ScrollCode::ThumbTrack, false, 2730},
        {"thumb right, overlay bars", ScrollAxis::Horizontal, ScrollCode::ThumbTrack, true, 1270}};
    const auto scroll = [](DrawnDiagram& d, const auto& step) {
        const std::int32_t at =
            step.axis == ScrollAxis::Vertical ? d.editor().m_nScrollPosV : d.editor().m_nScrollPosH;
        d.editor().OnScroll(step.axis, step.code, at + step.track);
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        auto kept = Diagram();
        ole::TextLayoutCache layouts;
        PaintIndex index;
        PaintWay window(&layouts);
        window.index = &index;
        wxImage shown = Painted(*kept, window);
        for (int i = 0; i < 3; ++i) {
            static_cast<void>(kept->window().TakeChange());
            scroll(*kept, step);
            // The step asked for its repaint as a move of the whole diagram alike.
            const PaintChange change = kept->window().TakeChange();
            EXPECT_EQ(change.change, DiagramChange::Moved);
            EXPECT_TRUE(change.items.empty());
            window.change = change.change;
            window.moved = change.moved;
            shown = Painted(*kept, window);
            if (!step.overlay) {
                continue;
            }
            window.change = DiagramChange::None;
            for (int frame = 0; frame < 2; ++frame) {
                for (const wxRect& r : strips) {
                    PaintWay strip = window;
                    strip.area = r;
                    shown.Paste(Painted(*kept, strip, r), r.x, r.y);
                }
            }
        }
        auto fresh = Diagram();
        for (int i = 0; i < 3; ++i) {
            scroll(*fresh, step);
        }
        EXPECT_EQ(FirstDifference(shown, Painted(*fresh, PaintWay())), "");
        EXPECT_GE(CrossingPoints(*kept), 4) << "hops are drawn in the strips too";
    }
}

}  // namespace
}  // namespace vpx::app
