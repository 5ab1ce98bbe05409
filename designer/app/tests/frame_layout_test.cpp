/*
 * Checks the frame's menu, toolbar, string and accelerator tables as plain lookups, with no
 * window. The tables cover which commands belong to the no-document and the document menu bars,
 * what each toolbar button does in each document state, each button's tooltip and prompt, and the
 * main and in-place key tables. AdminCommands and DrawingCommands are the two command sets that
 * the menu test and the toolbar test both check in opposite directions. A command moved from one
 * set to the other must be moved in both arrays. Each test reads fixed data only, so the tests
 * need no setup and may run in any order.
 */
#include "vpx/app/frame_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vpx/app/command_ids.h"

using namespace vpx::app;

namespace {

// Linear search that is true when id appears anywhere in ids. Duplicates do not matter to the
// result.
bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Commands expected only while no document is open: in the no-document menu bar, and on the
// toolbar only when the document flag is false.
const int AdminCommands[] = {
    ID_ENABLE_DISABLE_APPS,  ID_SWITCH_ACCESS_MODE,   ID_EDIT_COMPILED_APPS,
    ID_EDIT_UNCOMPILED_APPS, ID_DELETE_COMPILED_APPS, ID_DELETE_UNCOMPILED_APPS,
    ID_ADD_NEW_USER,         ID_PROVISION_APPS,       ID_DELETE_USERS};
// Commands expected only while a document is open. They are checked the opposite way to
// AdminCommands in both the menus and the toolbar.
const int DrawingCommands[] = {ID_SELECTION_TOOL,  ID_DRAW_MESSAGE_BOX, ID_DRAW_QUERY_BOX,
                               ID_SELF_TRANSITION, ID_LINK_STATES,      ID_DELETE_SELECTION,
                               ID_COMPILE_APP};

TEST(FrameMenus, AdministrationOnlyWithoutDocumentToolsOnlyWithOne) {
    using Titles = std::vector<std::string_view>;
    // The trailing blanks in "&Application " and "&User " belong to the expected titles, so a
    // layout that trims them fails here.
    EXPECT_EQ(MenuTitles(NoDocumentMenu()),
              (Titles{"&File", "&View", "&Application ", "&User ", "&Help"}));
    EXPECT_EQ(MenuTitles(DocumentMenu()), (Titles{"&File", "&Edit", "&View", "&Tools", "&Help"}));

    const auto none = MenuCommandIds(NoDocumentMenu());
    const auto doc = MenuCommandIds(DocumentMenu());
    // Each admin command must be in exactly one of the two menu bars, the no-document one.
    for (int id : AdminCommands) {
        EXPECT_TRUE(Contains(none, id)) << id << " belongs to the no-document menu";
        EXPECT_FALSE(Contains(doc, id)) << id << " must be absent while a document is open";
    }
    for (int id : DrawingCommands) {
        EXPECT_FALSE(Contains(none, id)) << id;
        EXPECT_TRUE(Contains(doc, id)) << id;
    }
    EXPECT_TRUE(Contains(none, ID_FILE_MRU_FIRST)) << "recent files in the no-document File menu";
    EXPECT_TRUE(Contains(doc, ID_FILE_SAVE_AS));
}

TEST(FrameToolbar, TwoButtonSetsOneShownAtATime) {
    for (int id : AdminCommands) {
        EXPECT_EQ(ToolbarButtonState(id, false), ButtonState::Shown) << id;
        EXPECT_EQ(ToolbarButtonState(id, true), ButtonState::Hidden) << id;
    }
    for (int id : DrawingCommands) {
        EXPECT_EQ(ToolbarButtonState(id, false), ButtonState::Hidden) << id;
        // With a document open a drawing button may be Shown or Pressed, but never Hidden; the
        // selection tool's Pressed state is pinned down just below.
        EXPECT_NE(ToolbarButtonState(id, true), ButtonState::Hidden) << id;
    }
    EXPECT_EQ(ToolbarButtonState(ID_SELECTION_TOOL, true), ButtonState::Pressed);
    // With a document open, the disabled initial-state button is the one shown and the enabled one
    // stays hidden, so the two never appear together.
    EXPECT_EQ(ToolbarButtonState(ID_SET_INITIAL_STATE_OFF, true), ButtonState::Shown);
    EXPECT_EQ(ToolbarButtonState(ID_SET_INITIAL_STATE, true), ButtonState::Hidden)
        << "shown only by the view over a state box";
    // Both document states are checked for buttons whose state must not depend on whether a
    // document is open.
    for (bool document : {false, true}) {
        EXPECT_EQ(ToolbarButtonState(ID_ACCESS_MODE_HIDDEN, document), ButtonState::Hidden)
            << "button 32785 is never shown";
        // Unchanged means switching the toolbar between its two sets leaves these common buttons
        // as they were.
        for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_APP_ABOUT}) {
            EXPECT_EQ(ToolbarButtonState(id, document), ButtonState::Unchanged) << id;
        }
    }
}

