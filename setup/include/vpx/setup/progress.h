// The progress display over long schema work: the bar's arithmetic, and the display as the
// schema operations see it.
#pragma once

#include <memory>
#include <string>

namespace vpx::setup {

// The bar of the progress display: range 0..100 unless set, step 10 unless set. Stepping past
// the upper bound wraps, as the bar control does, and the percentage shown is taken modulo 100
// (except an exact 100).
class ProgressBar {
  public:
    void SetRange(int lower, int upper);
    void SetStep(int step) { step_ = step; }
    int step() const { return step_; }
    int position() const { return position_; }

    // Advances by the step and returns the percentage text for the previous position plus the
    // step ("5%").
    std::string StepIt();

    // (position - lower) * 100 / (upper - lower), integer arithmetic, modulo 100 unless 100.
    int Percent(int position) const;
    // The text shown before the first step.
    static const char* InitialText() { return " 0 %"; }

  private:
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 10;
    int position_ = 0;
};

// The progress display while it exists; destroying it closes it (and enables its owner again).
class ProgressDisplay {
  public:
    virtual ~ProgressDisplay() = default;
    virtual void StepIt() = 0;
};

}  // namespace vpx::setup
