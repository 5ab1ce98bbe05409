// wx started on the test run's X display for as long as a test holds it, for tests that draw
// into bitmaps in their own process. The test links wx itself.
#pragma once

#include <wx/app.h>
#include <wx/init.h>

namespace vpx::ui::testing {

class WxSession {
  public:
    WxSession() {
        int argc = 1;
        char name[] = "vpx_test";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());  // wx owns it from here
        started_ = wxEntryStart(argc, argv);
    }
    ~WxSession() {
        if (started_) {
            wxEntryCleanup();
        }
    }
    WxSession(const WxSession&) = delete;
    WxSession& operator=(const WxSession&) = delete;
    bool started() const { return started_; }

  private:
    bool started_ = false;
};

}  // namespace vpx::ui::testing
