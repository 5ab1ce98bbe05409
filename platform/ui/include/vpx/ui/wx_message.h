// The programs' message handler: a modal wx message dialog.
//
// When VPX_MESSAGE_LOG names a file, every message is also appended to it as one line
// "caption<TAB>icon<TAB>buttons<TAB>text" (line breaks in the text as "\n"), so that tests
// driving a real program can read what it showed.
#pragma once

namespace vpx::ui {
void InstallWxMessageHandler();
}
