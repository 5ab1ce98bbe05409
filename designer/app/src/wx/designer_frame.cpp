/*
 * Reach the running designer through the wx application object: the program, its main frame, and
 * that frame's window, or null without a frame.
 */
#include "vpx/app/wx/designer_frame.h"

#include <wx/app.h>
#include <wx/frame.h>

namespace vpx::app {

DesignerProgram& Program() {
    return dynamic_cast<DesignerProgram&>(*wxTheApp);
}

DesignerFrame* MainFrame() {
    return Program().MainFrame();
}

wxWindow* MainWindow() {
    DesignerFrame* frame = MainFrame();
    return frame != nullptr ? &frame->Window() : nullptr;
}

}  // namespace vpx::app
