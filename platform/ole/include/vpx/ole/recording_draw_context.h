// A DrawContext that records each drawing call as one line of text, for tests of how controls
// draw: "fill l,t,r,b #r.g.b", "frame ...", "bump l,t,r,b", "text l,t,r,b #r.g.b <text>[
// font=<face>][ wrap]".
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "vpx/ole/draw.h"

namespace vpx::ole {

class RecordingDrawContext : public DrawContext {
  public:
    std::vector<std::string> calls;

    void FillRect(const Rect& r, Colour c) override { calls.push_back(Line("fill", r, &c)); }
    void FrameRect(const Rect& r, Colour c) override { calls.push_back(Line("frame", r, &c)); }
    void DrawBumpEdge(const Rect& r) override { calls.push_back(Line("bump", r, nullptr)); }
    void DrawText(const Rect& r, std::string_view text, const Font* font, Colour c,
                  unsigned flags) override {
        std::string line = Line("text", r, &c) + " " + std::string(text);
        if (font != nullptr && !font->face.empty()) {
            line += " font=" + font->face;
        }
        if ((flags & TextWordBreak) != 0) {
            line += " wrap";
        }
        calls.push_back(line);
    }

  private:
    static std::string Line(const char* op, const Rect& r, const Colour* c) {
        std::ostringstream s;
        s << op << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        if (c != nullptr) {
            s << " #" << int(c->red) << "." << int(c->green) << "." << int(c->blue);
        }
        return s.str();
    }
};

}  // namespace vpx::ole
