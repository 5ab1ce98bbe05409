// The diagram's items as the view paints them, apart from the window, so that a paint can be
// measured and checked on any device context.
#pragma once

#include <wx/dc.h>

#include "vpx/document/document.h"
#include "vpx/editor/diagram_editor.h"

namespace vpx::app {

// Whether the paint records each link's kind in "ArrowType" before drawing it (the view always
// does; leaving it out shows what the records cost).
enum class ArrowTypeRecord { Write, LeaveOut };

// Draws every item of `doc` in document order: boxes, self loops with their loop, other links
// with their crossings and arrow heads. While the auto-scroll timer runs, links are drawn as
// plain items with the crossings of the last paint.
void PaintDiagramItems(wxDC& dc, document::CStatewrightDoc& doc, editor::DiagramEditor& diagram,
                       ArrowTypeRecord record = ArrowTypeRecord::Write);

}  // namespace vpx::app
