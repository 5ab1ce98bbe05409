// A DrawContext that records each drawing call as one line of text, for tests of how controls
// draw: "fill l,t,r,b #r.g.b", "frame ...", "bump l,t,r,b", "text l,t,r,b #r.g.b <text>[
// font=<face>][ wrap]"; the line calls as "pen #r.g.b w<width>", "move x,y", "line x,y",
// "pixel x,y #r.g.b", "arc l,t,r,b x,y x,y", "arcto l,t,r,b x,y x,y" and
// "polygon x,y x,y ... #r.g.b".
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

    Pen SelectPen(const Pen& pen) override {
        const Pen previous = pen_;
        pen_ = pen;
        std::ostringstream s;
        s << "pen" << ColourText(pen.colour) << " w" << pen.width;
        calls.push_back(s.str());
        return previous;
    }
    void MoveTo(Point to) override { calls.push_back("move " + Xy(to)); }
    void LineTo(Point to) override { calls.push_back("line " + Xy(to)); }
    void SetPixel(Point at, Colour c) override {
        calls.push_back("pixel " + Xy(at) + ColourText(c));
    }
    void Arc(const Rect& box, Point from, Point to) override {
        calls.push_back(Line("arc", box, nullptr) + " " + Xy(from) + " " + Xy(to));
    }
    void ArcTo(const Rect& box, Point from, Point to) override {
        calls.push_back(Line("arcto", box, nullptr) + " " + Xy(from) + " " + Xy(to));
    }
    void FillPolygon(std::span<const Point> corners, Colour c) override {
        std::string line = "polygon";
        for (const Point& p : corners) {
            line += " " + Xy(p);
        }
        calls.push_back(line + ColourText(c));
    }

    // The pen selected last (black, one pixel, until one is selected).
    const Pen& pen() const { return pen_; }

  private:
    static std::string Xy(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string ColourText(Colour c) {
        std::ostringstream s;
        s << " #" << int(c.red) << "." << int(c.green) << "." << int(c.blue);
        return s.str();
    }

    Pen pen_{Black, 1};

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
