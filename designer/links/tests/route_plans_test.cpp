// Every route variant with its points written out by hand, the equality edges of the route
// selection and of the placement test, and routes at negative coordinates.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "route_test_support.h"
#include "vpx/links/link_routing.h"
#include "vpx/links/path_check.h"
#include "vpx/links/segment_drag.h"

using namespace vpx;
using namespace vpx::links;

namespace {

using Seg = std::array<int32_t, 4>;  // x1, y1, x2, y2 in stored order

// From this box, start side 1 leaves at the bottom centre (150,160), side 2 at the right
// (200,130), side 3 at the top (150,100) and side 4 at the left (100,130), as the table rows show.
constexpr LinkRect kS{100, 100, 200, 160};  // centre (150, 130)

// Keeps each segment's points in stored order, which does not always follow the direction of
// travel. In 11a the path reaches x 80 at y 180 and climbs to 80, yet that segment is stored as
// (80,80)-(80,180).
std::vector<Seg> StoredSegments(const LinkSegmentList& path) {
    std::vector<Seg> out;
    for (const auto& s : path.Segments()) {
        out.push_back({s->x1, s->y1, s->x2, s->y2});
    }
    return out;
}

// Builds a one-line text of a path's segments for failure messages.
std::string Describe(const std::vector<Seg>& segments) {
    std::string text;
    for (const Seg& s : segments) {
        text += "(" + std::to_string(s[0]) + "," + std::to_string(s[1]) + ")-(" +
                std::to_string(s[2]) + "," + std::to_string(s[3]) + ") ";
    }
    return text;
}

// The code's tens digit is the start side and its units digit the end side, so 23 runs from the
// right of the start box to the top of the end box. route is the name SelectRoute must give.
struct VariantCase {
    const char* label;
    int32_t code;
    LinkRect end;
    LinkRect start;
    const char* route;
    std::vector<Seg> segments;
};

// Lets gtest print a failing parameter by its label instead of by the struct's bytes.
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.label;
}

class RouteVariant : public testing::TestWithParam<VariantCase> {};

TEST_P(RouteVariant, BuildsTheWrittenPointsInStoredOrder) {
    const VariantCase& c = GetParam();
    // The placement is classified with the end box first. The same placement is passed both to the
    // name check and to RouteLink.
    const Placement placement = ClassifyBoxPlacement(c.end, c.start);
    EXPECT_STREQ(RouteName(SelectRoute(c.code, placement, c.end, c.start)), c.route);

    // Side numbers come from the code, e.g. 41 gives start side 4 and end side 1.
    BasicRoutedLink link(&c.start, &c.end, c.code / 10, c.code % 10);
    NullListener listener;
    RouteLink(link, placement, &c.end, &c.start, listener);
    const auto segments = StoredSegments(link.Path());
    EXPECT_EQ(segments, c.segments) << "got " << Describe(segments);

    const auto& built = link.Path().Segments();
    for (std::size_t k = 0; k < built.size(); ++k) {
        const bool boxEnd = k == 0 || k + 1 == built.size();
        EXPECT_EQ(built[k]->endFlag, boxEnd ? 1 : 0) << "end flag of segment " << k + 1;
        // When the start side is top or bottom, the first segment is vertical and every even index
        // is vertical; otherwise the even indices are horizontal. For 21a_EndAboveCentre, index 0
        // is (200,130)-(350,130), horizontal, and index 1 is vertical.
        const bool firstVertical = c.code / 10 == kSideBottom || c.code / 10 == kSideTop;
        const bool vertical = (k % 2 == 0) == firstVertical;
        EXPECT_EQ(built[k]->orientation, vertical ? kVertical : kHorizontal)
            << "orientation of segment " << k + 1;
    }
}

