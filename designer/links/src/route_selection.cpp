// Which route each route code takes for each placement of the end box. The overlapping entry of
// every code from 12 to 44 asks, in this order, whether the end box lies above the start box,
// below it, and whether its left edge is at or right of the start box's centre.
#include "vpx/links/route_plans.h"

namespace vpx::links {

namespace {

using R = RouteId;

// The three overlap tests, worked out once in SelectRoute and read both by the table rows and by
// the codes with tests of their own.
struct Tests {
    bool above;       // E.b <= S.t
    bool below;       // E.t >= S.b
    bool rightOfMid;  // E.l >= S.cx
};

// One row per route code: the route for an end box wholly right, the route for one wholly left,
// then the four overlap outcomes in the order Overlap checks them.
struct Case {
    int32_t code;
    R endRight;
    R endLeft;
    R above;
    R below;
    R rightOfMid;
    R otherwise;
};

// The codes whose choices depend only on the placement and the three overlap tests.
constexpr Case kPlainCases[] = {
    {21, R::R21a, R::R21b, R::R21b, R::R21b, R::R21a, R::R21b},
    {22, R::R22a, R::R22b, R::R22c, R::R22c, R::R22a, R::R22b},
    {23, R::R23a, R::R23b, R::R23b, R::R23b, R::R23a, R::R23b},
    {24, R::R24a, R::R24b, R::R24b, R::R24c, R::R24a, R::R24b},
    {31, R::R31a, R::R31a, R::R31a, R::R31b, R::R31a, R::R31a},
    {41, R::R41a, R::R41b, R::R41a, R::R41a, R::R41a, R::R41b},
    {42, R::R42b, R::R42a, R::R42b, R::R42b, R::R42b, R::R42a},
    {44, R::R44b, R::R44a, R::R44b, R::R44b, R::R44b, R::R44a},
};

// Above wins over below, and rightOfMid is read only when neither holds. For code 22 with the end
// box above, this returns R22c whatever rightOfMid says.
R Overlap(const Tests& t, R above, R below, R rightOfMid, R otherwise) {
    if (t.above) {
        return above;
    }
    if (t.below) {
        return below;
    }
    return t.rightOfMid ? rightOfMid : otherwise;
}

// Only Overlapping falls through to the overlap tests. For row 31 that means only an end box below
// gives R31b; every other case gives R31a.
R SelectPlain(const Case& c, Placement placement, const Tests& t) {
    switch (placement) {
        case Placement::EndRight:
            return c.endRight;
        case Placement::EndLeft:
            return c.endLeft;
        case Placement::Overlapping:
            break;
    }
    return Overlap(t, c.above, c.below, c.rightOfMid, c.otherwise);
}

// The codes with tests of their own.
R SelectByOwnTests(int32_t code, Placement p, const LinkRect& E, const LinkRect& S,
                   const Tests& t) {
    const bool right = p == Placement::EndRight;
    const bool left = p == Placement::EndLeft;
    const int32_t sb = S.bottom;
    switch (code) {
        case 11:
            if (right || left) {
                return R::D;
            }
            // These tests are strict, unlike the ones in Tests, so an end box whose bottom equals
            // the start box's top gets D.
            return E.bottom < S.top ? R::R11a : (E.top > S.bottom ? R::R11b : R::D);
        case 12:
            if (right) {
                return R::R12a;
            }
            if (left) {
                // For code 12 with the end box wholly left, the end box's vertical centre at or
                // below the start box's bottom gives R12b.
                return CentreY(E) >= sb ? R::R12b : R::R12c;
            }
            return Overlap(t, R::R12d, R::R12e, R::R12a, R::R12c);
        case 13:
            if (right || left) {
                return E.top < sb + kClearance ? R::R13a : R::R13b;
            }
            return t.above ? R::R13c : (t.below ? R::R13b : R::R13a);
        case 14:
            if (right) {
                return CentreY(E) < sb + kClearance ? R::R14a : R::R14b;
            }
            if (left) {
                return E.top < sb + kClearance ? R::R14c : R::R14d;
            }
            return Overlap(t, R::R14e, R::R14d, R::R14a, R::R14c);
        case 32:
            if (right || left) {
                return right ? R::R32b : R::R32a;
            }
            // An end box above and wholly left of the start box's centre gets R32a. Every other
            // case except one gets R32b: neither above nor below, with its left edge left of that
            // centre.
            if (t.above && E.right < CentreX(S)) {
                return R::R32a;
            }
            return Overlap(t, R::R32b, R::R32b, R::R32b, R::R32a);
        case 33:
            if (right || left) {
                return R::R33a;
            }
            if (t.above && E.right < CentreX(S)) {
                return R::R33a;
            }
            return t.above ? R::R33b : (t.below ? R::R33c : R::R33a);
        case 34:
            if (right || left) {
                return right ? R::R34a : R::R34b;
            }
            if (t.above && E.left < CentreX(S)) {
                return R::R34b;
            }
            return Overlap(t, R::R34a, R::R34b, R::R34a, R::R34b);
        case 43:
            if (right || left) {
                return right ? R::R43b : R::R43a;
            }
            if (t.above) {
                // Above compares the end box's right edge with the start box's left, while below
                // compares the end box's centre.
                return E.right > S.left ? R::R43b : R::R43a;
            }
            if (t.below) {
                return CentreX(E) > S.left ? R::R43b : R::R43a;
            }
            return t.rightOfMid ? R::R43b : R::R43a;
        default:
            return R::None;
    }
}

}  // namespace

// Both comparisons are strict, so boxes that share an x edge count as overlapping. For example,
// end.left == start.right gives Overlapping.
Placement ClassifyBoxPlacement(const LinkRect& end, const LinkRect& start) {
    if (end.left > start.right) {
        return Placement::EndRight;
    }
    if (end.right < start.left) {
        return Placement::EndLeft;
    }
    return Placement::Overlapping;
}

bool IsValidRouteCode(int32_t code) {
    const int32_t start = code / 10;
    const int32_t end = code % 10;
    // The code must lie in 11..44 with each digit in 1..4. So 20 and 35 fail on the end digit, and
    // 45 fails on range.
    return code >= 11 && code <= 44 && start >= 1 && start <= 4 && end >= 1 && end <= 4;
}

RouteId SelectRoute(int32_t code, Placement placement, const LinkRect& end, const LinkRect& start) {
    if (!IsValidRouteCode(code)) {
        return R::None;
    }
    const Tests tests{end.bottom <= start.top, end.top >= start.bottom, end.left >= CentreX(start)};
    for (const Case& c : kPlainCases) {
        if (c.code == code) {
            return SelectPlain(c, placement, tests);
        }
    }
    return SelectByOwnTests(code, placement, end, start, tests);
}

}  // namespace vpx::links
