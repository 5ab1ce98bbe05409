// The administration lists' columns, sized for the font in use.
#pragma once

#include <wx/listctrl.h>

namespace vpx::admin {

// Widens every column to hold its header and its longest entry, never below the width it was
// given, so that names and numbers are not cut off.
void FitListColumns(wxListCtrl& list);

}  // namespace vpx::admin