// Start box S = (100, 100, 200, 160) unless a row gives its own.
const VariantCase kVariants[] = {
    {"D_EndRight",
     11,
     {300, 250, 400, 310},
     kS,
     "D",
     {{150, 160, 150, 330}, {150, 330, 350, 330}, {350, 330, 350, 310}}},
    {"D_Overlapping",
     11,
     {150, 120, 250, 180},
     kS,
     "D",
     {{150, 160, 150, 200}, {150, 200, 200, 200}, {200, 200, 200, 180}}},
    {"D_NegativeCoordinates",
     11,
     {-60, -50, -1, 10},
     {-200, -160, -101, -100},
     "D",
     {{-150, -100, -150, 30}, {-150, 30, -30, 30}, {-30, 30, -30, 10}}},
    {"11a",
     11,
     {120, 0, 220, 60},
     kS,
     "11a",
     {{150, 160, 150, 180},
      {150, 180, 80, 180},
      {80, 80, 80, 180},
      {80, 80, 170, 80},
      {170, 80, 170, 60}}},
    {"11b",
     11,
     {120, 300, 220, 360},
     kS,
     "11b",
     {{150, 160, 150, 230},
      {150, 230, 100, 230},
      {100, 380, 100, 230},
      {100, 380, 170, 380},
      {170, 380, 170, 360}}},
    {"12a_EndBelow",
     12,
     {300, 220, 400, 280},
     kS,
     "12a",
     {{150, 160, 150, 190}, {150, 190, 420, 190}, {420, 250, 420, 190}, {420, 250, 400, 250}}},
    {"12a_Otherwise",
     12,
     {300, 120, 400, 180},
     kS,
     "12a",
     {{150, 160, 150, 200}, {150, 200, 420, 200}, {420, 200, 420, 150}, {420, 150, 400, 150}}},
    {"12a_OverlapRightOfCentre",
     12,
     {160, 120, 260, 180},
     kS,
     "12a",
     {{150, 160, 150, 200}, {150, 200, 280, 200}, {280, 200, 280, 150}, {280, 150, 260, 150}}},
    {"12b", 12, {0, 150, 80, 190}, kS, "12b", {{150, 160, 150, 170}, {150, 170, 80, 170}}},
    {"12c",
     12,
     {0, 100, 80, 140},
     kS,
     "12c",
     {{150, 160, 150, 180}, {150, 180, 90, 180}, {90, 120, 90, 180}, {90, 120, 80, 120}}},
    {"12c_Overlapping",
     12,
     {50, 120, 140, 180},
     kS,
     "12c",
     {{150, 160, 150, 180}, {150, 180, 120, 180}, {120, 150, 120, 180}, {120, 150, 140, 150}}},
    {"12d",
     12,
     {150, 0, 250, 60},
     kS,
     "12d",
     {{150, 160, 150, 180}, {150, 180, 270, 180}, {270, 30, 270, 180}, {270, 30, 250, 30}}},
    {"12e_EndRightOfCentre",
     12,
     {120, 200, 220, 260},
     kS,
     "12e",
     {{150, 160, 150, 180}, {150, 180, 240, 180}, {240, 230, 240, 180}, {240, 230, 220, 230}}},
    {"12e_Otherwise",
     12,
     {50, 200, 140, 260},
     kS,
     "12e",
     {{150, 160, 150, 230}, {150, 230, 140, 230}}},
    {"13a",
     13,
     {300, 150, 400, 210},
     kS,
     "13a",
     {{150, 160, 150, 180},
      {150, 180, 250, 180},
      {250, 130, 250, 180},
      {250, 130, 350, 130},
      {350, 130, 350, 150}}},
    {"13a_Overlapping",
     13,
     {120, 120, 220, 180},
     kS,
     "13a",
     {{150, 160, 150, 180},
      {150, 180, 160, 180},
      {160, 100, 160, 180},
      {160, 100, 170, 100},
      {170, 100, 170, 120}}},
    {"13b",
     13,
     {300, 250, 400, 310},
     kS,
     "13b",
     {{150, 160, 150, 205}, {150, 205, 350, 205}, {350, 205, 350, 250}}},
    {"13c",
     13,
     {120, 0, 220, 60},
     kS,
     "13c",
     {{150, 160, 150, 180},
      {150, 180, 240, 180},
      {240, -20, 240, 180},
      {240, -20, 170, -20},
      {170, -20, 170, 0}}},
    {"14a",
     14,
     {300, 100, 400, 160},
     kS,
     "14a",
     {{150, 160, 150, 180}, {150, 180, 250, 180}, {250, 130, 250, 180}, {250, 130, 300, 130}}},
    {"14b", 14, {300, 200, 400, 260}, kS, "14b", {{150, 160, 150, 230}, {150, 230, 300, 230}}},
    {"14c_EndBottomLower",
     14,
     {0, 150, 60, 250},
     kS,
     "14c",
     {{150, 160, 150, 270}, {150, 270, -20, 270}, {-20, 200, -20, 270}, {-20, 200, 0, 200}}},
    {"14c_Otherwise",
     14,
     {0, 100, 60, 160},
     kS,
     "14c",
     {{150, 160, 150, 180}, {150, 180, -20, 180}, {-20, 130, -20, 180}, {-20, 130, 0, 130}}},
    {"14d",
     14,
     {0, 200, 60, 260},
     kS,
     "14d",
     {{150, 160, 150, 180}, {150, 180, -20, 180}, {-20, 230, -20, 180}, {-20, 230, 0, 230}}},
    {"14e_EndFurtherLeft",
     14,
     {50, 0, 150, 60},
     kS,
     "14e",
     {{150, 160, 150, 180}, {150, 180, 30, 180}, {30, 30, 30, 180}, {30, 30, 50, 30}}},
    {"14e_Otherwise",
     14,
     {90, 0, 190, 60},
     kS,
     "14e",
     {{150, 160, 150, 180}, {150, 180, 80, 180}, {80, 30, 80, 180}, {80, 30, 90, 30}}},
    {"21a_EndAboveCentre",
     21,
     {300, 50, 400, 110},
     kS,
     "21a",
     {{200, 130, 350, 130}, {350, 130, 350, 110}}},
    {"21a_Otherwise",
     21,
     {300, 150, 400, 210},
     kS,
     "21a",
     {{200, 130, 250, 130}, {250, 230, 250, 130}, {250, 230, 350, 230}, {350, 230, 350, 210}}},
    {"21b_EndAbove",
     21,
     {0, 0, 80, 60},
     kS,
     "21b",
     {{200, 130, 220, 130}, {220, 80, 220, 130}, {220, 80, 40, 80}, {40, 80, 40, 60}}},
    {"21b_EndBottomLower",
     21,
     {100, 300, 200, 360},
     {300, 100, 400, 160},
     "21b",
     {{400, 130, 420, 130}, {420, 380, 420, 130}, {420, 380, 150, 380}, {150, 380, 150, 360}}},
    {"21b_Otherwise",
     21,
     {0, 100, 80, 170},
     kS,
     "21b",
     {{200, 130, 220, 130}, {220, 180, 220, 130}, {220, 180, 40, 180}, {40, 180, 40, 170}}},
    {"22a_EndSpansCentre",
     22,
     {300, 100, 400, 160},
     kS,
     "22a",
     {{200, 130, 250, 130},
      {250, 180, 250, 130},
      {250, 180, 420, 180},
      {420, 130, 420, 180},
      {420, 130, 400, 130}}},
    {"22a_Otherwise",
     22,
     {300, 200, 400, 260},
     kS,
     "22a",
     {{200, 130, 420, 130}, {420, 230, 420, 130}, {420, 230, 400, 230}}},
    {"22b_EndSpansCentre",
     22,
     {0, 100, 80, 160},
     kS,
     "22b",
     {{200, 130, 220, 130},
      {220, 180, 220, 130},
      {220, 180, 90, 180},
      {90, 130, 90, 180},
      {90, 130, 80, 130}}},
    {"22b_Otherwise",
     22,
     {0, 200, 80, 260},
     kS,
     "22b",
     {{200, 130, 220, 130}, {220, 230, 220, 130}, {220, 230, 80, 230}}},
    {"22c_EndFurtherRight",
     22,
     {150, 0, 250, 60},
     kS,
     "22c",
     {{200, 130, 270, 130}, {270, 30, 270, 130}, {270, 30, 250, 30}}},
    {"22c_Otherwise",
     22,
     {120, 0, 210, 60},
     kS,
     "22c",
     {{200, 130, 220, 130}, {220, 30, 220, 130}, {220, 30, 210, 30}}},
    {"23a_EndTopAboveCentre",
     23,
     {300, 100, 400, 160},
     kS,
     "23a",
     {{200, 130, 250, 130}, {250, 80, 250, 130}, {250, 80, 350, 80}, {350, 80, 350, 100}}},
    {"23a_Otherwise",
     23,
     {300, 150, 400, 210},
     kS,
     "23a",
     {{200, 130, 350, 130}, {350, 130, 350, 150}}},
    {"23b_HighEnd",
     23,
     {0, 0, 80, 60},
     kS,
     "23b",
     {{200, 130, 220, 130}, {220, -20, 220, 130}, {220, -20, 40, -20}, {40, -20, 40, 0}}},
    {"23b_LowEnd",
     23,
     {0, 120, 80, 180},
     kS,
     "23b",
     {{200, 130, 220, 130}, {220, 80, 220, 130}, {220, 80, 40, 80}, {40, 80, 40, 120}}},
    {"23b_CentreRightOfStart",
     23,
     {180, 200, 280, 260},
     kS,
     "23b",
     {{200, 130, 230, 130}, {230, 130, 230, 200}}},
    {"23b_Otherwise",
     23,
     {50, 200, 150, 260},
     kS,
     "23b",
     {{200, 130, 220, 130}, {220, 180, 220, 130}, {220, 180, 100, 180}, {100, 180, 100, 200}}},
    {"24a",
     24,
     {300, 150, 400, 210},
     kS,
     "24a",
     {{200, 130, 250, 130}, {250, 180, 250, 130}, {250, 180, 300, 180}}},
    {"24b_EndAbove",
     24,
     {0, 0, 80, 60},
     kS,
     "24b",
     {{200, 130, 220, 130},
      {220, 80, 220, 130},
      {220, 80, -20, 80},
      {-20, 30, -20, 80},
      {-20, 30, 0, 30}}},
    {"24b_EndBottomHigher",
     24,
     {0, 100, 80, 150},
     kS,
     "24b",
     {{200, 130, 220, 130},
      {220, 80, 220, 130},
      {220, 80, -20, 80},
      {-20, 125, -20, 80},
      {-20, 125, 0, 125}}},
    {"24b_Otherwise",
     24,
     {0, 150, 80, 210},
     kS,
     "24b",
     {{200, 130, 220, 130},
      {220, 230, 220, 130},
      {220, 230, -20, 230},
      {-20, 180, -20, 230},
      {-20, 180, 0, 180}}},
    {"24c",
     24,
     {150, 200, 250, 260},
     kS,
     "24c",
     {{200, 130, 270, 130},
      {270, 280, 270, 130},
      {270, 280, 130, 280},
      {130, 230, 130, 280},
      {130, 230, 150, 230}}},
    {"31a_EndWellAbove",
     31,
     {300, 0, 400, 60},
     kS,
     "31a",
     {{150, 100, 150, 80}, {150, 80, 350, 80}, {350, 80, 350, 60}}},
    {"31a_Otherwise",
     31,
     {300, 150, 400, 210},
     kS,
     "31a",
     {{150, 100, 150, 80},
      {150, 80, 250, 80},
      {250, 230, 250, 80},
      {250, 230, 350, 230},
      {350, 230, 350, 210}}},
    {"31b_EndRightAndWider",
     31,
     {160, 200, 260, 260},
     kS,
     "31b",
     {{150, 100, 150, 80},
      {150, 80, 280, 80},
      {280, 280, 280, 80},
      {280, 280, 210, 280},
      {210, 280, 210, 260}}},
    {"31b_EndRightOfCentre",
     31,
     {160, 200, 190, 260},
     kS,
     "31b",
     {{150, 100, 150, 80},
      {150, 80, 80, 80},
      {80, 280, 80, 80},
      {80, 280, 175, 280},
      {175, 280, 175, 260}}},
    {"31b_Otherwise",
     31,
     {50, 200, 150, 260},
     kS,
     "31b",
     {{150, 100, 150, 80},
      {150, 80, 30, 80},
      {30, 280, 30, 80},
      {30, 280, 100, 280},
      {100, 280, 100, 260}}},
    {"32a_EndCentreAbove", 32, {0, 0, 80, 60}, kS, "32a", {{150, 100, 150, 30}, {150, 30, 80, 30}}},
    {"32a_OverlapAboveLeftOfCentre",
     32,
     {50, 0, 140, 60},
     kS,
     "32a",
     {{150, 100, 150, 30}, {150, 30, 140, 30}}},
    {"32a_Otherwise",
     32,
     {0, 150, 80, 210},
     kS,
     "32a",
     {{150, 100, 150, 80}, {150, 80, 90, 80}, {90, 180, 90, 80}, {90, 180, 80, 180}}},
    {"32b_EndAbove",
     32,
     {300, 0, 400, 60},
     kS,
     "32b",
     {{150, 100, 150, 80}, {150, 80, 420, 80}, {420, 30, 420, 80}, {420, 30, 400, 30}}},
    {"32b_Otherwise",
     32,
     {300, 150, 400, 210},
     kS,
     "32b",
     {{150, 100, 150, 80}, {150, 80, 420, 80}, {420, 180, 420, 80}, {420, 180, 400, 180}}},
    {"33a",
     33,
     {300, 150, 400, 210},
     kS,
     "33a",
     {{150, 100, 150, 80}, {150, 80, 350, 80}, {350, 80, 350, 150}}},
    {"33b",
     33,
     {120, 0, 220, 60},
     kS,
     "33b",
     {{150, 100, 150, 80},
      {150, 80, 240, 80},
      {240, -20, 240, 80},
      {240, -20, 170, -20},
      {170, -20, 170, 0}}},
    {"33c_EndCentreBeside",
     33,
     {180, 200, 280, 260},
     kS,
     "33c",
     {{150, 100, 150, 80}, {150, 80, 230, 80}, {230, 80, 230, 200}}},
    {"33c_Otherwise",
     33,
     {120, 200, 220, 260},
     kS,
     "33c",
     {{150, 100, 150, 80},
      {150, 80, 220, 80},
      {220, 180, 220, 80},
      {220, 180, 170, 180},
      {170, 180, 170, 200}}},
    {"34a_EndCentreAbove",
     34,
     {300, 0, 400, 60},
     kS,
     "34a",
     {{150, 100, 150, 30}, {150, 30, 300, 30}}},
    {"34a_Otherwise",
     34,
     {300, 150, 400, 210},
     kS,
     "34a",
     {{150, 100, 150, 80}, {150, 80, 250, 80}, {250, 180, 250, 80}, {250, 180, 300, 180}}},
    {"34b_EndWellAbove",
     34,
     {0, 0, 60, 60},
     kS,
     "34b",
     {{150, 100, 150, 80}, {150, 80, -20, 80}, {-20, 30, -20, 80}, {-20, 30, 0, 30}}},
    {"34b_Otherwise",
     34,
     {0, 150, 60, 210},
     kS,
     "34b",
     {{150, 100, 150, 80}, {150, 80, -20, 80}, {-20, 180, -20, 80}, {-20, 180, 0, 180}}},
    {"34b_StartLeftFurther",
     34,
     {130, 200, 230, 260},
     kS,
     "34b",
     {{150, 100, 150, 80}, {150, 80, 80, 80}, {80, 230, 80, 80}, {80, 230, 130, 230}}},
    {"41a_EndAbove",
     41,
     {300, 0, 400, 60},
     kS,
     "41a",
     {{100, 130, 80, 130}, {80, 80, 80, 130}, {80, 80, 350, 80}, {350, 80, 350, 60}}},
    {"41a_EndBottomBeside",
     41,
     {300, 80, 400, 140},
     kS,
     "41a",
     {{100, 130, 80, 130}, {80, 180, 80, 130}, {80, 180, 350, 180}, {350, 180, 350, 140}}},
    {"41a_Otherwise",
     41,
     {300, 150, 400, 210},
     kS,
     "41a",
     {{100, 130, 80, 130}, {80, 230, 80, 130}, {80, 230, 350, 230}, {350, 230, 350, 210}}},
    {"41b_EndAboveCentre", 41, {0, 0, 60, 60}, kS, "41b", {{100, 130, 30, 130}, {30, 130, 30, 60}}},
    {"41b_Otherwise",
     41,
     {0, 150, 60, 210},
     kS,
     "41b",
     {{100, 130, 80, 130}, {80, 230, 80, 130}, {80, 230, 30, 230}, {30, 230, 30, 210}}},
    {"42a",
     42,
     {0, 150, 60, 210},
     kS,
     "42a",
     {{100, 130, 80, 130}, {80, 180, 80, 130}, {80, 180, 60, 180}}},
    {"42b_EndAbove",
     42,
     {300, 0, 400, 60},
     kS,
     "42b",
     {{100, 130, 80, 130},
      {80, 80, 80, 130},
      {80, 80, 420, 80},
      {420, 30, 420, 80},
      {420, 30, 400, 30}}},
    {"42b_EndBottomHigher",
     42,
     {300, 80, 400, 140},
     kS,
     "42b",
     {{100, 130, 80, 130},
      {80, 60, 80, 130},
      {80, 60, 420, 60},
      {420, 110, 420, 60},
      {420, 110, 400, 110}}},
    {"42b_Otherwise",
     42,
     {300, 120, 400, 200},
     kS,
     "42b",
     {{100, 130, 80, 130},
      {80, 220, 80, 130},
      {80, 220, 420, 220},
      {420, 160, 420, 220},
      {420, 160, 400, 160}}},
    {"43a_EndTopAboveCentre",
     43,
     {0, 100, 60, 160},
     kS,
     "43a",
     {{100, 130, 80, 130}, {80, 80, 80, 130}, {80, 80, 30, 80}, {30, 80, 30, 100}}},
    {"43a_Otherwise", 43, {0, 150, 60, 210}, kS, "43a", {{100, 130, 30, 130}, {30, 130, 30, 150}}},
    {"43b_EndBelow",
     43,
     {300, 200, 400, 260},
     kS,
     "43b",
     {{100, 130, 80, 130}, {80, 180, 80, 130}, {80, 180, 350, 180}, {350, 180, 350, 200}}},
    {"43b_Otherwise",
     43,
     {300, 100, 400, 160},
     kS,
     "43b",
     {{100, 130, 80, 130}, {80, 80, 80, 130}, {80, 80, 350, 80}, {350, 80, 350, 100}}},
    {"44a_EndCentreBeside",
     44,
     {0, 100, 60, 160},
     kS,
     "44a",
     {{100, 130, 80, 130},
      {80, 80, 80, 130},
      {80, 80, -20, 80},
      {-20, 130, -20, 80},
      {-20, 130, 0, 130}}},
    {"44a_Otherwise",
     44,
     {0, 150, 60, 210},
     kS,
     "44a",
     {{100, 130, -20, 130}, {-20, 180, -20, 130}, {-20, 180, 0, 180}}},
    {"44b_EndCentreBeside",
     44,
     {300, 100, 400, 160},
     kS,
     "44b",
     {{100, 130, 80, 130},
      {80, 80, 80, 130},
      {80, 80, 250, 80},
      {250, 130, 250, 80},
      {250, 130, 300, 130}}},
    {"44b_Otherwise",
     44,
     {150, 300, 250, 360},
     kS,
     "44b",
     {{100, 130, 80, 130}, {80, 330, 80, 130}, {80, 330, 150, 330}}},
};

