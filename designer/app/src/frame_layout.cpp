/*
 * Describes the designer's menus, toolbar, button states, accelerator keys and status indicators
 * as constant tables and answers lookups on them. Two menus exist, one while no document is open
 * and one while a document is, each built once on first use and kept for the program's run.
 * Toolbar buttons are listed in their order, and a second table gives each button's state in the
 * two frame states; ids not listed there stay Unchanged. Accelerators are looked up by exact
 * modifiers and key name, and MenuCommandIds and MenuTitles flatten a menu for checks.
 */
#include "vpx/app/frame_layout.h"

#include <array>

#include "vpx/app/command_ids.h"

namespace vpx::app {
namespace {

// The three builders fill MenuEntry in its field order: kind, text, id, children, disabled;
// separators and popups carry id 0.
MenuEntry Item(std::string_view text, int id, bool disabled = false) {
    return {MenuEntry::Item, text, id, {}, disabled};
}
MenuEntry Sep() {
    return {MenuEntry::Separator, {}, 0, {}, false};
}
MenuEntry Popup(std::string_view text, std::vector<MenuEntry> children) {
    return {MenuEntry::Popup, text, 0, std::move(children), false};
}

MenuEntry ViewPopup() {
    return Popup("&View",
                 {Item("&Toolbar", ID_VIEW_TOOLBAR), Item("&Status Bar", ID_VIEW_STATUS_BAR)});
}
MenuEntry HelpPopup() {
    return Popup("&Help", {Item("&Help Topics", ID_HELP_FINDER), Sep(),
                           Item("&About Statewright...", ID_APP_ABOUT)});
}

// The Recent Files entry is disabled and carries ID_FILE_MRU_FIRST; it is neither a popup nor a
// separator, so MenuCommandIds lists that id.
std::vector<MenuEntry> BuildNoDocumentMenu() {
    // The trailing blank of "&Application " and "&User " belongs to the text.
    return {
        Popup("&File", {Item("&New\tCtrl+N", ID_FILE_NEW),
                        Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                        Sep(),
                        {MenuEntry::RecentFiles, "Recent Files", ID_FILE_MRU_FIRST, {}, true},
                        Sep(),
                        Item("E&xit", ID_APP_EXIT)}),
        ViewPopup(),
        Popup("&Application ",
              {Item("&Enable/Disable Applications", ID_ENABLE_DISABLE_APPS),
               Item("&Switch Application Access Mode", ID_SWITCH_ACCESS_MODE),
               Popup("E&dit", {Item("&Compiled Applications", ID_EDIT_COMPILED_APPS),
                               Item("&Uncompiled Applications", ID_EDIT_UNCOMPILED_APPS)}),
               Popup("&Delete", {Item("&Compiled Applications", ID_DELETE_COMPILED_APPS),
                                 Item("&Uncompiled Applications", ID_DELETE_UNCOMPILED_APPS)})}),
        Popup("&User ", {Item("&Add New User", ID_ADD_NEW_USER),
                         Item("&Provision Applications", ID_PROVISION_APPS),
                         Item("&Delete Existing Users", ID_DELETE_USERS)}),
        HelpPopup(),
    };
}

// Copy and Undo appear disabled, under ids of their own; Paste sends ID_EDIT_PASTE, the command
// Ctrl+V and Shift+Insert also send.
std::vector<MenuEntry> BuildDocumentMenu() {
    return {
        Popup("&File", {Item("&New\tCtrl+N", ID_FILE_NEW), Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                        Item("&Close", ID_FILE_CLOSE), Item("&Save\tCtrl+S", ID_FILE_SAVE),
                        Item("Save &As...", ID_FILE_SAVE_AS), Sep(), Item("E&xit", ID_APP_EXIT)}),
        Popup("&Edit", {Item("Copy", ID_COPY_DISABLED, true), Item("Paste", ID_EDIT_PASTE),
                        Item("Undo", ID_UNDO_GREYED, true)}),
        ViewPopup(),
        Popup("&Tools",
              {Item("&Selection Tool", ID_SELECTION_TOOL),
               Item("Draw &Message Box", ID_DRAW_MESSAGE_BOX),
               Item("Draw &Query Box", ID_DRAW_QUERY_BOX),
               Item("Self &Transition Link", ID_SELF_TRANSITION),
               Item("&Link States", ID_LINK_STATES), Item("&Delete Selection", ID_DELETE_SELECTION),
               Sep(), Item("&Compile Current Application", ID_COMPILE_APP)}),
        HelpPopup(),
    };
}

// Twenty-seven places in order; the four 0 entries carry no command. ID_SET_INITIAL_STATE and
// ID_SET_INITIAL_STATE_OFF sit side by side, so either can stand in the other's place.
constexpr std::array<int, 27> Buttons{ID_FILE_NEW,
                                      ID_FILE_OPEN,
                                      ID_FILE_SAVE,
                                      0,
                                      ID_SELECTION_TOOL,
                                      ID_DRAW_MESSAGE_BOX,
                                      ID_DRAW_QUERY_BOX,
                                      ID_LINK_STATES,
                                      0,
                                      ID_SELF_TRANSITION,
                                      ID_SET_INITIAL_STATE,
                                      ID_SET_INITIAL_STATE_OFF,
                                      ID_DELETE_SELECTION,
                                      ID_COMPILE_APP,
                                      ID_ENABLE_DISABLE_APPS,
                                      ID_SWITCH_ACCESS_MODE,
                                      ID_ACCESS_MODE_HIDDEN,
                                      ID_DELETE_COMPILED_APPS,
                                      ID_EDIT_COMPILED_APPS,
                                      ID_DELETE_UNCOMPILED_APPS,
                                      ID_EDIT_UNCOMPILED_APPS,
                                      0,
                                      ID_ADD_NEW_USER,
                                      ID_DELETE_USERS,
                                      ID_PROVISION_APPS,
                                      0,
                                      ID_APP_ABOUT};

// One button's state with no document open and with one open.
struct StateRow {
    int id;
    ButtonState noDocument;
    ButtonState document;
};

using enum ButtonState;
// ID_SET_INITIAL_STATE starts hidden in both states and its _OFF twin shown with a document;
// ShowInitialStateButton is what shows one in place of the other. The ID_FILE_NEW and ID_APP_ABOUT
// rows give what an absent row gives, and the selection tool starts pressed.
constexpr std::array<StateRow, 21> States{{
    {ID_SELECTION_TOOL, Hidden, Pressed},
    {ID_DRAW_MESSAGE_BOX, Hidden, Shown},
    {ID_DRAW_QUERY_BOX, Hidden, Shown},
    {ID_LINK_STATES, Hidden, Shown},
    {ID_SELF_TRANSITION, Hidden, Shown},
    {ID_DELETE_SELECTION, Hidden, Shown},
    {ID_COMPILE_APP, Hidden, Shown},
    {ID_SET_INITIAL_STATE_OFF, Hidden, Shown},
    {ID_SET_INITIAL_STATE, Hidden, Hidden},
    {ID_ENABLE_DISABLE_APPS, Shown, Hidden},
    {ID_DELETE_COMPILED_APPS, Shown, Hidden},
    {ID_EDIT_COMPILED_APPS, Shown, Hidden},
    {ID_DELETE_UNCOMPILED_APPS, Shown, Hidden},
    {ID_EDIT_UNCOMPILED_APPS, Shown, Hidden},
    {ID_ADD_NEW_USER, Shown, Hidden},
    {ID_DELETE_USERS, Shown, Hidden},
    {ID_PROVISION_APPS, Shown, Hidden},
    {ID_SWITCH_ACCESS_MODE, Shown, Hidden},
    {ID_ACCESS_MODE_HIDDEN, Hidden, Hidden},
    {ID_FILE_NEW, Unchanged, Unchanged},
    {ID_APP_ABOUT, Unchanged, Unchanged},
}};

using A = Accelerator;
// Ctrl+Z and Alt+Back both send ID_EDIT_UNDO; cut, copy and paste each have a second key as well.
constexpr std::array<Accelerator, 17> Accels{{
    {A::Ctrl, "N", ID_FILE_NEW},
    {A::Ctrl, "O", ID_FILE_OPEN},
    {A::Ctrl, "S", ID_FILE_SAVE},
    {A::Ctrl, "P", ID_FILE_PRINT},
    {A::Ctrl, "Z", ID_EDIT_UNDO},
    {A::Alt, "Back", ID_EDIT_UNDO},
    {A::Ctrl, "X", ID_EDIT_CUT},
    {A::Shift, "Delete", ID_EDIT_CUT},
    {A::Ctrl, "C", ID_EDIT_COPY},
    {A::Ctrl, "Insert", ID_EDIT_COPY},
    {A::Ctrl, "V", ID_EDIT_PASTE},
    {A::Shift, "Insert", ID_EDIT_PASTE},
    {A::None, "F6", ID_NEXT_PANE},
    {A::Shift, "F6", ID_PREV_PANE},
    {A::None, "F1", ID_HELP},
    {A::Shift, "F1", ID_CONTEXT_HELP},
    {A::None, "Escape", ID_CANCEL_EDIT_CNTR},
}};

// A seven-key subset of Accels: the file commands, pane switching and Escape, without the edit and
// help keys.
constexpr std::array<Accelerator, 7> InPlaceAccels{{
    {A::Ctrl, "N", ID_FILE_NEW},
    {A::Ctrl, "O", ID_FILE_OPEN},
    {A::Ctrl, "S", ID_FILE_SAVE},
    {A::Ctrl, "P", ID_FILE_PRINT},
    {A::None, "F6", ID_NEXT_PANE},
    {A::Shift, "F6", ID_PREV_PANE},
    {A::None, "Escape", ID_CANCEL_EDIT_CNTR},
}};

constexpr std::array<std::string_view, 4> Indicators{"", "CAP", "NUM", "SCRL"};

// Depth first: a popup adds its children's ids, not its own 0; separators add nothing; items and
// the Recent Files entry add their id. The no-document File popup gives ID_FILE_NEW, ID_FILE_OPEN,
// ID_FILE_MRU_FIRST, ID_APP_EXIT.
void CollectIds(const std::vector<MenuEntry>& entries, std::vector<int>& out) {
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Popup) {
            CollectIds(e.children, out);
        } else if (e.kind != MenuEntry::Separator) {
            out.push_back(e.id);
        }
    }
}

}  // namespace

