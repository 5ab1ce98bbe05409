// Command ids of the designer's menus, toolbar and accelerators, and the texts that go with them.
#pragma once

#include <string_view>

namespace vpx::app {

// The framework's own commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_OLE_INSERT_NEW = 57856;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_FINDER = 57667;
inline constexpr int ID_CONTEXT_HELP = 57669;
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_DEFAULT_HELP = 57671;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;

// The designer's own commands.
inline constexpr int ID_CANCEL_EDIT_CNTR = 32768;
inline constexpr int ID_ENABLE_DISABLE_APPS = 32772;
inline constexpr int ID_ADD_NEW_USER = 32775;
inline constexpr int ID_PROVISION_APPS = 32776;
inline constexpr int ID_DELETE_USERS = 32777;
inline constexpr int ID_SELECTION_TOOL = 32779;
inline constexpr int ID_DRAW_MESSAGE_BOX = 32780;
inline constexpr int ID_DRAW_QUERY_BOX = 32781;
inline constexpr int ID_LINK_STATES = 32782;
inline constexpr int ID_DELETE_SELECTION = 32783;
inline constexpr int ID_COMPILE_APP = 32784;
inline constexpr int ID_ACCESS_MODE_HIDDEN = 32785;
inline constexpr int ID_EDIT_COMPILED_APPS = 32786;
inline constexpr int ID_EDIT_UNCOMPILED_APPS = 32788;
inline constexpr int ID_DELETE_COMPILED_APPS = 32789;
inline constexpr int ID_DELETE_UNCOMPILED_APPS = 32790;
inline constexpr int ID_SELF_TRANSITION = 32793;
inline constexpr int ID_SET_INITIAL_STATE = 32821;
inline constexpr int ID_SET_INITIAL_STATE_OFF = 32824;
inline constexpr int ID_COPY_DISABLED = 32831;
inline constexpr int ID_PASTE_CONTEXT = 32834;  // "Paste" of the diagram's background menu
inline constexpr int ID_SWITCH_ACCESS_MODE = 32835;
inline constexpr int ID_UNDO_GREYED = 32837;
inline constexpr int ID_NOT_A_BUTTON = 32841;

// The inert twin that stands in the menu for a live command while it is disabled (Copy, Undo);
// 0 for commands without one.
constexpr int InertTwinOf(int id) {
    return id == ID_EDIT_COPY ? ID_COPY_DISABLED : id == ID_EDIT_UNDO ? ID_UNDO_GREYED : 0;
}

// The command's string: status-bar prompt, a line break, tooltip (blanks as they stand). Empty
// for a command without a string.
std::string_view CommandString(int id);
// The two halves of the command's string.
std::string_view CommandPrompt(int id);
std::string_view CommandTooltip(int id);

// Window ids of the designer's commands: wx takes ids below 0x7fff only, so the command numbers
// are shifted into its range.
inline constexpr int CommandIdShift = 30000;
constexpr int WxId(int command) {
    return command - CommandIdShift;
}
constexpr int CommandOf(int wxId) {
    return wxId + CommandIdShift;
}

}  // namespace vpx::app
