// The dialogs a Query Box opens, behind one interface: the module gives wx ones, tests give
// scripted ones. Each dialog's rules live in a logic class that the dialog is handed; the
// dialog reads its controls, calls the logic and shows the answer. Plain messages go through
// vpx::ui::ShowMessage.
#pragma once

#include <string>
#include <vector>

class wxWindow;

namespace vpx::querybox {

class QueryEditor;
class SubstitutionVars;
class SessionVariables;

enum class ResultButton { More, Stop };

class QueryUi {
  public:
    virtual ~QueryUi() = default;
    // The host window that the dialogs of the current verb belong to (null: none). The control
    // sets it for the length of one verb.
    virtual void SetParentWindow(wxWindow* parent) = 0;
    // The Query Editor, modally; returns when it closes.
    virtual void RunQueryEditor(QueryEditor& editor) = 0;
    // "Input Values for Substitution Variables": true when Continue closed it.
    virtual bool RunSubstitutionVars(SubstitutionVars& dialog) = 0;
    // "Store Column Values": true when OK closed it.
    virtual bool RunSessionVariables(SessionVariables& dialog) = 0;
    // "Query Result" with one page; the button that closed it (closing counts as Stop).
    virtual ResultButton ShowQueryResult(const std::string& page, bool moreEnabled) = 0;
    // The warning on too few placeholders: true for Yes.
    virtual bool AskPlaceholderWarning() = 0;
    // The control's property pages under their captions, in a frame titled `object` + "
    // Properties", modally.
    virtual void ShowPropertyPages(const std::string& object,
                                   const std::vector<std::string>& captions) = 0;
};

}  // namespace vpx::querybox
