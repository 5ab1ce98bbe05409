/*
 * Grows each column from its given width toward its wanted width, sharing out the room left after
 * the given widths until no room is left or no column wants more. Widths never shrink: when the
 * given widths already fill or exceed the room, they come back unchanged, and a column with no
 * wanted entry keeps its given width.
 */
#include "vpx/admin/column_widths.h"

#include <algorithm>
#include <numeric>

namespace vpx::admin {

std::vector<int> FitColumnWidths(const std::vector<int>& given, const std::vector<int>& wanted,
                                 int room) {
    std::vector<int> widths = given;
    int spare = room - std::accumulate(given.begin(), given.end(), 0);
    auto wanting = [&] {
        std::vector<std::size_t> columns;
        for (std::size_t i = 0; i < widths.size() && i < wanted.size(); ++i) {
            if (wanted[i] > widths[i]) {
                columns.push_back(i);
            }
        }
        return columns;
    };
    // The wanting columns are found again on each pass. For example, with 5 to spare and three
    // columns each 10 short, the first pass adds 1 to each (share 5/3 = 1, spare left 2), and the
    // second adds 1 to the first two, leaving 0.
    for (std::vector<std::size_t> columns = wanting(); spare > 0 && !columns.empty();
         columns = wanting()) {
        // An even share each; the pixels that do not divide go one each to the first columns.
        const int share = std::max(1, spare / static_cast<int>(columns.size()));
        for (std::size_t i : columns) {
            const int add = std::min({share, wanted[i] - widths[i], spare});
            widths[i] += add;
            spare -= add;
        }
    }
    return widths;
}

}  // namespace vpx::admin
