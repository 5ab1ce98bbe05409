// The wx input of a link's transition value: a modal box with an edit that takes at most two
// digits.
#pragma once

#include "vpx/controls/link.h"

namespace vpx::controls {

inline constexpr const char* ValueInputCaption = "Transition Value";
inline constexpr const char* ValueInputPrompt = "Transition value (at most two digits):";

class WxValueInput : public TransitionValueInput {
  public:
    std::optional<std::string> Ask(wxWindow* parent, const std::string& current) override;
};

}  // namespace vpx::controls
