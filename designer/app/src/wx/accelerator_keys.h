// The keys of the accelerator tables reach their commands with the enabled state of their menu
// entries: a key whose command is disabled (or has no handler) does nothing.
#pragma once

#include <functional>

class wxFrame;

namespace vpx::app {

// Routes the frame's keys through accelerator table 128, or through table 6 while
// `inPlaceActive` says a control is active in place (its other keys then go to the control).
// Commands go the way of menu commands, so the open view's commands are reached too.
void BindAcceleratorKeys(wxFrame& frame, std::function<bool()> inPlaceActive);

// Runs command `id` when its update handler enables it, as a menu click would; returns
// whether it ran.
bool RunEnabledCommand(wxFrame& frame, int id);

}  // namespace vpx::app