// In the rows, legs clear the boxes by 20. For D_EndRight, the drop reaches 330, which is the
// lower bottom 310 plus 20, and crosses to the end centre x 350. For D_NegativeCoordinates, the
// end centre is (-60 + -1)/2 = -30.5, stored as -30. For 11a, the leg at x 80 is the smaller left
// edge 100 minus 20, and the climb stops at 80, the end bottom 60 plus 20. Each row's label
// becomes its test name.
INSTANTIATE_TEST_SUITE_P(AllRoutes, RouteVariant, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<VariantCase>& info) {
                             return std::string(info.param.label);
                         });

// Each pair of rows differs by one pixel on either side of one selection test.
struct EdgeCase {
    const char* label;
    int32_t code;
    LinkRect end;
    const char* route;
};

// Each pair differs by one pixel across a test of the selection; S = (100, 100, 200, 160).
const EdgeCase kEdges[] = {
    {"11_EndBottomEqualsStartTop_Default", 11, {120, 0, 220, 100}, "D"},
    {"11_EndBottomOneAbove_11a", 11, {120, 0, 220, 99}, "11a"},
    {"11_EndTopEqualsStartBottom_Default", 11, {120, 160, 220, 200}, "D"},
    {"11_EndTopOneBelow_11b", 11, {120, 161, 220, 200}, "11b"},
    {"12_EndBottomEqualsStartTop_12d", 12, {120, 0, 220, 100}, "12d"},
    {"12_EndTopEqualsStartBottom_12e", 12, {120, 160, 220, 200}, "12e"},
    {"12_EndLeftAtCentre_12a", 12, {150, 120, 250, 180}, "12a"},
    {"12_EndLeftLeftOfCentre_12c", 12, {149, 120, 250, 180}, "12c"},
    {"12_EndCentreAtStartBottom_12b", 12, {0, 140, 80, 180}, "12b"},
    {"12_EndCentreAboveStartBottom_12c", 12, {0, 139, 80, 179}, "12c"},
    {"13_EndTopAtClearance_13b", 13, {300, 180, 400, 240}, "13b"},
    {"13_EndTopInsideClearance_13a", 13, {300, 179, 400, 240}, "13a"},
    {"14_EndCentreAtClearance_14b", 14, {300, 160, 400, 200}, "14b"},
    {"14_EndCentreInsideClearance_14a", 14, {300, 159, 400, 199}, "14a"},
    {"32_EndRightAtCentre_32b", 32, {50, 0, 150, 100}, "32b"},
    {"32_EndRightLeftOfCentre_32a", 32, {50, 0, 149, 100}, "32a"},
    {"43_EndRightAtStartLeft_43a", 43, {0, 0, 100, 60}, "43a"},
    {"43_EndRightPastStartLeft_43b", 43, {0, 0, 101, 60}, "43b"},
};

