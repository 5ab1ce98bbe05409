// tunewell: the server configuration editor.
#include "vpx/servercfg/tunewell_app.h"

wxIMPLEMENT_APP(vpx::servercfg::TunewellApp);
