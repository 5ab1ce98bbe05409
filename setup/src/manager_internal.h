// Helpers shared by the set-up logic's source files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "vpx/setup/progress.h"
#include "vpx/setup/texts.h"
#include "vpx/ui/message.h"

namespace vpx::setup::detail {

// A message under "VPX Schemion" with an OK button.
inline void Show(std::string_view text, ui::Icon icon = ui::Icon::Warning) {
    ui::ShowMessage(text, Caption, icon, ui::Buttons::Ok);
}

// A plain message box under the program's title.
inline void ShowPlain(std::string_view text) {
    ui::ShowMessage(text, ProgramTitle, ui::Icon::None, ui::Buttons::Ok);
}

inline void Step(const std::unique_ptr<ProgressDisplay>& progress) {
    if (progress) {
        progress->StepIt();
    }
}

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part);

}  // namespace vpx::setup::detail
