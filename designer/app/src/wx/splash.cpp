/*
 * Shows at most one splash window, held in the static splash_, over the frame being built.
 * ShowSplashScreen yields UI events until the bitmap has painted, then sleeps out the rest of 2000
 * ms. The timer, or a key or mouse press, later calls HideSplashScreen.
 */
#include "splash.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <algorithm>

#include "tool_bitmaps.h"

namespace vpx::app {

bool CStartupSplash::enabled_ = false;
// Null while none is shown; every static call checks it first.
CStartupSplash* CStartupSplash::splash_ = nullptr;

void CStartupSplash::EnableSplashScreen(bool enable) {
    enabled_ = enable;
}

CStartupSplash::CStartupSplash(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, SplashWindowTitle, wxPoint(0, 0), wxDefaultSize,
              wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW),
      bitmap_(SplashBitmap()),
      timer_(this, 1) {
    SetClientSize(bitmap_.GetWidth(), bitmap_.GetHeight());
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CStartupSplash::OnPaint, this);
    Bind(
        wxEVT_TIMER, [](wxTimerEvent&) { HideSplashScreen(); }, 1);
    CentreOnScreen();
    // UI-only yields and the sleeps of ShowSplashScreen do not run the timer, so it closes the
    // splash only once events are dispatched again.
    timer_.Start(750);
}

CStartupSplash::~CStartupSplash() {
    if (splash_ == this) {
        splash_ = nullptr;
    }
}

void CStartupSplash::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(bitmap_, 0, 0);
    painted_ = true;
}

void CStartupSplash::ShowSplashScreen(wxWindow* parent) {
    if (!enabled_ || splash_ != nullptr) {
        return;
    }
    // Start-up runs before the program's event loop: without a loop of its own the yield below
    // does nothing and the pause shows a black window.
    wxEventLoopGuarantor loop;
    splash_ = new CStartupSplash(parent);
    splash_->Show();
    splash_->Raise();
    // The window appears some time after Show: let it paint before start-up holds the thread.
    const wxLongLong start = wxGetLocalTimeMillis();
    auto elapsed = [&start] { return (wxGetLocalTimeMillis() - start).GetLo(); };
    // Waits at most 1000 ms for the first paint; a press handled during the yield closes the
    // splash and ends the wait.
    while (splash_ != nullptr && !splash_->painted_ && elapsed() < 1000) {
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
        wxMilliSleep(10);
    }
    // Example: painted after 300 ms, the thread sleeps another 1700 ms, 2000 in all.
    wxMilliSleep(static_cast<unsigned long>(std::max<long>(0, 2000 - elapsed())));
}

bool CStartupSplash::PreTranslateAppMessage(const wxEvent& event) {
    if (splash_ == nullptr) {
        return false;
    }
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_KEY_DOWN || t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN ||
        t == wxEVT_MIDDLE_DOWN) {
        HideSplashScreen();
        // Reported as handled, so the press does not reach the window under the splash.
        return true;
    }
    return false;
}

void CStartupSplash::HideSplashScreen() {
    if (splash_ == nullptr) {
        return;
    }
    CStartupSplash* splash = splash_;
    // Cleared before Destroy, so the destructor's check and any later Hide call find nothing to
    // do.
    splash_ = nullptr;
    splash->timer_.Stop();
    wxWindow* parent = splash->GetParent();
    splash->Destroy();
    if (parent != nullptr) {
        // Repainted at once where the splash covered it.
        parent->Refresh();
        parent->Update();
    }
}

}  // namespace vpx::app
