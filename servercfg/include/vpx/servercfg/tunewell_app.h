// Tunewell: reads the server's configuration files into a modal property sheet and, on OK,
// writes them back. The program ends when the sheet closes; its exit status is 1 when a file
// could not be written.
#pragma once

#include <wx/app.h>

#include "vpx/servercfg/server_config.h"

namespace vpx::servercfg {

class TunewellApp : public wxApp {
  public:
    bool OnInit() override;
    // The whole program: there is no main loop after the sheet.
    int OnRun() override { return exitCode_; }

  private:
    int InitInstance();

    ServerConfig config_;
    int exitCode_ = 0;
};

}  // namespace vpx::servercfg
