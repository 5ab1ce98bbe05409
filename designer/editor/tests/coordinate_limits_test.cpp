// Coordinates at the edge of what a document may hold, with the real link control. A document
// whose boxes, links or link points lie just within the limits opens, draws, tracks, routes and
// is saved as a document that opens again; one just beyond them is refused as a damaged file.
// The author's own moves and drags keep the diagram within the limits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor_fixture.h"
#include "recording_painter.h"
#include "vpx/document/app_state.h"
#include "vpx/links/link_crossings.h"
#include "vpx/links/link_drawing.h"
#include "vpx/ole/control_factory.h"
#include "vpx/ole/recording_draw_context.h"
#include "vpx/registry/testing/temp_dir.h"

namespace vpx::editor::testing {
namespace {

using document::CStatewrightCntrItem;

// The items of the diagram every case starts from.
struct Diagram {
    CStatewrightCntrItem* start = nullptr;
    CStatewrightCntrItem* end = nullptr;
    CStatewrightCntrItem* link = nullptr;
    CStatewrightCntrItem* loop = nullptr;
};

// Fixture that registers the real link control, so that links in saved files can be created again
// on open, and keeps a temporary directory for the files written.
class CoordinateLimits : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_EQ(ole::RegisterServer(LINK_MODULE), ole::HrOk);
        document::CurrentAppName = "Bank";
    }

    // A new, empty document in a new view, as when the designer opens a file.
    void Renew() {
        // The old document is closed and the view detached before the document is destroyed; the
        // editor and view are then built over the new document in that order, since each takes the
        // one before it.
        doc->OnCloseDocument();
        doc->RemoveView(view.get());
        doc.reset();
        doc = std::make_unique<document::CStatewrightDoc>();
        editor = std::make_unique<DiagramEditor>(*doc, window);
        view = std::make_unique<TestView>(*editor);
        doc->AddView(view.get());
    }

    // Two boxes, a link from the first to the second and a self loop on the second.
    Diagram Draw() {
        // Items are created start, end, link, loop; the refusal messages below name the end box
        // item 2 and the link item 3.
        Diagram d;
        d.start = MessageBox({100, 100, 200, 160});
        d.end = MessageBox({300, 250, 400, 310});
        d.link = DrawLink({150, 130}, {350, 280});
        // The same point for both ends with true draws a self loop on the end box.
        d.loop = DrawLink({350, 280}, {350, 280}, true);
        EXPECT_TRUE(d.start && d.end && d.link && d.loop);
        // The link between the two boxes is routed as three segments, which the segment cases
        // below rely on.
        EXPECT_EQ(d.link->m_pSegmentList->Size(), 3u);
        return d;
    }

    // Opens path in a new document and view with the model rebuilt; the reason when the file
    // is refused.
    std::optional<std::string> Open(const std::string& path) {
        Renew();
        try {
            // A refused file must leave the new document empty; the model is rebuilt only for a
            // file that opened.
            doc->ReadFile(path);
        } catch (const document::DocumentFormatError& error) {
            EXPECT_TRUE(doc->Items().empty());
            return error.what();
        }
        editor->RebuildDiagramModel();
        return std::nullopt;
    }

