// The splash window shown while the main frame is made: it closes on its 750 ms timer, which runs
// once start-up is over, or at the first key or mouse press.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace vpx::app {

inline constexpr const char* SplashWindowTitle = "Statewright splash";

class CStartupSplash : public wxFrame {
  public:
    static void EnableSplashScreen(bool enable);
    // Shows the splash over parent, painted, then holds start-up for 2000 ms in all (also when
    // there is none).
    static void ShowSplashScreen(wxWindow* parent);
    // True when the event was a key or button press that closed the splash.
    static bool PreTranslateAppMessage(const wxEvent& event);
    static void HideSplashScreen();
    static bool IsSplashShown() { return splash_ != nullptr; }

  private:
    explicit CStartupSplash(wxWindow* parent);
    ~CStartupSplash() override;
    void OnPaint(wxPaintEvent&);

    wxBitmap bitmap_;
    wxTimer timer_;
    bool painted_ = false;

    static bool enabled_;
    static CStartupSplash* splash_;
};

}  // namespace vpx::app
