#include "accelerator_keys.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <string>

#include "vpx/app/command_ids.h"
#include "vpx/app/frame_layout.h"

namespace vpx::app {
namespace {

// The key's name as the accelerator tables spell it; "" for keys no table has.
std::string KeyName(int code) {
    if (code >= 'A' && code <= 'Z') {
        return std::string(1, static_cast<char>(code));
    }
    switch (code) {
        case WXK_INSERT:
            return "Insert";
        case WXK_DELETE:
            return "Delete";
        case WXK_BACK:
            return "Back";
        case WXK_ESCAPE:
            return "Escape";
        case WXK_F1:
            return "F1";
        case WXK_F6:
            return "F6";
        default:
            return {};
    }
}

int ModifiersOf(const wxKeyEvent& event) {
    const int mods = event.GetModifiers();
    return (mods & wxMOD_CONTROL ? Accelerator::Ctrl : 0) |
           (mods & wxMOD_SHIFT ? Accelerator::Shift : 0) |
           (mods & wxMOD_ALT ? Accelerator::Alt : 0);
}

}  // namespace

bool RunEnabledCommand(wxFrame& frame, int id) {
    // While the menu shows a command's inert twin, the command is as disabled as that entry.
    const wxMenuBar* bar = frame.GetMenuBar();
    if (InertTwinOf(id) != 0 && bar != nullptr && bar->FindItem(WxId(InertTwinOf(id))) != nullptr) {
        return false;
    }
    wxUpdateUIEvent update(WxId(id));
    update.SetEventObject(&frame);
    // Unhandled, the command has no handler: disabled, as its menu entry would be drawn.
    if (!frame.ProcessWindowEvent(update) || !update.GetSetEnabled() || !update.GetEnabled()) {
        return false;
    }
    wxCommandEvent command(wxEVT_MENU, WxId(id));
    command.SetEventObject(&frame);
    frame.ProcessWindowEvent(command);
    return true;
}

void BindAcceleratorKeys(wxFrame& frame, std::function<bool()> inPlaceActive) {
    frame.Bind(wxEVT_CHAR_HOOK, [&frame, inPlaceActive](wxKeyEvent& event) {
        const std::string key = KeyName(event.GetKeyCode());
        const auto table = inPlaceActive() ? InPlaceAccelerators() : Accelerators();
        const int id = key.empty() ? 0 : AcceleratorCommand(table, ModifiersOf(event), key);
        if (id == 0) {
            event.Skip();
            return;
        }
        // A key of the table is taken even when its command is disabled, as a greyed menu
        // entry's key is.
        RunEnabledCommand(frame, id);
    });
}

}  // namespace vpx::app
