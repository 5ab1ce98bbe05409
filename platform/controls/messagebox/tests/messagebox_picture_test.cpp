// The Message Box drawn by the wx draw context into a bitmap, as the designer's view paints it:
// a label longer than the box is narrow is drawn whole, in a smaller font, not cut at the edge.
// The picture is saved under the build folder's artifacts.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "vpx/controls/messagebox.h"
#include "vpx/ole/wx_draw_context.h"
#include "vpx/ui/testing/wx_session.h"

namespace vpx::controls {
namespace {

using ui::testing::WxSession;

// The dark pixels of the label's rows inside the box's text area (x 5..94, y 5..34).
std::vector<bool> LabelInk(const wxImage& image) {
    std::vector<bool> ink;
    for (int y = 5; y < 35; ++y) {
        for (int x = 5; x < 95; ++x) {
            ink.push_back(image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 &&
                          image.GetBlue(x, y) < 100);
        }
    }
    return ink;
}

// A white picture of 200 x 60 pixels drawn by draw.
template <typename Draw>
wxImage Picture(Draw draw) {
    wxBitmap bitmap(200, 60);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ole::WxDrawContext context(dc);
        draw(dc, context);
    }
    return bitmap.ConvertToImage();
}

TEST(MessageBoxPictureTest, ALabelWiderThanTheBoxIsDrawnWholeInASmallerFont) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display (Xvfb)";
    WxSession wx;
    ASSERT_TRUE(wx.started()) << "wx did not start on " << std::getenv("DISPLAY");
    wxInitAllImageHandlers();

    // A box of the designer's smallest width: its text area is 90 pixels wide.
    const ole::Rect box{0, 0, 100, 60};
    MessageBoxState state;
    state.label = "Message_Box_4";
    const wxImage drawn = Picture([&](wxDC& dc, ole::DrawContext& context) {
        ASSERT_GT(dc.GetTextExtent("Message_Box_4:").x, 90) << "the label is wider than the box";
        DrawMessageBox(context, box, state);
    });
    const std::filesystem::path dir = ARTIFACTS_DIR;
    std::filesystem::create_directories(dir);
    drawn.SaveFile((dir / "messagebox-long-label.png").string(), wxBITMAP_TYPE_PNG);

    // What a label cut at the box's edge looks like: the part that fits, in the usual font.
    const wxImage cut = Picture([&](wxDC& dc, ole::DrawContext& context) {
        std::string part = "Message_Box_4:";
        while (dc.GetTextExtent(wxString::FromUTF8(part)).x > 90) {
            part.pop_back();
        }
        context.DrawText(box.Inset(5), part, nullptr, ole::Black, ole::TextLeftTop);
    });
    const std::vector<bool> ink = LabelInk(drawn);
    EXPECT_NE(std::count(ink.begin(), ink.end(), true), 0) << "the label is drawn";
    EXPECT_NE(ink, LabelInk(cut)) << "the label is drawn whole, not cut at the box's edge";
}

}  // namespace
}  // namespace vpx::controls
