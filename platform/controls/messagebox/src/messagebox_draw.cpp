/*
 * Paints one Message Box state: a filled box, then either a black frame or, for the initial state,
 * a bump edge under a red frame, then the label and the message text inset by kTextInset.
 */
#include "vpx/controls/messagebox.h"

namespace vpx::controls {

namespace {

constexpr ole::Colour kFill = ole::Colour::FromColorRef(0xFFF0DC);          // light blue
constexpr ole::Colour kInitialFrame = ole::Colour::FromColorRef(0x0000FF);  // red
constexpr int kTextInset = 5;

}  // namespace

void DrawMessageBox(ole::DrawContext& dc, const ole::Rect& bounds, const MessageBoxState& state) {
    dc.FillRect(bounds, ole::White);
    dc.FillRect(bounds, kFill);
    if (state.initialState) {
        // The edge is drawn first so that the red frame lies over it.
        dc.DrawBumpEdge(bounds);
        dc.FrameRect(bounds, kInitialFrame);
    } else {
        dc.FrameRect(bounds, ole::Black);
    }
    const ole::Rect text = bounds.Inset(kTextInset);
    if (!state.label.empty()) {
        dc.DrawText(text, state.label + ":", nullptr, ole::Black,
                    ole::TextLeftTop | ole::TextShrinkToFit);
    }
    static const ole::Font kMessageFont{"Arial", 16, 400};
    // The two line breaks start the message below the label line, and that space is left even when
    // there is no label.
    dc.DrawText(text, "\n\n" + state.messageText, &kMessageFont, ole::Black,
                ole::TextWordBreak | ole::TextNoPrefix);
}

}  // namespace vpx::controls