    // What the designer does with an opened diagram: paints it as the view does, tracks every
    // box and link under the mouse, routes every box's links again as a move does, and saves
    // it; the saved document must open again.
    void UseOpenedDiagram() {
        links::testing::RecordingPainter painter;
        ole::RecordingDrawContext context;
        // Crossings are found before any item is drawn and finished after all are.
        const auto crossings = editor->FindCrossingsForPaint();
        for (const auto& item : doc->Items()) {
            // A self loop's arrow is drawn from its rectangle, while other links get an arrow head
            // from their segments.
            if (item->m_bSelfLoop != 0) {
                links::DrawSelfLoopArrow(painter, ToLinkRect(item->m_rect));
            }
            item->GetControl()->Draw(context, item->m_rect);
            if (item->IsLink() && item->m_bSelfLoop == 0) {
                links::DrawLinkArrowHead(painter, *item->m_pSegmentList);
            }
        }
        crossings->Finish();
        for (const auto& item : doc->Items()) {
            const ole::Rect& r = item->m_rect;
            if (item->IsBox()) {
                // The tracker is set up for the box and asked for the cursor at its bottom-right
                // corner; the box's links are then routed again.
                BoxTracker tracker;
                editor->SetupTracker(*item, &tracker);
                (void)tracker.CursorAt({r.right, r.bottom});
                editor->RerouteLinksOfBox(*item);
            } else if (item->m_bSelfLoop == 0) {
                // Each segment of a link is asked for a handle at its first point.
                for (const auto& segment : item->m_pSegmentList->Segments()) {
                    (void)editor->SegmentHandleAt(*item, segment->First());
                }
            }
            (void)editor->HitTestItems({r.left, r.top}, false);
        }
        ole::MemoryStorage saved;
        doc->Store(saved);
        document::CStatewrightDoc again;
        EXPECT_NO_THROW(again.Load(saved)) << "the saved diagram opens again";
        EXPECT_EQ(again.Items().size(), 4u);
    }

    registry::testing::TempDir files;
};

// One coordinate of the diagram set to a value, the limit it has, and why a file with it beyond
// the limit is refused.
struct Place {
    const char* name;
    std::function<void(Diagram&, std::int32_t)> set;
    // The largest value a file may hold there; one more is refused.
    std::int32_t limit;
    std::string reason;
};

// Moves only the first point of the link's first segment; its second point stays.
void SetFirstPoint(CStatewrightCntrItem& link, std::int32_t x, std::int32_t y) {
    LinkSegment& s = *link.m_pSegmentList->Segments().front();
    s.SetPoints({x, y}, s.Second());
}

void SetSecondPoint(CStatewrightCntrItem& link, std::int32_t x, std::int32_t y) {
    LinkSegment& s = *link.m_pSegmentList->Segments().back();
    s.SetPoints(s.First(), {x, y});
}