// Uses kS as the start box for every row and checks only the route chosen.
class RouteSelectionEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(RouteSelectionEdge, ChoosesTheRouteOnEachSideOfTheTest) {
    const EdgeCase& c = GetParam();
    // Examples of where each test falls. For code 11, an end bottom equal to the start top (100)
    // still gives D, and 99 gives 11a. For code 13, an end top at 180, the start bottom plus 20,
    // gives 13b, and 179 gives 13a. For code 14, an end centre of (160+200)/2 = 180 gives 14b,
    // while (159+199)/2 = 179 gives 14a.
    EXPECT_STREQ(RouteName(SelectRoute(c.code, ClassifyBoxPlacement(c.end, kS), c.end, kS)),
                 c.route);
}

INSTANTIATE_TEST_SUITE_P(Edges, RouteSelectionEdge, testing::ValuesIn(kEdges),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.label);
                         });

// Boxes that only share an edge count as overlapping. An end left of 200 against the start right
// of 200 gives Overlapping, and 201 gives EndRight. An end right of 100 against the start left
// gives Overlapping, and 99 gives EndLeft.
TEST(ClassifyBoxPlacement, TouchingBoxesCountAsOverlapping) {
    EXPECT_EQ(ClassifyBoxPlacement({200, 0, 300, 50}, kS), Placement::Overlapping);
    EXPECT_EQ(ClassifyBoxPlacement({201, 0, 300, 50}, kS), Placement::EndRight);
    EXPECT_EQ(ClassifyBoxPlacement({0, 0, 100, 50}, kS), Placement::Overlapping);
    EXPECT_EQ(ClassifyBoxPlacement({0, 0, 99, 50}, kS), Placement::EndLeft);
    // The numeric values of the three placements are fixed here.
    EXPECT_EQ(static_cast<int32_t>(Placement::EndRight), 4344979);
    EXPECT_EQ(static_cast<int32_t>(Placement::EndLeft), 4344450);
    EXPECT_EQ(static_cast<int32_t>(Placement::Overlapping), 4344841);
}

