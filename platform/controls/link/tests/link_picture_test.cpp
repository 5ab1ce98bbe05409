// The link drawn by the wx draw context into a bitmap, as the designer's view paints it: the
// connector's lines, a hop where another link crosses and the transition value. The picture is
// saved under the build folder's artifacts.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>

#include "vpx/controls/link.h"
#include "vpx/ole/wx_draw_context.h"
#include "vpx/ui/testing/wx_session.h"

namespace vpx::controls {
namespace {

// A pixel counts as dark only when red, green and blue are all below 128, so a pure blue pixel (0,
// 0, 255) is not dark.
bool Dark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

// Scans from left and top up to, but not including, right and bottom, and returns at the first
// dark pixel; an empty rectangle gives false.
bool AnyDark(const wxImage& image, const ole::Rect& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (Dark(image, x, y)) {
                return true;
            }
        }
    }
    return false;
}

using ui::testing::WxSession;

TEST(LinkPictureTest, DrawsTheConnectorItsHopAndItsValue) {
    // Stopping here also keeps the message on the wx check below from streaming a null DISPLAY.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display (Xvfb)";
    WxSession wx;
    ASSERT_TRUE(wx.started()) << "wx did not start on " << std::getenv("DISPLAY");
    // Registers the PNG handler that SaveFile needs.
    wxInitAllImageHandlers();

    // The route runs down from the first box's bottom edge at (150, 160) to y 330, right to x 350,
    // then up to the second box's bottom edge at y 310.
    LinkSegmentList path;
    path.AddSegment(150, 160, 150, 330, kVertical, 1);
    path.AddSegment(150, 330, 350, 330, kHorizontal, 0);
    path.AddSegment(350, 330, 350, 310, kVertical, 1);
    // (150, 220) is where the horizontal line drawn below crosses the first segment; that line
    // runs along y 220 from x 60 to 250.
    path.Segments()[0]->crossings->push_back({150, 220});
    path.Segments()[0]->hasCrossings = 1;

    // The control is fed only through its dispatch members, each looked up by name.
    LinkControl control(nullptr);
    ole::MemberId id = ole::DispIdUnknown;
    ole::Dispatch& dispatch = *control.GetDispatch();
    ole::Variant inner = ole::Variant::Address(&path);
    ole::Variant args[] = {ole::Variant::RefTo(&inner)};
    ASSERT_EQ(dispatch.GetIdOfName("UpdateConnectorList", &id), ole::HrOk);
    ASSERT_EQ(dispatch.Invoke(id, ole::InvokeMethod, {args, 1}, nullptr, nullptr, nullptr),
              ole::HrOk);
    ole::Variant value[] = {ole::Variant::String("12")};
    ASSERT_EQ(dispatch.GetIdOfName("SetTransitionValueFromApp", &id), ole::HrOk);
    ole::Variant ignored;
    ASSERT_EQ(dispatch.Invoke(id, ole::InvokeMethod, {value, 1}, &ignored, nullptr, nullptr),
              ole::HrOk);

    // At 420 by 380, the bitmap holds both boxes, which reach x 400, and the route's lowest point
    // at y 330.
    wxBitmap bitmap(420, 380);
    {
        // The scope ends the memory DC before the bitmap is converted, so all drawing is finished
        // when the image is taken.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ole::WxDrawContext context(dc);
        // The two boxes the link joins, and the crossing link's line.
        context.FrameRect({100, 100, 200, 160}, ole::Black);
        context.FrameRect({300, 250, 400, 310}, ole::Black);
        context.MoveTo({60, 220});
        context.LineTo({250, 220});
        // These bounds are the route's bounding box.
        control.Draw(context, {150, 160, 350, 330});
    }
    const wxImage image = bitmap.ConvertToImage();
    const std::filesystem::path artifacts(ARTIFACTS_DIR);
    std::filesystem::create_directories(artifacts);
    EXPECT_TRUE(image.SaveFile((artifacts / "link_control.png").string(), wxBITMAP_TYPE_PNG));

    // Each point lies on one segment's span: x 150 between y 160 and 330, y 330 between x 150 and
    // 350, and x 350 between y 310 and 330. The point (250, 300) lies inside the corner, off every
    // line.
    EXPECT_TRUE(Dark(image, 150, 250)) << "the first segment";
    EXPECT_TRUE(Dark(image, 250, 330)) << "the middle segment";
    EXPECT_TRUE(Dark(image, 350, 320)) << "the last segment";
    EXPECT_FALSE(Dark(image, 250, 300)) << "nothing between the segments";
    // The point at y 217 is on the first segment but 3 px above the crossing, so it can only be
    // white if the hop erased the line there.
    EXPECT_FALSE(Dark(image, 150, 217)) << "the hop blanks the link around the crossing";
    EXPECT_TRUE(AnyDark(image, {144, 216, 148, 225})) << "the hop's half circle, to the left";
    EXPECT_TRUE(AnyDark(image, {254, 312, 294, 328})) << "the transition value";

    // A selected link: the host's pen draws the connector.
    {
        // The bitmap is not cleared, so the connector is drawn again over the first picture. A
        // blue pen is already selected in the DC before the context wraps it.
        wxMemoryDC dc(bitmap);
        dc.SetPen(wxPen(wxColour(0, 0, 255)));
        ole::WxDrawContext context(dc);
        control.Draw(context, {150, 160, 350, 330});
    }
    const wxImage selected = bitmap.ConvertToImage();
    EXPECT_TRUE(
        selected.SaveFile((artifacts / "link_control_selected.png").string(), wxBITMAP_TYPE_PNG));
    // The raw channels are checked because Dark rejects a blue of 255.
    EXPECT_EQ(selected.GetBlue(150, 250), 255);
    EXPECT_LT(selected.GetRed(150, 250), 128) << "drawn with the host's blue pen";
}