TEST_F(CoordinateLimits, DocumentsJustWithinOpenAndThoseBeyondAreRefused) {
    // Items are numbered from 1 in the order Draw makes them, so item 2 is the end box and item 3
    // the link; a point beyond its limit is reported with the message of a link that could not be
    // created.
    const std::string endBox = "the rectangle of item 2 is out of range";
    const std::string linkThree = "the rectangle of item 3 is out of range";
    const std::string damagedLink =
        "Failed to create object.  Make sure the object is entered in the system registry. "
        "({B14ADBC6-203F-11D6-91E8-0050FC330321})";
    // Left and top take the value negated, so the negative side of each limit is tested, and right
    // and bottom the positive side.
    const Place places[] = {
        {"box left", [](Diagram& d, std::int32_t v) { d.end->m_rect.left = -v; },
         kBoxCoordinateLimit, endBox},
        {"box top", [](Diagram& d, std::int32_t v) { d.end->m_rect.top = -v; },
         kBoxCoordinateLimit, endBox},
        {"box right", [](Diagram& d, std::int32_t v) { d.end->m_rect.right = v; },
         kBoxCoordinateLimit, endBox},
        {"box bottom", [](Diagram& d, std::int32_t v) { d.end->m_rect.bottom = v; },
         kBoxCoordinateLimit, endBox},
        {"link left", [](Diagram& d, std::int32_t v) { d.link->m_rect.left = -v; },
         kCoordinateLimit, linkThree},
        {"link top", [](Diagram& d, std::int32_t v) { d.link->m_rect.top = -v; },
         kCoordinateLimit, linkThree},
        {"link right", [](Diagram& d, std::int32_t v) { d.link->m_rect.right = v; },
         kCoordinateLimit, linkThree},
        {"link bottom", [](Diagram& d, std::int32_t v) { d.link->m_rect.bottom = v; },
         kCoordinateLimit, linkThree},
        {"first point x", [](Diagram& d, std::int32_t v) { SetFirstPoint(*d.link, -v, 160); },
         kCoordinateLimit, damagedLink},
        {"first point y", [](Diagram& d, std::int32_t v) { SetFirstPoint(*d.link, 150, -v); },
         kCoordinateLimit, damagedLink},
        {"last point x", [](Diagram& d, std::int32_t v) { SetSecondPoint(*d.link, v, 310); },
         kCoordinateLimit, damagedLink},
        {"last point y", [](Diagram& d, std::int32_t v) { SetSecondPoint(*d.link, 350, v); },
         kCoordinateLimit, damagedLink},
    };
    const std::string path = (files.path() / "edge.sdg").string();
    for (const Place& place : places) {
        // Each place is tried at its limit, one past it, and at the largest int32 value; only the
        // first may open.
        for (const std::int32_t value : {place.limit, place.limit + 1, 2147483647}) {
            const bool within = value == place.limit;
            SCOPED_TRACE(std::string(place.name) + " at " + std::to_string(value));
            Renew();
            Diagram d = Draw();
            place.set(d, value);
            // The file is written with the in-memory diagram as set, so the refusal happens only
            // on reading it back.
            doc->WriteFile(path);

            const std::optional<std::string> refused = Open(path);
            if (!refused) {
                EXPECT_TRUE(within) << "opened";
                UseOpenedDiagram();
                continue;
            }
            EXPECT_FALSE(within) << *refused;
            EXPECT_EQ(*refused, place.reason);
            // A refused file is opened again the way the user opens one, which must show exactly
            // one message: the open failure followed by the same reason.
            Renew();
            ui::ScriptedMessages shown;
            EXPECT_FALSE(doc->OnOpenDocument(path));
            ASSERT_EQ(shown.texts().size(), 1u);
            EXPECT_EQ(shown.texts()[0], "Failed to open document.\n" + place.reason);
        }
    }
}