const std::vector<MenuEntry>& NoDocumentMenu() {
    // A function-local static is built once, on the first call, and the reference stays valid
    // until the program ends.
    static const std::vector<MenuEntry> menu = BuildNoDocumentMenu();
    return menu;
}

const std::vector<MenuEntry>& DocumentMenu() {
    static const std::vector<MenuEntry> menu = BuildDocumentMenu();
    return menu;
}

std::span<const int> ToolbarButtons() {
    return Buttons;
}

// Linear search; an id without a row, such as ID_FILE_OPEN or a 0 place, gives Unchanged.
ButtonState ToolbarButtonState(int id, bool document) {
    for (const StateRow& row : States) {
        if (row.id == id) {
            return document ? row.document : row.noDocument;
        }
    }
    return Unchanged;
}

std::span<const Accelerator> Accelerators() {
    return Accels;
}

std::span<const Accelerator> InPlaceAccelerators() {
    return InPlaceAccels;
}

// Modifiers must match exactly and the key name is compared case-sensitively: (Ctrl, "Z") gives
// ID_EDIT_UNDO, while (Ctrl, "z") or Ctrl with Shift gives 0, the no-command result. The first
// matching row wins.
int AcceleratorCommand(std::span<const Accelerator> table, int modifiers, std::string_view key) {
    for (const Accelerator& a : table) {
        if (a.modifiers == modifiers && a.key == key) {
            return a.id;
        }
    }
    return 0;
}

std::span<const std::string_view> StatusIndicators() {
    return Indicators;
}

std::vector<int> MenuCommandIds(const std::vector<MenuEntry>& menu) {
    std::vector<int> ids;
    CollectIds(menu, ids);
    return ids;
}

// Top-level texts only, as written: the no-document menu gives "&File", "&View", "&Application ",
// "&User ", "&Help".
std::vector<std::string_view> MenuTitles(const std::vector<MenuEntry>& menu) {
    std::vector<std::string_view> titles;
    for (const MenuEntry& e : menu) {
        titles.push_back(e.text);
    }
    return titles;
}

}  // namespace vpx::app
