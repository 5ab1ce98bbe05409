#include "scroll_catch_up.h"

#include <wx/aui/framemanager.h>
#include <wx/event.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "vpx/editor/diagram_editor.h"

namespace vpx::app {

namespace {

// Events whose handlers read no item where it lies: the paints, which show the items where the
// window shows them, the scroll bars' steps, and the toolkit's idle and command updates.
bool LeavesItems(wxEventType type) {
    static const wxEventType kinds[] = {
        wxEVT_PAINT,
        wxEVT_NC_PAINT,
        wxEVT_ERASE_BACKGROUND,
        wxEVT_AUI_RENDER,  // the frame's panes painted
        wxEVT_SIZE,        // the scroll bars' change of the window's layout
        wxEVT_IDLE,
        wxEVT_UPDATE_UI,
        wxEVT_SCROLLWIN_TOP,
        wxEVT_SCROLLWIN_BOTTOM,
        wxEVT_SCROLLWIN_LINEUP,
        wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP,
        wxEVT_SCROLLWIN_PAGEDOWN,
        wxEVT_SCROLLWIN_THUMBTRACK,
        wxEVT_SCROLLWIN_THUMBRELEASE,
    };
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

}  // namespace

ScrollCatchUp::ScrollCatchUp(std::function<editor::DiagramEditor*()> diagram)
    : diagram_(std::move(diagram)) {
    wxEvtHandler::AddFilter(this);
}

ScrollCatchUp::~ScrollCatchUp() {
    wxEvtHandler::RemoveFilter(this);
}

int ScrollCatchUp::FilterEvent(wxEvent& event) {
    if (!LeavesItems(event.GetEventType())) {
        if (editor::DiagramEditor* diagram = diagram_()) {
            diagram->SettleScroll();
        }
    }
    return Event_Skip;
}

}  // namespace vpx::app
