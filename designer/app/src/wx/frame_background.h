// The main frame's own background, left out beneath the diagram window.
#pragma once

#include <wx/toplevel.h>

#include <functional>

namespace vpx::app {

// From now on the toolkit draws `frame`'s background only where a repaint reaches beyond the
// window that `covering` names (none: everywhere). That window must paint every pixel of its
// own, as the diagram window does: beneath it the background never shows, yet the toolkit
// would fill the whole repaint with it at every scroll step.
void LeaveBackgroundUnder(wxTopLevelWindow& frame, std::function<wxWindow*()> covering);

}  // namespace vpx::app