TEST_F(CoordinateLimits, ABoxMovedOrStretchedFarOutStaysWhereADocumentHoldsIt) {
    struct Case {
        const char* name;
        ole::Rect start;
        // The tracker's rectangle at the end of the drag, in stored coordinates.
        ole::Rect dragged;
        ole::Rect kept;
    };
    const std::int32_t L = kBoxCoordinateLimit;
    // A box dragged past the limit is moved back whole: moved right beyond asks for left L+60000,
    // and the kept box is L-100 to L, its width of 100 kept with the right edge on the limit; a
    // stretch past it clamps only the moved edge, as L+5 becomes L.
    const Case cases[] = {
        {"moved right", {L - 300, 100, L - 200, 160}, {L - 100, 100, L, 160},
         {L - 100, 100, L, 160}},
        {"moved right beyond", {L - 300, 100, L - 200, 160}, {L + 60000, 100, L + 60100, 160},
         {L - 100, 100, L, 160}},
        {"moved up beyond", {100, -L + 200, 200, -L + 260}, {100, -L - 60000, 200, -L - 59940},
         {100, -L, 200, -L + 60}},
        {"stretched left beyond", {-L + 100, 100, -L + 200, 160}, {-L - 500, 100, -L + 200, 160},
         {-L, 100, -L + 200, 160}},
        {"stretched down beyond", {100, L - 100, 200, L - 40}, {100, L - 100, 200, L + 5},
         {100, L - 100, 200, L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        CStatewrightCntrItem* box = MessageBox({0, 0, 100, 60});
        CStatewrightCntrItem* other = MessageBox({300, 300, 400, 360});
        ASSERT_NE(DrawLink({50, 30}, {350, 330}), nullptr);
        box->m_rect = c.start;
        // The rectangle was set directly, so the link is routed again to reach the box where it
        // now lies.
        editor->RerouteLinksOfBox(*box);
        // The view is scrolled, so that its coordinates are not the stored ones.
        for (int i = 0; i < 3; ++i) {
            editor->OnScroll(ScrollAxis::Vertical, ScrollCode::PageDown);
            editor->OnScroll(ScrollAxis::Horizontal, ScrollCode::LineDown);
        }
        const LinkPoint offset = editor->StoredOffset();
        // Three vertical page steps and three horizontal line steps give an offset of (15, 75), so
        // view and stored coordinates differ on both axes.
        ASSERT_EQ(offset, (LinkPoint{15, 75}));
        // Turns a stored rectangle into view coordinates by taking off the offset; FinishBoxDrag
        // is given the drag in view coordinates.
        auto view = [&](const ole::Rect& r) {
            return ole::Rect{r.left - offset.x, r.top - offset.y, r.right - offset.x,
                             r.bottom - offset.y};
        };
        ASSERT_NE(editor->OnLButtonDown({box->m_rect.left + 5, box->m_rect.top + 5}), nullptr);
        editor->FinishBoxDrag(*box, view(c.dragged));
        editor->ResetScrollOffset();
        EXPECT_EQ(box->m_rect, c.kept);

        ole::MemoryStorage saved;
        doc->Store(saved);
        document::CStatewrightDoc again;
        EXPECT_NO_THROW(again.Load(saved)) << "with the routed link";
        (void)other;
    }
}

TEST_F(CoordinateLimits, ASegmentDraggedFarOutStaysWithinTheBoxLimit) {
    struct Case {
        const char* name;
        std::size_t segment;
        std::int32_t coordinate;  // stored coordinates
        // The stored coordinate expected once the drag is clamped: L for anything beyond L, -L for
        // anything below -L, and the same value when within.
        std::int32_t kept;
    };
    const std::int32_t L = kBoxCoordinateLimit;
    const Case cases[] = {
        {"horizontal below", 1, L + 70000, L},
        {"horizontal above", 1, -L - 1, -L},
        {"vertical right", 0, L + 1, L},
        {"vertical left", 0, -L - 70000, -L},
        {"within", 1, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        MessageBox({100, 100, 200, 160});
        MessageBox({300, 250, 400, 310});
        CStatewrightCntrItem* link = DrawLink({150, 130}, {350, 280});
        ASSERT_NE(link, nullptr);
        const auto& path = link->m_pSegmentList->Segments();
        // The route must have a vertical first segment and a horizontal second one, which the
        // cases' segment indexes 0 and 1 depend on.
        ASSERT_EQ(path[1]->IsHorizontal(), true);
        ASSERT_EQ(path[0]->IsHorizontal(), false);
        editor->OnScroll(ScrollAxis::Vertical, ScrollCode::PageDown);
        editor->OnScroll(ScrollAxis::Horizontal, ScrollCode::LineDown);
        const LinkPoint offset = editor->StoredOffset();
        // A horizontal segment is dragged along y and a vertical one along x, so the view offset
        // of that axis is taken off the stored target.
        const bool level = path[c.segment]->IsHorizontal();
        editor->DragLinkSegment(*link, c.segment,
                                c.coordinate - (level ? offset.y : offset.x));
        editor->ResetScrollOffset();
        bool found = false;
        // Every point of the route must lie within the box limit, and some segment of the dragged
        // direction must now sit at the kept coordinate.
        for (const auto& s : link->m_pSegmentList->Segments()) {
            EXPECT_TRUE(PointWithin(s->First(), kBoxCoordinateLimit));
            EXPECT_TRUE(PointWithin(s->Second(), kBoxCoordinateLimit));
            found = found || (level ? s->IsHorizontal() && s->y1 == c.kept
                                    : !s->IsHorizontal() && s->x1 == c.kept);
        }
        EXPECT_TRUE(found) << "a segment lies at " << c.kept;

        ole::MemoryStorage saved;
        doc->Store(saved);
        document::CStatewrightDoc again;
        EXPECT_NO_THROW(again.Load(saved));
    }
}

}  // namespace
}  // namespace vpx::editor::testing
