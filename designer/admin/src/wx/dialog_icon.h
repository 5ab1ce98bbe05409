// The administration dialogs carry the program's icon, taken from the frame they run over.
#pragma once

#include <wx/toplevel.h>

namespace vpx::admin {

inline void UseProgramIcon(wxTopLevelWindow& dialog, wxWindow* parent) {
    auto* frame =
        wxDynamicCast(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr, wxTopLevelWindow);
    if (frame != nullptr) {
        dialog.SetIcons(frame->GetIcons());
    }
}

}  // namespace vpx::admin
