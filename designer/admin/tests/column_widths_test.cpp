// The administration lists' column widths: the given widths at least, every column in view.
#include "vpx/admin/column_widths.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vpx::admin {
namespace {

// Each case gives minimum widths, the widths the entries want, and the room available. In "a very
// long entry", the given widths total 400 of 420, so the 20 left all go to the first column: 170.
// In "pixels that do not divide", 2 spare pixels go to the first two columns: 11, 11, 10.
TEST(ColumnWidths, LongEntriesWidenTheirColumnsOnlyIntoTheRoomLeft) {
    const struct {
        const char* what;
        std::vector<int> given;
        std::vector<int> wanted;
        int room;
        std::vector<int> widths;
    } cases[] = {
        {"short entries keep the given widths",
         {150, 150, 100},
         {60, 80, 90},
         420,
         {150, 150, 100}},
        {"a long entry takes what it wants when it fits",
         {70, 70, 200},
         {160, 50, 120},
         440,
         {160, 70, 200}},
        {"a very long entry takes the room left, no more",
         {150, 150, 100},
         {900, 60, 90},
         420,
         {170, 150, 100}},
        {"two long entries share the room evenly",
         {70, 70, 200},
         {400, 400, 100},
         440,
         {120, 120, 200}},
        {"what one leaves goes to the other", {70, 70, 200}, {80, 400, 100}, 440, {80, 160, 200}},
        {"no room beyond the given widths", {150, 150, 100}, {900, 900, 900}, 380, {150, 150, 100}},
        {"pixels that do not divide", {10, 10, 10}, {100, 100, 100}, 32, {11, 11, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> widths = FitColumnWidths(c.given, c.wanted, c.room);
        EXPECT_EQ(widths, c.widths);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            EXPECT_GE(widths[i], c.given[i]) << "never below the given width";
        }
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        const int given = std::accumulate(c.given.begin(), c.given.end(), 0);
        // When the given widths alone exceed the room, their total is allowed, as in the 380 case
        // where the total stays 400.
        EXPECT_LE(total, std::max(c.room, given)) << "every column stays in view";
    }
}

}  // namespace
}  // namespace vpx::admin
