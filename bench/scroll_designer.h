// The designer's own window for the scroll benchmark: a main frame with one document open in
// its diagram window, its canvas's paints metered, driven by the scroll bar's events and the
// mouse as the toolkit sends them. Needs an X display.
#pragma once

#include <wx/app.h>
#include <wx/event.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "open_designer.h"
#include "run_again.h"
#include "vpx/app/wx/statewright_app.h"
#include "window_spots.h"

namespace vpx::bench {

using Clock = std::chrono::steady_clock;

// How far a thumb track takes the bar: two lines.
constexpr int kThumbUnits = 2 * editor::ScrollLine;
// The span after a step in which the paints of an overlay scroll bar are timed.
constexpr auto kFade = std::chrono::milliseconds(600);
// The quiet that tells that the window's paints are over once it opened, or its bars changed kind.
constexpr auto kFadeQuiet = std::chrono::milliseconds(800);
// The line steps that warm a window up after it opened.
constexpr int kWarmUpSteps = 60;
// The quiet that tells it with classic bars, which paint nothing of their own.
constexpr auto kQuiet = std::chrono::milliseconds(100);

// The canvas's paints as they run: how many, how long in all, and the area they covered.
class PaintMeter : public wxEvtHandler {
  public:
    bool ProcessEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_PAINT || GetNextHandler() == nullptr) {
            return wxEvtHandler::ProcessEvent(event);
        }
        const wxRect box = canvas_->GetUpdateRegion().GetBox();
        const Clock::time_point start = Clock::now();
        const bool done = GetNextHandler()->ProcessEvent(event);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++paints;
        pixels += static_cast<double>(box.width) * box.height;
        if (std::getenv("VPX_BENCH_SHOW_PAINTS") != nullptr) {
            std::printf("paint %d x %d at (%d, %d)\n", box.width, box.height, box.x, box.y);
        }
        return done;
    }
    void Reset() {
        paints = 0;
        seconds = 0;
        pixels = 0;
    }
    void Attach(wxWindow* canvas) { canvas_ = canvas; }

    long paints = 0;
    double seconds = 0;
    double pixels = 0;

  private:
    wxWindow* canvas_ = nullptr;
};

// One designer frame with one open document, its canvas's paints metered.
class Designer {
  public:
    explicit Designer(const std::string& path) : open_(path, vpx::bench::DesignerWindowSize()) {
        if (!open_.opened()) {
            std::fprintf(stderr, "the view could not be made\n");
            std::exit(1);
        }
        meter_.Attach(&open_.canvas());
        open_.canvas().PushEventHandler(&meter_);
    }
    ~Designer() { open_.canvas().RemoveEventHandler(&meter_); }
    Designer(const Designer&) = delete;
    Designer& operator=(const Designer&) = delete;

    // Brings this designer's frame to the front, with the scroll bars of the kind asked for, and
    // waits until its paints are over; the first time, and after a change of the bars' kind, as
    // long as an overlay bar takes to fade. Overlay bars that stay keep painting themselves for
    // seconds after a step, as they do between an author's steps: the runs go on meanwhile.
    void Front(bool overlay) {
        app::TheApp().m_pMainFrame = &open_.frame();
        open_.frame().Show();
        open_.frame().Raise();
        if (!app::testing::SetOverlayScrolling(&open_.canvas(), overlay)) {
            std::fprintf(stderr, "the scroll bars' kind cannot be set\n");
            std::exit(1);
        }
        if (!shown_ || overlay != overlay_) {
            Settle(kFadeQuiet);
            shown_ = true;
        } else if (!overlay) {
            Settle(kQuiet);
        }
        overlay_ = overlay;
    }

    // Line steps down and back up, unmeasured: the first paints after the window opens cost
    // more than later ones (at a device scale of 2 the first 36 ms, then up to a dozen or more
    // at 3.5-4.7 ms against 2.7-3.1 ms after), which weighed on the first run after each
    // opening. A few times that many steps cost a fraction of a second.
    void WarmUp() {
        for (int step = 0; step < kWarmUpSteps; ++step) {
            const bool down = step % 2 == 0;
            Scroll(down ? wxEVT_SCROLLWIN_LINEDOWN : wxEVT_SCROLLWIN_LINEUP, down);
        }
    }

    // The scroll bar's event, as the window gets it from the bar, and its paint. A thumb track
    // takes the bar kThumbUnits down or up from where it stands.
    void Scroll(wxEventType type, bool down = true) {
        const long before = meter_.paints;
        const int position = open_.view().diagram()->m_nScrollPosV;
        wxScrollWinEvent event(type, down ? position + kThumbUnits : position - kThumbUnits,
                               wxVERTICAL);
        event.SetEventObject(&open_.canvas());
        open_.canvas().GetEventHandler()->ProcessEvent(event);
        FinishPaint(before);
    }

    using Spot = bench::Spot;

    // The point of the spot at box n, checked against what the window shows there.
    wxPoint At(Spot spot, int n) const { return bench::SpotAt(open_, spot, n); }

    // The left button pressed (or released) at a point, and the paint that follows.
    void Mouse(wxEventType type, wxPoint at) {
        const long before = meter_.paints;
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(&open_.canvas());
        open_.canvas().GetEventHandler()->ProcessEvent(event);
        FinishPaint(before);
    }

    // The mouse moved to a point with no button down, which paints nothing.
    void Hover(wxPoint at) {
        wxMouseEvent event(wxEVT_MOTION);
        event.m_x = at.x;
        event.m_y = at.y;
        event.SetEventObject(&open_.canvas());
        open_.canvas().GetEventHandler()->ProcessEvent(event);
    }

    static void Pump(Clock::duration span) { app::testing::OpenDesigner::Pump(span); }

    // Runs the event loop until nothing has been painted for `quiet`.
    void Settle(Clock::duration quiet) {
        long painted = -1;
        while (painted != meter_.paints) {
            painted = meter_.paints;
            Pump(quiet);
        }
    }

    // The device pixels to one pixel of the window.
    double Scale() const { return open_.canvas().GetContentScaleFactor(); }

    PaintMeter& meter() { return meter_; }

    // The tool of the toolbar's command, as its button chooses it.
    void Tool(int command) { open_.view().diagram()->OnToolCommand(command); }
    // The last change undone, and its paint.
    void Undo() {
        const long before = meter_.paints;
        open_.view().diagram()->UndoLastAction();
        FinishPaint(before);
    }

  private:
    // The paint that the event asked for, run to its end.
    void FinishPaint(long before) {
        open_.canvas().Update();
        const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
        while (meter_.paints == before && Clock::now() < end) {
            wxTheApp->Yield(true);
        }
    }

    app::testing::OpenDesigner open_;
    PaintMeter meter_;
    bool overlay_ = true;  // GTK's own default
    bool shown_ = false;   // whether Front has waited for the paints of the window's opening
};

}  // namespace vpx::bench
