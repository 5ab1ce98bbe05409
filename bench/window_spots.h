// Where the benchmarks' mouse goes in the designer's window (SpotAt), ending the process when
// the window does not show there what the spot names: a benchmark that clicked elsewhere would
// time something else. Needs an X display.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "window_spot.h"

namespace vpx::bench {

using app::testing::Spot;

inline wxPoint SpotAt(const app::testing::OpenDesigner& open, Spot spot, int n) {
    const std::optional<wxPoint> at = app::testing::SpotAt(open, spot, n);
    if (!at) {
        std::fprintf(stderr, "the window does not show spot %d of box %d\n", static_cast<int>(spot),
                     n);
        std::exit(1);
    }
    return *at;
}

}  // namespace vpx::bench
