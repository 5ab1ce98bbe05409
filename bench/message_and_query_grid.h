// A diagram as an author draws one at length: Message Boxes and Query Boxes in turn on a grid of
// 40 columns, each box linked to the one before it (the link at a row's end running back along
// the whole row to the next row's first box), each link routed, the first box the initial
// state. The Message Box, Query Box and link controls must be registered in the current
// registry folder.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"

namespace vpx::bench {

constexpr int kGridColumns = 40;

// The top-left corner of box i of the grid.
inline LinkPoint GridCorner(int i) {
    return {(i % kGridColumns) * 180, (i / kGridColumns) * 140};
}

// Places and links `boxes` boxes in doc, through an editor over `window`; ends the process when
// a control cannot be made.
inline void BuildMessageAndQueryGrid(document::CStatewrightDoc& doc, int boxes,
                                     editor::EditorWindow& window) {
    document::CurrentAppName = "Bench";
    editor::DiagramEditor editor(doc, window);
    editor::EditorState& state = editor::Editor();
    document::CStatewrightCntrItem* previous = nullptr;
    for (int i = 0; i < boxes; ++i) {
        const LinkPoint at = GridCorner(i);
        state.mouseDownPoint = at;
        state.mouseUpPoint = {at.x + 100, at.y + 60};
        document::CStatewrightCntrItem* box =
            i % 2 == 0 ? editor.PlaceMessageBox() : editor.PlaceQueryBox();
        if (box == nullptr) {
            std::fprintf(stderr, "the controls are not registered\n");
            std::exit(1);
        }
        if (previous == nullptr) {
            editor.m_pCurrentItem = box;
            editor.OnSetInitialState();
        } else {
            editor.m_pLinkStartBox = previous;
            editor.m_pLinkEndBox = box;
            if (editor.CreateArrowLink({at.x + 50, at.y + 30}) == nullptr) {
                std::fprintf(stderr, "a link could not be made\n");
                std::exit(1);
            }
        }
        previous = box;
    }
    editor.ReleaseDiagramModel();
}

}  // namespace vpx::bench
