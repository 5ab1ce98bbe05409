// The designer's caption, which its own message boxes and those of the controls it hosts carry.
#pragma once

namespace vpx {

inline constexpr const char* StatewrightCaption = "VPX Statewright";
// A few of the administration dialogs' messages carry it with a full stop.
inline constexpr const char* StatewrightCaptionStop = "VPX Statewright.";

}  // namespace vpx