TEST(SelectRoute, CodesOutsideTheSixteenChooseNothing) {
    // Any code whose two digits are not both 1 to 4 selects RouteId::None. This includes 0,
    // multiples of ten, codes with a digit 5, 99 and a negative code.
    for (int32_t code : {0, 10, 15, 20, 25, 40, 45, 50, 99, -11}) {
        EXPECT_EQ(SelectRoute(code, Placement::EndRight, {300, 0, 400, 60}, kS), RouteId::None)
            << code;
    }
}

}  // namespace

namespace {

struct ThroughCase {
    const char* label;
    int32_t code;
    LinkRect start;
    LinkRect end;
    // Names which box the route is expected to cross: the start box when true, otherwise the end
    // box.
    bool throughStart;  // else through the end box
};

void PrintTo(const ThroughCase& c, std::ostream* os) {
    *os << c.label;
}

// Checks each pair of consecutive plan points with SegmentRunsThroughBox and stops at the first
// pair that enters the box. A plan with fewer than two points counts as clear.
bool RunsClearOf(const RoutePlan& plan, const LinkRect& box) {
    for (int32_t k = 1; k < plan.count; ++k) {
        if (SegmentRunsThroughBox(plan.points[k - 1], plan.points[k], box)) {
            return false;
        }
    }
    return true;
}

class RouteThroughBox : public testing::TestWithParam<ThroughCase> {};

// Routes a real link exactly as RouteVariant does, with sides taken from the code and placement
// from the end box first, then converts its path for the path checks.
SegmentPath RoutedPath(const ThroughCase& c) {
    BasicRoutedLink link(&c.start, &c.end, c.code / 10, c.code % 10);
    NullListener listener;
    RouteLink(link, ClassifyBoxPlacement(c.end, c.start), &c.end, &c.start, listener);
    return PathOf(link.Path());
}

// Boxes too close for any route that keeps the clearance: the route stays as the case gives it,
// through the inside of one of the boxes.
TEST_P(RouteThroughBox, CrossesTheInsideOfTheBox) {
    const ThroughCase& c = GetParam();
    const SegmentPath path = RoutedPath(c);
    // RunsThroughBox gives nullopt only when no segment enters the box, so these rows must return
    // a value.
    EXPECT_NE(RunsThroughBox(path, c.throughStart ? c.start : c.end), std::nullopt)
        << Describe(path);
}

// One box pair can cross different boxes under different codes. The pair used for 31a and 34b
// crosses the start box for 31a and the end box for 34b. The touching pair shared by 43b and D
// meets along y -202.
const ThroughCase kThrough[] = {
    {"21b_EndTouchingStartTop", 21, {119, 165, 292, 354}, {177, 58, 359, 165}, true},
    {"31a_EndJustAboveStart", 31, {-350, 109, -303, 309}, {-382, 14, -268, 93}, true},
    {"34b_EndJustAboveStart", 34, {-350, 109, -303, 309}, {-382, 14, -268, 93}, false},
    {"43b_EndTouchingStartBottom", 43, {-328, -371, -226, -202}, {-326, -202, -210, -109}, true},
    {"D_EndTouchingStartBottom", 11, {-328, -371, -226, -202}, {-326, -202, -210, -109}, false},
    {"D_EndTouchingStartTop", 11, {119, 165, 292, 354}, {177, 58, 359, 165}, true},
};

INSTANTIATE_TEST_SUITE_P(AsWritten, RouteThroughBox, testing::ValuesIn(kThrough),
                         [](const testing::TestParamInfo<ThroughCase>& info) {
                             return std::string(info.param.label);
                         });

class RouteClearOfBoxes : public testing::TestWithParam<ThroughCase> {};

// Routes that the cases would run through a box: a route between the same two sides runs
// clear of both boxes instead.
TEST_P(RouteClearOfBoxes, RunsBetweenTheSameSidesOutsideBothBoxes) {
    // First confirms that the plan built from SelectRoute and PlanRoute alone crosses the named
    // box, so the row really needs a detour. Then the routed path must stay out of both boxes'
    // insides and off their edges and pass CheckConnector. It must start and end on the sides
    // given by the code's digits and have at most five segments.
    const ThroughCase& c = GetParam();
    const SegmentPath path = RoutedPath(c);
    const RoutePlan asWritten = PlanRoute(
        SelectRoute(c.code, ClassifyBoxPlacement(c.end, c.start), c.end, c.start), c.end, c.start);
    EXPECT_FALSE(RunsClearOf(asWritten, c.throughStart ? c.start : c.end)) << c.label;
    EXPECT_EQ(RunsThroughBox(path, c.start), std::nullopt) << Describe(path);
    EXPECT_EQ(RunsThroughBox(path, c.end), std::nullopt) << Describe(path);
    EXPECT_EQ(RunsAlongBox(path, c.start), std::nullopt) << Describe(path);
    EXPECT_EQ(RunsAlongBox(path, c.end), std::nullopt) << Describe(path);
    EXPECT_EQ(CheckConnector(path, c.start, c.end), std::nullopt) << Describe(path);
    EXPECT_TRUE(OnBoxSide(path.front().First(), c.start, c.code / 10)) << Describe(path);
    EXPECT_TRUE(OnBoxSide(path.back().Second(), c.end, c.code % 10)) << Describe(path);
    EXPECT_LE(path.size(), 5u) << Describe(path);
}

// In 21b_EndBelowOverlappingStart the end box (50..200, 100..160) lies under the start box
// (0..100, 0..60) and overlaps it in x. The plan's leg right of the start box at x 120 would fall
// inside the end box's x range on its way down.
const ThroughCase kCleared[] = {
    {"13a_LegAtMidOfStartLeftAndEndRight", 13, {-161, -23, -54, 58}, {4, -28, 174, 22}, false},
    {"21b_LegRightOfStartThroughWideEndBelow",
     21,
     {-95, -86, -64, 56},
     {-170, 138, 14, 283},
     false},
    {"21b_EndBelowOverlappingStart", 21, {0, 0, 100, 60}, {50, 100, 200, 160}, false},
    {"22b_EndCentreBesideStart", 22, {40, -125, 89, 22}, {-372, -30, -302, 60}, true},
    {"24b_EndTouchingStartTop", 24, {119, 165, 292, 354}, {177, 58, 359, 165}, false},
    {"31a_LegAtMidOfEndLeftAndStartRight", 31, {286, -10, 312, 49}, {26, 40, 190, 154}, false},
    {"41a_LegLeftOfStartThroughWideEndBelow", 41, {-95, -86, -64, 56}, {-170, 138, 14, 283}, false},
    {"41a_EndBottomEqualsStartTop", 41, {-116, 266, -44, 457}, {218, 159, 361, 266}, true},
    {"42b_MidOfStartTopAndEndBottom", 42, {-256, -126, -102, -52}, {-62, 3, 35, 135}, false},
    {"44a_EndSpansStartCentre", 44, {381, -10, 450, 57}, {-265, 22, -87, 220}, false},
    // The clearance left of the start box is the end box's right edge (x -40): a leg there
    // would run along that edge for the end box's whole height.
    {"31a_ClearanceLeftOfStartIsTheEndBoxsRightEdge",
     31,
     {-20, -170, 110, -120},
     {-140, -80, -40, 20},
     true},
};

// Each row's label becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cleared, RouteClearOfBoxes, testing::ValuesIn(kCleared),
                         [](const testing::TestParamInfo<ThroughCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
