/*
 * Turns a ShownMessage into a modal wxMessageDialog and maps the button pressed back to an Answer.
 * Before showing, it appends the message to the log file named by VPX_MESSAGE_LOG when that is
 * set. InstallWxMessageHandler makes showDialog the process handler through SetMessageHandler.
 */
#include "vpx/ui/wx_message.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "vpx/ui/message.h"

namespace vpx::ui {
namespace {

long styleFor(const ShownMessage& m) {
    long style = 0;
    switch (m.buttons) {
        case Buttons::Ok:
            style |= wxOK;
            break;
        case Buttons::OkCancel:
            style |= wxOK | wxCANCEL;
            break;
        case Buttons::YesNo:
            style |= wxYES_NO;
            break;
        case Buttons::YesNoCancel:
            style |= wxYES_NO | wxCANCEL;
            break;
        // wx has no retry style, so RetryCancel uses the OK and Cancel buttons; showDialog
        // relabels OK as Retry and turns wxID_OK back into Answer::Retry.
        case Buttons::RetryCancel:
            style |= wxOK | wxCANCEL;
            break;
    }
    switch (m.icon) {
        case Icon::None:
            style |= wxICON_NONE;
            break;
        case Icon::Information:
            style |= wxICON_INFORMATION;
            break;
        case Icon::Warning:
            style |= wxICON_WARNING;
            break;
        case Icon::Error:
            style |= wxICON_ERROR;
            break;
        case Icon::Question:
            style |= wxICON_QUESTION;
            break;
    }
    return style;
}

// The variable is read on every message, so setting or clearing VPX_MESSAGE_LOG takes effect from
// the next message on.
void logMessage(const ShownMessage& m) {
    const char* path = std::getenv("VPX_MESSAGE_LOG");
    if (path == nullptr || *path == '\0') {
        return;
    }
    std::string text;
    // Newlines become the two characters backslash and n, and carriage returns are dropped, so a
    // text of a CR LF b is logged as the field a\nb on one line.
    for (char c : m.text) {
        if (c == '\n') {
            text += "\\n";
        } else if (c != '\r') {
            text += c;
        }
    }
    // Append mode on each open keeps the lines of earlier messages and of other runs that share
    // the file.
    std::ofstream out(path, std::ios::app);
    out << m.caption << '\t' << IconName(m.icon) << '\t' << ButtonsName(m.buttons) << '\t' << text
        << '\n';
}

Answer showDialog(const ShownMessage& m) {
    logMessage(m);
    wxMessageDialog dlg(nullptr, wxString::FromUTF8(m.text), wxString::FromUTF8(m.caption),
                        styleFor(m));
    if (m.buttons == Buttons::RetryCancel) {
        dlg.SetOKCancelLabels("&Retry", "Cancel");
    }
    switch (dlg.ShowModal()) {
        case wxID_OK:
            return m.buttons == Buttons::RetryCancel ? Answer::Retry : Answer::Ok;
        case wxID_YES:
            return Answer::Yes;
        case wxID_NO:
            return Answer::No;
        // Any other id, wxID_CANCEL included, counts as Cancel.
        default:
            return Answer::Cancel;
    }
}

}  // namespace

void InstallWxMessageHandler() {
    SetMessageHandler(showDialog);
}

}  // namespace vpx::ui
