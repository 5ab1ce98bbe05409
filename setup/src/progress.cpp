/*
 * Maps a caption id to its text and tracks a progress bar that reports each step as a percentage.
 */
#include "vpx/setup/progress.h"

#include "vpx/setup/texts.h"

namespace vpx::setup {

const char* CaptionText(int captionId) {
    return captionId == IdsRemoving ? RemovingCaption : GeneratingCaption;
}

void ProgressBar::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper > lower ? upper : lower + 1;
    position_ = lower_;
}

int ProgressBar::Percent(int position) const {
    int percent = (position - lower_) * 100 / (upper_ - lower_);
    return percent == 100 ? percent : percent % 100;
}

std::string ProgressBar::StepIt() {
    int next = position_ + step_;
    std::string text = std::to_string(Percent(next)) + "%";
    // Example: range 0 to 50, position 45 and step 10 give "10%" and wrap the position to 5.
    position_ = next > upper_ ? lower_ + (next - lower_) % (upper_ - lower_) : next;
    return text;
}

}  // namespace vpx::setup