// What a host draws around a self loop through the same context: an open ellipse and a filled
// arrow head.
TEST(LinkPictureTest, DrawsArcsAndFilledHeadsForSelfLoops) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display (Xvfb)";
    WxSession wx;
    ASSERT_TRUE(wx.started());
    wxInitAllImageHandlers();
    wxBitmap bitmap(120, 120);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ole::WxDrawContext context(dc);
        const ole::Rect loop{25, 20, 75, 70};  // e = 50, gap from x 40 to 60 at the bottom
        context.MoveTo({50, 20});
        // The first arc runs from the top point round to (40, 70), and the second runs from (60,
        // 70) back to the top. The checks below expect one arc on each side.
        context.ArcTo(loop, {50, 20}, {40, 70});
        context.MoveTo({60, 70});
        context.ArcTo(loop, {60, 70}, {50, 20});
        // The point (37, 65) lies inside this triangle, which spans x 30 to 40 at y 65.
        const ole::Point head[] = {{40, 60}, {30, 65}, {40, 70}};
        context.FillPolygon(head, {128, 0, 0});
    }
    const wxImage image = bitmap.ConvertToImage();
    const std::filesystem::path artifacts(ARTIFACTS_DIR);
    std::filesystem::create_directories(artifacts);
    EXPECT_TRUE(image.SaveFile((artifacts / "self_loop.png").string(), wxBITMAP_TYPE_PNG));
    // The loop's centre is (50, 45). The first two boxes straddle its left and right edges at
    // mid-height, and the third covers its bottom point (50, 70).
    EXPECT_TRUE(AnyDark(image, {24, 43, 28, 48})) << "the loop's left side";
    EXPECT_TRUE(AnyDark(image, {72, 43, 77, 48})) << "the loop's right side";
    EXPECT_FALSE(AnyDark(image, {48, 67, 53, 72})) << "the gap at the bottom";
    // The exact value 128 shows that the fill colour {128, 0, 0} reached the pixel unmixed.
    EXPECT_EQ(image.GetRed(37, 65), 128) << "the head is filled";
    EXPECT_EQ(image.GetGreen(37, 65), 0);
}

}  // namespace
}  // namespace vpx::controls
