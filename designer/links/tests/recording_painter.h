// A painter that writes down every call as a line of text.
#pragma once

#include <string>
#include <vector>

#include "vpx/links/link_painter.h"

namespace vpx::links::testing {

// Each override appends exactly one line to calls. Points print as "x,y", rectangles as
// "[left,top,right,bottom]" and colours as "rgb(r,g,b)".
class RecordingPainter : public LinkPainter {
  public:
    // Only the new pen's colour is logged. The pen selected before is returned so the caller can
    // put it back; the first call returns the initial pen.
    Pen SelectPen(const Pen& pen) override {
        calls.push_back("pen " + Colour(pen.colour));
        const Pen previous = current_;
        current_ = pen;
        return previous;
    }
    void MoveTo(LinkPoint to) override { calls.push_back("move " + Point(to)); }
    void LineTo(LinkPoint to) override { calls.push_back("line " + Point(to)); }
    void SetPixel(LinkPoint at, Rgb colour) override {
        calls.push_back("pixel " + Point(at) + " " + Colour(colour));
    }
    void Arc(const LinkRect& box, LinkPoint from, LinkPoint to) override {
        calls.push_back("arc " + Box(box) + " " + Point(from) + " " + Point(to));
    }
    void ArcTo(const LinkRect& box, LinkPoint from, LinkPoint to) override {
        calls.push_back("arcto " + Box(box) + " " + Point(from) + " " + Point(to));
    }
    // The corners are listed in the order the caller passed them, followed by the fill colour.
    void FillPolygon(std::span<const LinkPoint> corners, Rgb colour) override {
        std::string text = "fill";
        for (const LinkPoint& p : corners) {
            text += " " + Point(p);
        }
        calls.push_back(text + " " + Colour(colour));
    }

    std::vector<std::string> calls;

  private:
    static std::string Point(LinkPoint p) {
        return std::to_string(p.x) + "," + std::to_string(p.y);
    }
    static std::string Box(const LinkRect& r) {
        return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
    }
    static std::string Colour(Rgb c) {
        return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
               std::to_string(c.blue) + ")";
    }
    // Because the painter starts with rgb(1,2,3), a final "pen rgb(1,2,3)" in a trace shows that
    // the drawing code restored the pen it found.
    Pen current_{{1, 2, 3}, 1};  // the context's own pen, restored after hops
};

}  // namespace vpx::links::testing
