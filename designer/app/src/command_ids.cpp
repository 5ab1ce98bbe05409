/*
 * Maps command ids to their fixed status texts, each a prompt and a tooltip joined by the first
 * newline; CommandPrompt and CommandTooltip split the text that CommandString finds by a linear
 * search of one table.
 */
#include "vpx/app/command_ids.h"

#include <array>
#include <utility>

namespace vpx::app {
namespace {

// Shared by ID_ACCESS_MODE_HIDDEN and ID_SWITCH_ACCESS_MODE, so both buttons show the same prompt
// and tooltip; InitialStateString likewise serves both initial-state ids.
constexpr std::string_view AccessModeString =
    "Switch Compiled Applications to Anonymous or Registered User Mode \n Manage Access Mode of "
    "Compiled  Applications";
constexpr std::string_view InitialStateString =
    "Make the selected state as initial state \nSet initial state";

// The size must equal the number of rows: more rows fail to compile, and fewer would leave zeroed
// rows of id 0 and empty text. Blanks around the newline stay in the split parts, so
// ID_ADD_NEW_USER's tooltip is " Add New User".
constexpr std::array<std::pair<int, std::string_view>, 30> CommandStrings{{
    {ID_ENABLE_DISABLE_APPS,
     "Enable or Disable Compiled  Applications\n Enable or Disable Compiled Applications "},
    {ID_ADD_NEW_USER, "Add New User to VPX Database\n Add New User"},
    {ID_PROVISION_APPS, "Provision Applications To Users\nProvision Applications"},
    {ID_DELETE_USERS, "Delete Existing Users From VPX Database\n Delete Existing Users"},
    {ID_SELECTION_TOOL, "Select state or link\nSelection Tool"},
    {ID_DRAW_MESSAGE_BOX, "Draw State For Entering Text Message\n Message Box"},
    {ID_DRAW_QUERY_BOX, "Draw State For Entering And Testing a Query\n Query Box"},
    {ID_LINK_STATES, "Define State Transition Condition\n Draw Link"},
    {ID_DELETE_SELECTION, "Deletes the selection\nDelete"},
    {ID_COMPILE_APP, "Compile Current Application\nCompile Application"},
    {ID_ACCESS_MODE_HIDDEN, AccessModeString},
    {ID_EDIT_COMPILED_APPS,
     "Edit Details of Compiled VPX Applications\nEdit Compiled Applications"},
    {ID_EDIT_UNCOMPILED_APPS,
     "Edit Details of Uncompiled VPX Applications\nEdit Uncompiled Applications"},
    {ID_DELETE_COMPILED_APPS,
     "Delete Compiled Applications from VPX Database\n Delete Compiled Applications "},
    {ID_DELETE_UNCOMPILED_APPS,
     "Delete Uncompiled Applications From VPX Database\n Delete Uncompiled Applications "},
    {ID_SELF_TRANSITION, "Draw Self Transition\nSelf Transition Link"},
    {ID_SET_INITIAL_STATE, InitialStateString},
    {ID_SET_INITIAL_STATE_OFF, InitialStateString},
    {ID_COPY_DISABLED, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_SWITCH_ACCESS_MODE, AccessModeString},
    {ID_UNDO_GREYED, "Undo the last action\nUndo"},
    // The framework's strings of the commands on the toolbar and menus.
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
}};

}  // namespace

// The first row with the id wins; an id not in the table gives an empty view.
std::string_view CommandString(int id) {
    for (const auto& [cmd, text] : CommandStrings) {
        if (cmd == id) {
            return text;
        }
    }
    return {};
}

std::string_view CommandPrompt(int id) {
    std::string_view s = CommandString(id);
    // With no newline find gives npos and substr keeps the whole text; "Deletes the
    // selection\nDelete" gives "Deletes the selection".
    return s.substr(0, s.find('\n'));
}

std::string_view CommandTooltip(int id) {
    std::string_view s = CommandString(id);
    std::size_t nl = s.find('\n');
    // Only the part after the first newline: the same text gives "Delete", and a text without a
    // newline, or an unknown id, gives an empty view.
    return nl == std::string_view::npos ? std::string_view{} : s.substr(nl + 1);
}

}  // namespace vpx::app