TEST(FrameToolbar, EveryButtonHasATooltipAndPrompt) {
    int buttons = 0;
    for (int id : ToolbarButtons()) {
        // An id of 0 marks a separator in the button list; it has no strings and is not counted.
        if (id == 0) {
            continue;
        }
        ++buttons;
        EXPECT_FALSE(CommandTooltip(id).empty()) << id;
        EXPECT_FALSE(CommandPrompt(id).empty()) << id;
    }
    // 23 is the number of real buttons with separators left out; adding or removing a toolbar
    // button means changing this count.
    EXPECT_EQ(buttons, 23);
    EXPECT_EQ(ToolbarButtons().front(), ID_FILE_NEW);
    EXPECT_EQ(ToolbarButtons().back(), ID_APP_ABOUT);
}

TEST(FrameToolbar, CommandStringHalvesKeepTheirBlanks) {
    // The double blank in the prompt and the leading and trailing blanks in the tooltip are kept
    // exactly as stored.
    EXPECT_EQ(CommandPrompt(ID_ENABLE_DISABLE_APPS), "Enable or Disable Compiled  Applications");
    EXPECT_EQ(CommandTooltip(ID_ENABLE_DISABLE_APPS), " Enable or Disable Compiled Applications ");
    EXPECT_EQ(CommandTooltip(ID_SWITCH_ACCESS_MODE),
              " Manage Access Mode of Compiled  Applications");
    EXPECT_EQ(CommandTooltip(ID_PROVISION_APPS), "Provision Applications");
    // An id with no strings gives an empty tooltip rather than failing.
    EXPECT_EQ(CommandTooltip(12345), "");
}

TEST(FrameAccelerators, FileCommandsAndEscape) {
    // Returns the command of the first accelerator whose modifiers and key both match exactly, or
    // 0 when none matches.
    auto find = [](int mods, std::string_view key) {
        for (const Accelerator& a : Accelerators()) {
            if (a.modifiers == mods && a.key == key) {
                return a.id;
            }
        }
        return 0;
    };
    EXPECT_EQ(find(Accelerator::Ctrl, "N"), ID_FILE_NEW);
    EXPECT_EQ(find(Accelerator::Ctrl, "S"), ID_FILE_SAVE);
    EXPECT_EQ(find(Accelerator::Alt, "Back"), ID_EDIT_UNDO);
    EXPECT_EQ(find(Accelerator::Shift, "Insert"), ID_EDIT_PASTE);
    EXPECT_EQ(find(Accelerator::None, "Escape"), ID_CANCEL_EDIT_CNTR);
}

// While a control is active in place, the editing keys are the control's: only the file keys,
// the pane keys and Escape stay the designer's.
TEST(FrameAccelerators, InPlaceTableLeavesTheEditingKeysToTheControl) {
    // One key combination with its expected command in the main table and in the in-place table; 0
    // means the table has no entry for it.
    struct Case {
        int mods;
        std::string_view key;
        int main;
        int inPlace;
    };
    using A = Accelerator;
    const Case cases[] = {
        {A::Ctrl, "N", ID_FILE_NEW, ID_FILE_NEW},
        {A::Ctrl, "P", ID_FILE_PRINT, ID_FILE_PRINT},
        {A::Ctrl, "C", ID_EDIT_COPY, 0},
        {A::Ctrl, "Insert", ID_EDIT_COPY, 0},
        {A::Ctrl, "V", ID_EDIT_PASTE, 0},
        {A::Ctrl, "X", ID_EDIT_CUT, 0},
        {A::Shift, "Delete", ID_EDIT_CUT, 0},
        {A::Ctrl, "Z", ID_EDIT_UNDO, 0},
        {A::Alt, "Back", ID_EDIT_UNDO, 0},
        {A::None, "Escape", ID_CANCEL_EDIT_CNTR, ID_CANCEL_EDIT_CNTR},
        {A::Shift, "F6", ID_PREV_PANE, ID_PREV_PANE},
        {A::Ctrl | A::Shift, "N", 0, 0},  // modifiers must match exactly
        {A::None, "N", 0, 0},
    };
    // Every case is looked up in both tables, so a key added to one table but not the other shows
    // up as a mismatch.
    for (const Case& c : cases) {
        EXPECT_EQ(AcceleratorCommand(Accelerators(), c.mods, c.key), c.main) << c.key;
        EXPECT_EQ(AcceleratorCommand(InPlaceAccelerators(), c.mods, c.key), c.inPlace) << c.key;
    }
}

}  // namespace
