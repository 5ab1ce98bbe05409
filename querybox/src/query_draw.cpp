#include "vpx/querybox/display_text.h"
#include "vpx/querybox/inquiret_ctrl.h"

namespace vpx::querybox {

namespace {

constexpr ole::Colour kFill = ole::Colour::FromColorRef(0xCEFFFF);          // light yellow
constexpr ole::Colour kInitialFrame = ole::Colour::FromColorRef(0x0000FF);  // red
constexpr int kTextInset = 5;

}  // namespace

void DrawQueryBox(ole::DrawContext& dc, const ole::Rect& bounds, const std::string& label,
                  const std::string& initialState, const std::string& query) {
    dc.FillRect(bounds, ole::White);
    dc.FillRect(bounds, kFill);
    // Only the exact text "FALSE" marks an ordinary box.
    if (initialState == "FALSE") {
        dc.FrameRect(bounds, ole::Black);
    } else {
        dc.DrawBumpEdge(bounds);
        dc.FrameRect(bounds, kInitialFrame);
    }
    const ole::Rect text = bounds.Inset(kTextInset);
    // The host draws UTF-8; a label or statement in another single-byte text shows as Latin-1.
    dc.DrawText(text, label.empty() ? label : DisplayText(label) + ":", nullptr, ole::Black,
                ole::TextLeftTop | ole::TextShrinkToFit);
    static const ole::Font kQueryFont{"Arial", 16, 400};
    dc.DrawText(text, "\n\n" + DisplayText(query), &kQueryFont, ole::Black,
                ole::TextWordBreak | ole::TextNoPrefix);
}

}  // namespace vpx::querybox
