// A DrawContext over a wx device context, for hosts that paint controls in a wx window
// (target platform_ole_wx).
#pragma once

#include <wx/dc.h>

#include "vpx/ole/draw.h"

namespace vpx::ole {

class WxDrawContext : public DrawContext {
  public:
    explicit WxDrawContext(wxDC& dc) : dc_(dc) {}

    void FillRect(const Rect& rect, Colour colour) override;
    void FrameRect(const Rect& rect, Colour colour) override;
    void DrawBumpEdge(const Rect& rect) override;
    void DrawText(const Rect& rect, std::string_view text, const Font* font, Colour colour,
                  unsigned flags) override;

  private:
    wxDC& dc_;
};

}  // namespace vpx::ole
