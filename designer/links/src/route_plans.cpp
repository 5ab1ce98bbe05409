// The points of every named route and variant. Each planner receives the end box E and the
// start box S; c is the clearance. The first variant whose test holds is taken.
#include <algorithm>
#include <initializer_list>

#include "vpx/links/route_plans.h"

namespace vpx::links {

namespace {

// Offset by which turning rows and columns sit outside the box edges.
constexpr int32_t c = kClearance;

// Edges under the short names the planners use, with cx and cy taken from CentreX and CentreY.
// Larger y lies toward the bottom.
struct Box {
    int32_t l, t, r, b, cx, cy;
    explicit Box(const LinkRect& rect)
        : l(rect.left),
          t(rect.top),
          r(rect.right),
          b(rect.bottom),
          cx(CentreX(rect)),
          cy(CentreY(rect)) {}
};

// Appends the points in order, raising count once per point, and sets bit k of reversed for each
// listed k. Four points therefore describe three segments.
RoutePlan Plan(std::initializer_list<LinkPoint> points, std::initializer_list<int> reversed) {
    RoutePlan plan;
    for (const LinkPoint& p : points) {
        plan.points[plan.count++] = p;
    }
    for (int k : reversed) {
        plan.reversed |= 1U << k;
    }
    return plan;
}

using Planner = RoutePlan (*)(const Box& E, const Box& S);

// Drops from S's bottom to the row c below the lower of the two bottoms, crosses, and rises into
// E's bottom. With S.b = 50 and E.b = 80, that row is 80 + c.
RoutePlan D(const Box& E, const Box& S) {
    const int32_t Y = std::max(S.b, E.b) + c;
    return Plan({{S.cx, S.b}, {S.cx, Y}, {E.cx, Y}, {E.cx, E.b}}, {});
}

// --- start side bottom ---
RoutePlan R11a(const Box& E, const Box& S) {
    // Steps c below S, runs to c left of S, turns at the row Mid(E.b, S.t), then crosses to E's
    // centre and meets E's bottom. Segment 3 is marked reversed.
    const int32_t m = Mid(E.b, S.t);
    return Plan(
        {{S.cx, S.b}, {S.cx, S.b + c}, {S.l - c, S.b + c}, {S.l - c, m}, {E.cx, m}, {E.cx, E.b}},
        {3});
}
RoutePlan R11b(const Box& E, const Box& S) {
    // Descends to Mid(E.t, S.b), passes c left of E, turns under E at E.b + c, and comes back up
    // into its bottom.
    const int32_t m = Mid(E.t, S.b);
    return Plan(
        {{S.cx, S.b}, {S.cx, m}, {E.l - c, m}, {E.l - c, E.b + c}, {E.cx, E.b + c}, {E.cx, E.b}},
        {3});
}
RoutePlan R12a(const Box& E, const Box& S) {
    // When E's top is below S's bottom, the crossing row is Mid(E.t, S.b). Otherwise it is c below
    // the lower bottom, and no segment is marked reversed.
    if (E.t > S.b) {
        const int32_t m = Mid(E.t, S.b);
        return Plan({{S.cx, S.b}, {S.cx, m}, {E.r + c, m}, {E.r + c, E.cy}, {E.r, E.cy}}, {3});
    }
    const int32_t Y = std::max(E.b, S.b) + c;
    return Plan({{S.cx, S.b}, {S.cx, Y}, {E.r + c, Y}, {E.r + c, E.cy}, {E.r, E.cy}}, {});
}
RoutePlan R12b(const Box& E, const Box& S) {
    // One turn: straight from S's bottom to E's centre row, then sideways into E's right edge.
    return Plan({{S.cx, S.b}, {S.cx, E.cy}, {E.r, E.cy}}, {});
}
RoutePlan R12c(const Box& E, const Box& S) {
    // The vertical run uses the column Mid(E.r, S.l), between E's right edge and S's left edge.
    const int32_t x = Mid(E.r, S.l);
    return Plan({{S.cx, S.b}, {S.cx, S.b + c}, {x, S.b + c}, {x, E.cy}, {E.r, E.cy}}, {3});
}
RoutePlan R12d(const Box& E, const Box& S) {
    // The column is c right of whichever right edge lies further right. With E.r = 300 and S.r =
    // 100, it is 300 + c.
    const int32_t X = std::max(E.r, S.r) + c;
    return Plan({{S.cx, S.b}, {S.cx, S.b + c}, {X, S.b + c}, {X, E.cy}, {E.r, E.cy}}, {3});
}
RoutePlan R12e(const Box& E, const Box& S) {
    // When E's right edge is right of S's centre column, the route goes round at c right of E.
    // Otherwise its points equal R12b's.
    if (E.r > S.cx) {
        const int32_t m = Mid(E.t, S.b);
        return Plan({{S.cx, S.b}, {S.cx, m}, {E.r + c, m}, {E.r + c, E.cy}, {E.r, E.cy}}, {3});
    }
    return Plan({{S.cx, S.b}, {S.cx, E.cy}, {E.r, E.cy}}, {});
}
RoutePlan R13a(const Box& E, const Box& S) {
    const int32_t x = Mid(S.l, E.r);
    return Plan(
        {{S.cx, S.b}, {S.cx, S.b + c}, {x, S.b + c}, {x, E.t - c}, {E.cx, E.t - c}, {E.cx, E.t}},
        {3});
}
RoutePlan R13b(const Box& E, const Box& S) {
    // Three segments, crossing at the row Mid(E.t, S.b) and entering E's top.
    const int32_t m = Mid(E.t, S.b);
    return Plan({{S.cx, S.b}, {S.cx, m}, {E.cx, m}, {E.cx, E.t}}, {});
}
RoutePlan R13c(const Box& E, const Box& S) {
    // Rises at c right of the further right edge and reaches E's top from the row c above it.
    const int32_t X = std::max(E.r, S.r) + c;
    return Plan(
        {{S.cx, S.b}, {S.cx, S.b + c}, {X, S.b + c}, {X, E.t - c}, {E.cx, E.t - c}, {E.cx, E.t}},
        {3});
}
RoutePlan R14a(const Box& E, const Box& S) {
    const int32_t x = Mid(S.r, E.l);
    return Plan({{S.cx, S.b}, {S.cx, S.b + c}, {x, S.b + c}, {x, E.cy}, {E.l, E.cy}}, {3});
}
RoutePlan R14b(const Box& E, const Box& S) {
    return Plan({{S.cx, S.b}, {S.cx, E.cy}, {E.l, E.cy}}, {});
}
RoutePlan R14c(const Box& E, const Box& S) {
    // The row is c below E when E's bottom lies more than c below S's, otherwise S.b + c. So E.b =
    // S.b + c gives S.b + c.
    const int32_t Y = E.b > S.b + c ? E.b + c : S.b + c;
    return Plan({{S.cx, S.b}, {S.cx, Y}, {E.l - c, Y}, {E.l - c, E.cy}, {E.l, E.cy}}, {3});
}
RoutePlan R14d(const Box& E, const Box& S) {
    // Crosses at Mid(E.t, S.b) and enters E's left edge from the column c left of it.
    const int32_t m = Mid(E.t, S.b);
    return Plan({{S.cx, S.b}, {S.cx, m}, {E.l - c, m}, {E.l - c, E.cy}, {E.l, E.cy}}, {3});
}
RoutePlan R14e(const Box& E, const Box& S) {
    // Uses c left of E when E's left edge is at least c left of S's, otherwise c left of S.
    const int32_t X = E.l <= S.l - c ? E.l - c : S.l - c;
    return Plan({{S.cx, S.b}, {S.cx, S.b + c}, {X, S.b + c}, {X, E.cy}, {E.l, E.cy}}, {3});
}

// --- start side right ---
RoutePlan R21a(const Box& E, const Box& S) {
    // If E's bottom is at or above S's centre row, one turn at E's centre reaches E's bottom.
    // Otherwise the route turns at Mid(S.r, E.l) and comes up under E at E.b + c.
    if (E.b <= S.cy) {
        return Plan({{S.r, S.cy}, {E.cx, S.cy}, {E.cx, E.b}}, {});
    }
    const int32_t x = Mid(S.r, E.l);
    return Plan({{S.r, S.cy}, {x, S.cy}, {x, E.b + c}, {E.cx, E.b + c}, {E.cx, E.b}}, {2});
}
RoutePlan R21b(const Box& E, const Box& S) {
    // The row is Mid(E.b, S.t) when E's bottom is above S's top. Otherwise it is c below E if E's
    // bottom lies more than c below S's, else S.b + c.
    const int32_t Y = E.b < S.t ? Mid(E.b, S.t) : (E.b > S.b + c ? E.b + c : S.b + c);
    return Plan({{S.r, S.cy}, {S.r + c, S.cy}, {S.r + c, Y}, {E.cx, Y}, {E.cx, E.b}}, {2});
}
// True when S's centre row lies within E's vertical range, edges included.
bool EndSpansStartCentre(const Box& E, const Box& S) {
    return E.b >= S.cy && E.t <= S.cy;
}
RoutePlan R22a(const Box& E, const Box& S) {
    if (EndSpansStartCentre(E, S)) {
        // Turns in the gap at Mid(E.l, S.r), passes under E at E.b + c, and climbs at c right of E
        // to its centre row.
        const int32_t x = Mid(E.l, S.r);
        return Plan({{S.r, S.cy},
                     {x, S.cy},
                     {x, E.b + c},
                     {E.r + c, E.b + c},
                     {E.r + c, E.cy},
                     {E.r, E.cy}},
                    {2, 4});
    }
    // Runs along S's centre row to c right of E, then vertically to E's centre row.
    return Plan({{S.r, S.cy}, {E.r + c, S.cy}, {E.r + c, E.cy}, {E.r, E.cy}}, {2});
}
RoutePlan R22b(const Box& E, const Box& S) {
    if (EndSpansStartCentre(E, S)) {
        // Goes down to c below S, back to the column Mid(E.r, S.l), then along E's centre row into
        // E's right edge.
        const int32_t x = Mid(E.r, S.l);
        return Plan({{S.r, S.cy},
                     {S.r + c, S.cy},
                     {S.r + c, S.b + c},
                     {x, S.b + c},
                     {x, E.cy},
                     {E.r, E.cy}},
                    {2, 4});
    }
    return Plan({{S.r, S.cy}, {S.r + c, S.cy}, {S.r + c, E.cy}, {E.r, E.cy}}, {2});
}
RoutePlan R22c(const Box& E, const Box& S) {
    // The column is c right of E when E's right edge is at least c right of S's, otherwise S.r +
    // c.
    const int32_t X = E.r >= S.r + c ? E.r + c : S.r + c;
    return Plan({{S.r, S.cy}, {X, S.cy}, {X, E.cy}, {E.r, E.cy}}, {2});
}
RoutePlan R23a(const Box& E, const Box& S) {
    // When E's top is above S's centre row, the route turns at Mid(E.l, S.r) and comes down onto
    // E's top from E.t - c. Otherwise one turn suffices.
    if (E.t < S.cy) {
        const int32_t x = Mid(E.l, S.r);
        return Plan({{S.r, S.cy}, {x, S.cy}, {x, E.t - c}, {E.cx, E.t - c}, {E.cx, E.t}}, {2});
    }
    return Plan({{S.r, S.cy}, {E.cx, S.cy}, {E.cx, E.t}}, {});
}
RoutePlan R23b(const Box& E, const Box& S) {
    // While E's top is above S's bottom, the route runs round beyond the larger right and above
    // the higher top. When E's centre is at or right of S's right edge, it falls back to R23a's
    // points.
    if (E.t < S.b) {
        const int32_t X = E.r < S.r + c ? S.r + c : E.r + c;
        const int32_t Y = E.t <= S.t - c ? E.t - c : S.t - c;
        return Plan({{S.r, S.cy}, {X, S.cy}, {X, Y}, {E.cx, Y}, {E.cx, E.t}}, {2});
    }
    if (E.cx >= S.r) {
        return R23a(E, S);
    }
    const int32_t m = Mid(E.t, S.b);
    return Plan({{S.r, S.cy}, {S.r + c, S.cy}, {S.r + c, m}, {E.cx, m}, {E.cx, E.t}}, {2});
}
RoutePlan R24a(const Box& E, const Box& S) {
    // Three segments through the column Mid(S.r, E.l).
    const int32_t x = Mid(S.r, E.l);
    return Plan({{S.r, S.cy}, {x, S.cy}, {x, E.cy}, {E.l, E.cy}}, {2});
}
RoutePlan R24b(const Box& E, const Box& S) {
    // Three cases: E's bottom above S's top uses the gap Mid(E.b, S.t), E's bottom inside S's
    // range uses c above the higher top, and otherwise it uses c below the lower bottom.
    const int32_t Y = E.b < S.t   ? Mid(E.b, S.t)
                      : E.b < S.b ? std::min(E.t, S.t) - c
                                  : std::max(E.b, S.b) + c;
    return Plan(
        {{S.r, S.cy}, {S.r + c, S.cy}, {S.r + c, Y}, {E.l - c, Y}, {E.l - c, E.cy}, {E.l, E.cy}},
        {2, 4});
}
RoutePlan R24c(const Box& E, const Box& S) {
    // Goes round c right of the further right edge and c below the lower bottom, then enters E
    // from c to its left.
    const int32_t X = std::max(E.r, S.r) + c;
    const int32_t Y = std::max(E.b, S.b) + c;
    return Plan({{S.r, S.cy}, {X, S.cy}, {X, Y}, {E.l - c, Y}, {E.l - c, E.cy}, {E.l, E.cy}},
                {2, 4});
}

// --- start side top ---
RoutePlan R31a(const Box& E, const Box& S) {
    // When E's bottom is at least c above S's top, three segments meet at Mid(S.t, E.b). Otherwise
    // the route climbs c, shifts to Mid(E.l, S.r), and comes under E at E.b + c.
    if (E.b <= S.t - c) {
        const int32_t m = Mid(S.t, E.b);
        return Plan({{S.cx, S.t}, {S.cx, m}, {E.cx, m}, {E.cx, E.b}}, {});
    }
    const int32_t x = Mid(E.l, S.r);
    return Plan(
        {{S.cx, S.t}, {S.cx, S.t - c}, {x, S.t - c}, {x, E.b + c}, {E.cx, E.b + c}, {E.cx, E.b}},
        {3});
}
RoutePlan R31b(const Box& E, const Box& S) {
    // If E's left edge is right of S's centre and E's right edge is beyond S's, the column is c
    // right of E. If only the left edge is right of S's centre, it is c left of S. Otherwise it is
    // c left of the leftmost left edge.
    const int32_t X = E.l > S.cx && E.r > S.r ? E.r + c
                      : E.l > S.cx            ? S.l - c
                                              : std::min(E.l, S.l) - c;
    return Plan(
        {{S.cx, S.t}, {S.cx, S.t - c}, {X, S.t - c}, {X, E.b + c}, {E.cx, E.b + c}, {E.cx, E.b}},
        {3});
}
RoutePlan R32a(const Box& E, const Box& S) {
    // When E's centre row is at or above S's top, one turn reaches E. Otherwise the route steps c
    // above S and rises at Mid(E.r, S.l).
    if (E.cy <= S.t) {
        return Plan({{S.cx, S.t}, {S.cx, E.cy}, {E.r, E.cy}}, {});
    }
    const int32_t x = Mid(E.r, S.l);
    return Plan({{S.cx, S.t}, {S.cx, S.t - c}, {x, S.t - c}, {x, E.cy}, {E.r, E.cy}}, {3});
}
RoutePlan R32b(const Box& E, const Box& S) {
    // When E's bottom is at or above S's top, the route crosses at Mid(S.t, E.b). Otherwise it
    // goes over both at c above the higher top and down c right of the further right edge.
    if (E.b <= S.t) {
        const int32_t m = Mid(S.t, E.b);
        return Plan({{S.cx, S.t}, {S.cx, m}, {E.r + c, m}, {E.r + c, E.cy}, {E.r, E.cy}}, {3});
    }
    const int32_t Y = std::min(E.t, S.t) - c;
    const int32_t X = std::max(E.r, S.r) + c;
    return Plan({{S.cx, S.t}, {S.cx, Y}, {X, Y}, {X, E.cy}, {E.r, E.cy}}, {3});
}
RoutePlan R33a(const Box& E, const Box& S) {
    // Crosses c above the higher of the two tops and drops into E's top.
    const int32_t Y = std::min(E.t, S.t) - c;
    return Plan({{S.cx, S.t}, {S.cx, Y}, {E.cx, Y}, {E.cx, E.t}}, {});
}
RoutePlan R33b(const Box& E, const Box& S) {
    // Crosses at Mid(E.b, S.t), climbs c right of E to E.t - c, then comes back to E's centre.
    const int32_t m = Mid(E.b, S.t);
    return Plan(
        {{S.cx, S.t}, {S.cx, m}, {E.r + c, m}, {E.r + c, E.t - c}, {E.cx, E.t - c}, {E.cx, E.t}},
        {3});
}
RoutePlan R33c(const Box& E, const Box& S) {
    // When E's centre column lies outside S's horizontal span, R33a's points are used. Otherwise
    // the route passes c right of S and crosses at Mid(E.t, S.b).
    if (E.cx > S.r || E.cx < S.l) {
        return R33a(E, S);
    }
    const int32_t m = Mid(E.t, S.b);
    return Plan(
        {{S.cx, S.t}, {S.cx, S.t - c}, {S.r + c, S.t - c}, {S.r + c, m}, {E.cx, m}, {E.cx, E.t}},
        {3});
}
RoutePlan R34a(const Box& E, const Box& S) {
    // When E's centre row is above S's top, one turn reaches E's left edge. Otherwise the route
    // climbs c and turns at Mid(S.r, E.l).
    if (E.cy < S.t) {
        return Plan({{S.cx, S.t}, {S.cx, E.cy}, {E.l, E.cy}}, {});
    }
    const int32_t x = Mid(S.r, E.l);
    return Plan({{S.cx, S.t}, {S.cx, S.t - c}, {x, S.t - c}, {x, E.cy}, {E.l, E.cy}}, {3});
}
RoutePlan R34b(const Box& E, const Box& S) {
    // The column is c left of E when E.l - c lies left of S.l, otherwise c left of S. The row uses
    // the gap only when E's bottom is more than c above S's top.
    const int32_t X = E.l - c < S.l ? E.l - c : S.l - c;
    const int32_t Y = E.b < S.t - c ? Mid(E.b, S.t) : std::min(E.t, S.t) - c;
    return Plan({{S.cx, S.t}, {S.cx, Y}, {X, Y}, {X, E.cy}, {E.l, E.cy}}, {3});
}

// --- start side left ---
RoutePlan R41a(const Box& E, const Box& S) {
    // With E's bottom exactly at S.t, neither of the first two tests holds, so the row is E.b + c.
    const int32_t Y = E.b < S.t ? Mid(S.t, E.b) : S.t < E.b && E.b < S.b ? S.b + c : E.b + c;
    return Plan({{S.l, S.cy}, {S.l - c, S.cy}, {S.l - c, Y}, {E.cx, Y}, {E.cx, E.b}}, {2});
}
RoutePlan R41b(const Box& E, const Box& S) {
    // When E's bottom is above S's centre row, one turn reaches it. Otherwise the route turns at
    // Mid(S.l, E.r) and comes under E.
    if (E.b < S.cy) {
        return Plan({{S.l, S.cy}, {E.cx, S.cy}, {E.cx, E.b}}, {});
    }
    const int32_t x = Mid(S.l, E.r);
    return Plan({{S.l, S.cy}, {x, S.cy}, {x, E.b + c}, {E.cx, E.b + c}, {E.cx, E.b}}, {2});
}
RoutePlan R42a(const Box& E, const Box& S) {
    // Three segments through the column Mid(S.l, E.r).
    const int32_t x = Mid(S.l, E.r);
    return Plan({{S.l, S.cy}, {x, S.cy}, {x, E.cy}, {E.r, E.cy}}, {2});
}
RoutePlan R42b(const Box& E, const Box& S) {
    // The gap row is used when the boxes do not overlap vertically. If E's bottom is within S's
    // range, the row is c above the higher top. Otherwise it is c below E.
    const int32_t Y = E.b < S.t || E.t >= S.b ? Mid(S.t, E.b)
                      : E.b <= S.b            ? std::min(E.t, S.t) - c
                                              : E.b + c;
    return Plan(
        {{S.l, S.cy}, {S.l - c, S.cy}, {S.l - c, Y}, {E.r + c, Y}, {E.r + c, E.cy}, {E.r, E.cy}},
        {2, 4});
}
RoutePlan R43a(const Box& E, const Box& S) {
    // When E's top is at or above S's centre row, the route turns at Mid(E.r, S.l) and drops onto
    // E's top from E.t - c.
    if (E.t <= S.cy) {
        const int32_t x = Mid(E.r, S.l);
        return Plan({{S.l, S.cy}, {x, S.cy}, {x, E.t - c}, {E.cx, E.t - c}, {E.cx, E.t}}, {2});
    }
    return Plan({{S.l, S.cy}, {E.cx, S.cy}, {E.cx, E.t}}, {});
}
RoutePlan R43b(const Box& E, const Box& S) {
    // When E's top is below S's bottom, the route descends at c left of S to Mid(S.b, E.t).
    // Otherwise it rounds both boxes at their leftmost edge and highest top.
    if (E.t > S.b) {
        const int32_t m = Mid(S.b, E.t);
        return Plan({{S.l, S.cy}, {S.l - c, S.cy}, {S.l - c, m}, {E.cx, m}, {E.cx, E.t}}, {2});
    }
    const int32_t X = std::min(E.l, S.l) - c;
    const int32_t Y = std::min(E.t, S.t) - c;
    return Plan({{S.l, S.cy}, {X, S.cy}, {X, Y}, {E.cx, Y}, {E.cx, E.t}}, {2});
}
// Strict on both sides, so a centre row exactly on S's top or bottom gives false.
bool EndCentreBesideStart(const Box& E, const Box& S) {
    return S.t < E.cy && E.cy < S.b;
}
RoutePlan R44a(const Box& E, const Box& S) {
    if (EndCentreBesideStart(E, S)) {
        // Rises at Mid(E.r, S.l) to above E, then drops at c left of E into its left edge.
        const int32_t x = Mid(E.r, S.l);
        return Plan({{S.l, S.cy},
                     {x, S.cy},
                     {x, E.t - c},
                     {E.l - c, E.t - c},
                     {E.l - c, E.cy},
                     {E.l, E.cy}},
                    {2, 4});
    }
    const int32_t X = std::min(E.l, S.l) - c;
    return Plan({{S.l, S.cy}, {X, S.cy}, {X, E.cy}, {E.l, E.cy}}, {2});
}
RoutePlan R44b(const Box& E, const Box& S) {
    if (EndCentreBesideStart(E, S)) {
        // Climbs at c left of S to above it, crosses to Mid(E.l, S.r), then runs along E's centre
        // row.
        const int32_t x = Mid(E.l, S.r);
        return Plan({{S.l, S.cy},
                     {S.l - c, S.cy},
                     {S.l - c, S.t - c},
                     {x, S.t - c},
                     {x, E.cy},
                     {E.l, E.cy}},
                    {2, 4});
    }
    // Same points as R44a's non-overlapping form.
    const int32_t X = std::min(E.l, S.l) - c;
    return Plan({{S.l, S.cy}, {X, S.cy}, {X, E.cy}, {E.l, E.cy}}, {2});
}

struct Entry {
    RouteId id;
    const char* name;
    Planner planner;
};

// Each id appears once, paired with its printed name and planner.
constexpr Entry kRoutes[] = {
    {RouteId::D, "D", D},         {RouteId::R11a, "11a", R11a}, {RouteId::R11b, "11b", R11b},
    {RouteId::R12a, "12a", R12a}, {RouteId::R12b, "12b", R12b}, {RouteId::R12c, "12c", R12c},
    {RouteId::R12d, "12d", R12d}, {RouteId::R12e, "12e", R12e}, {RouteId::R13a, "13a", R13a},
    {RouteId::R13b, "13b", R13b}, {RouteId::R13c, "13c", R13c}, {RouteId::R14a, "14a", R14a},
    {RouteId::R14b, "14b", R14b}, {RouteId::R14c, "14c", R14c}, {RouteId::R14d, "14d", R14d},
    {RouteId::R14e, "14e", R14e}, {RouteId::R21a, "21a", R21a}, {RouteId::R21b, "21b", R21b},
    {RouteId::R22a, "22a", R22a}, {RouteId::R22b, "22b", R22b}, {RouteId::R22c, "22c", R22c},
    {RouteId::R23a, "23a", R23a}, {RouteId::R23b, "23b", R23b}, {RouteId::R24a, "24a", R24a},
    {RouteId::R24b, "24b", R24b}, {RouteId::R24c, "24c", R24c}, {RouteId::R31a, "31a", R31a},
    {RouteId::R31b, "31b", R31b}, {RouteId::R32a, "32a", R32a}, {RouteId::R32b, "32b", R32b},
    {RouteId::R33a, "33a", R33a}, {RouteId::R33b, "33b", R33b}, {RouteId::R33c, "33c", R33c},
    {RouteId::R34a, "34a", R34a}, {RouteId::R34b, "34b", R34b}, {RouteId::R41a, "41a", R41a},
    {RouteId::R41b, "41b", R41b}, {RouteId::R42a, "42a", R42a}, {RouteId::R42b, "42b", R42b},
    {RouteId::R43a, "43a", R43a}, {RouteId::R43b, "43b", R43b}, {RouteId::R44a, "44a", R44a},
    {RouteId::R44b, "44b", R44b},
};

// Linear scan that returns nullptr for an id that is not in the table.
const Entry* Find(RouteId id) {
    for (const Entry& e : kRoutes) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

const char* RouteName(RouteId id) {
    const Entry* e = Find(id);
    return e != nullptr ? e->name : "none";
}

// The end box is passed first, matching the planners' (E, S) order. An unknown id gives a
// value-initialised RoutePlan.
RoutePlan PlanRoute(RouteId id, const LinkRect& end, const LinkRect& start) {
    const Entry* e = Find(id);
    return e != nullptr ? e->planner(Box(end), Box(start)) : RoutePlan{};
}

}  // namespace vpx::links
