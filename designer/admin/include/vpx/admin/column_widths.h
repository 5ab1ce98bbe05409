// The widths of an administration list's columns: each keeps at least the width it is given and
// widens towards what its header and longest entry want, but only into the room the list has
// beyond the given widths, so that no column is pushed out of view by a long entry in another.
#pragma once

#include <vector>

namespace vpx::admin {

// given, wanted: per column, in pixels; room: the list's visible width. The room beyond the
// given widths is shared out evenly among the columns that want more, none taking more than it
// wants; what one leaves goes to the others. With no room beyond them, the given widths.
std::vector<int> FitColumnWidths(const std::vector<int>& given, const std::vector<int>& wanted,
                                 int room);

}  // namespace vpx::admin
