// The designer's pictures: the program icon, the toolbar buttons and the splash picture, drawn
// here rather than loaded, so the program needs no resource files.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace vpx::app {

wxIcon ProgramIcon();
// A 16 x 17 button picture for a toolbar command.
wxBitmap ToolBitmap(int id);
wxBitmap SplashBitmap();
wxBitmap AboutBitmap();

}  // namespace vpx::app
