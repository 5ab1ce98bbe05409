/*
 * Buffers compile lines and shows them, joined as given, in a freshly made pane.
 */
#include "vpx/app/compile_output.h"

namespace vpx::app {

void CompileOutput::Show() {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
    }
    DropPane();
    // On failure the lines stay for the next Show.
    if (!host_.CreatePane(text)) {
        return;
    }
    lines_.clear();
}

void CompileOutput::Close() {
    DropPane();
    lines_.clear();
}

void CompileOutput::DropPane() {
    if (host_.HasPane()) {
        host_.DestroyPane();
    }
}

}  // namespace vpx::app
