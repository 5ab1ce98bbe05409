// Printing of the diagram through wx's printing framework: Print (the print dialog first), Print
// Direct (the last settings, no dialog) and Print Preview. The printed drawing is the view's
// OnDraw, scaled to fit the page.
#pragma once

namespace vpx::app {

class CStatewrightView;

// Runs the print command `command` (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT or
// ID_FILE_PRINT_PREVIEW) for the view's diagram.
void PrintDiagram(CStatewrightView& view, int command);

}  // namespace vpx::app
