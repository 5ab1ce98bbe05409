/*
 * Implements QueryUi with wx. Each method builds its dialog on the stack with parent_ as the
 * parent, shows it modally, and turns the modal result into the interface's return value. parent_
 * is null until SetParentWindow sets it.
 */
#include "wx_query_ui.h"

#include "query_dialogs.h"
#include "vpx/ui/message.h"

namespace vpx::querybox {

void WxQueryUi::RunQueryEditor(QueryEditor& editor) {
    CQueryEditorDlg dialog(parent_, editor, *this);
    // The modal result is ignored, because Run and Exit do their work inside the dialog.
    dialog.ShowModal();
}

bool WxQueryUi::RunSubstitutionVars(SubstitutionVars& logic) {
    CSubstitutionVarsDlg dialog(parent_, logic);
    // True only when Continue gave the Ok outcome.
    return dialog.ShowModal() == wxID_OK;
}

bool WxQueryUi::RunSessionVariables(SessionVariables& logic) {
    CSessionVariablesDlg dialog(parent_, logic);
    return dialog.ShowModal() == wxID_OK;
}

ResultButton WxQueryUi::ShowQueryResult(const std::string& page, bool moreEnabled) {
    CQueryResultDlg dialog(parent_, page, moreEnabled);
    // Only More ends with wxID_OK; Stop, Escape and the close box give Stop.
    return dialog.ShowModal() == wxID_OK ? ResultButton::More : ResultButton::Stop;
}

bool WxQueryUi::AskPlaceholderWarning() {
    // Only Yes returns true; any other answer returns false.
    return ui::ShowMessage(
               "The result message has less placeholders for data being returned by "
               "this query. Do you want to proceed?",
               "VPX Statewright", ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

void WxQueryUi::ShowPropertyPages(const std::string& object,
                                  const std::vector<std::string>& captions) {
    CPropertyPagesDlg dialog(parent_, object, captions);
    dialog.ShowModal();
}

}  // namespace vpx::querybox
