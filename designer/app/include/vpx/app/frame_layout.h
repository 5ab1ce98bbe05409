// The main frame's menus, toolbar, accelerators and status-bar indicators as data, and the two
// toolbar states (no document open, one open). The wx frame builds its bars from these tables.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace vpx::app {

struct MenuEntry {
    enum Kind { Item, Separator, Popup, RecentFiles };
    Kind kind = Item;
    std::string_view text;            // as shown, with '&' mnemonics and "\t" shortcut
    int id = 0;                       // Item and RecentFiles
    std::vector<MenuEntry> children;  // Popup
    bool disabled = false;            // drawn greyed whatever the handlers say
};

// Menu 128: the main frame's menu while no document is open.
const std::vector<MenuEntry>& NoDocumentMenu();
// Menu 129: the document type's menu, shown while a document is open.
const std::vector<MenuEntry>& DocumentMenu();

// Toolbar 128, left to right; 0 marks a separator.
std::span<const int> ToolbarButtons();

enum class ButtonState { Unchanged, Shown, Hidden, Pressed };

// The state a toolbar button gets when a document is created or opened (document == true) or
// when the frame is created or a document closed (document == false).
ButtonState ToolbarButtonState(int id, bool document);

struct Accelerator {
    enum Modifier { None = 0, Ctrl = 1, Shift = 2, Alt = 4 };
    int modifiers = None;
    std::string_view key;  // "N", "Insert", "Delete", "Back", "F6", "Escape", ...
    int id = 0;
};
// Accelerator table 128.
std::span<const Accelerator> Accelerators();
// Accelerator table 6: the keys the designer keeps while a control is active in place; every
// other key goes to the control.
std::span<const Accelerator> InPlaceAccelerators();
// The command of the key with exactly these modifiers in the table; 0 when it has none.
int AcceleratorCommand(std::span<const Accelerator> table, int modifiers, std::string_view key);

// Status-bar panes: the prompt pane, then "CAP", "NUM", "SCRL".
std::span<const std::string_view> StatusIndicators();

// Every command id of a menu, popups included, in menu order.
std::vector<int> MenuCommandIds(const std::vector<MenuEntry>& menu);
// Texts of the top-level popups, in order.
std::vector<std::string_view> MenuTitles(const std::vector<MenuEntry>& menu);

}  // namespace vpx::app
