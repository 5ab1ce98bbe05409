// A QueryUi that answers from a script and records what each dialog was shown, and a helper
// that calls a control's members by name as the designer does.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vpx/ole/control.h"
#include "vpx/querybox/query_editor.h"
#include "vpx/querybox/query_ui.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/querybox/run_state.h"

namespace vpx::querybox::testing {

class ScriptedQueryUi : public QueryUi {
  public:
    void SetParentWindow(wxWindow* window) override { parent = window; }
    void RunQueryEditor(QueryEditor& editor) override {
        ++editorRuns;
        editorParents.push_back(parent);
        editor.Open();
        if (editorScript) {
            editorScript(editor);
        }
    }
    bool RunSubstitutionVars(SubstitutionVars& dialog) override {
        substitutionParents.push_back(parent);
        std::vector<std::string> prompts;
        for (const auto& row : dialog.rows()) {
            prompts.push_back(row.prompt);
        }
        substitutionPrompts.push_back(prompts);
        while (!substitutionValues.empty()) {
            std::vector<std::string> values = substitutionValues.front();
            substitutionValues.pop_front();
            const auto outcome = dialog.Continue(values);
            if (outcome != SubstitutionVars::Outcome::StayOpen) {
                return outcome == SubstitutionVars::Outcome::Ok;
            }
            stayedOpenWith.push_back(dialog.query());
        }
        return false;  // the author cancels
    }
    bool RunSessionVariables(SessionVariables& dialog) override {
        ++sessionRuns;
        return sessionScript ? sessionScript(dialog) : dialog.Ok();
    }
    ResultButton ShowQueryResult(const std::string& page, bool moreEnabled) override {
        pages.push_back(page);
        moreEnabledOnPage.push_back(moreEnabled);
        if (resultButtons.empty()) {
            return moreEnabled ? ResultButton::More : ResultButton::Stop;
        }
        ResultButton button = resultButtons.front();
        resultButtons.pop_front();
        return button;
    }
    bool AskPlaceholderWarning() override {
        ++placeholderWarnings;
        if (placeholderAnswers.empty()) {
            return true;
        }
        bool yes = placeholderAnswers.front();
        placeholderAnswers.pop_front();
        return yes;
    }

    void ShowPropertyPages(const std::string& object,
                           const std::vector<std::string>& captions) override {
        propertyFrames.push_back(object);
        propertyPages = captions;
        propertyParents.push_back(parent);
    }

    wxWindow* parent = nullptr;
    std::vector<wxWindow*> editorParents;
    std::vector<wxWindow*> substitutionParents;
    std::vector<std::string> propertyFrames;
    std::vector<std::string> propertyPages;
    std::vector<wxWindow*> propertyParents;
    int editorRuns = 0;
    std::function<void(QueryEditor&)> editorScript;
    std::deque<std::vector<std::string>> substitutionValues;
    std::vector<std::vector<std::string>> substitutionPrompts;
    std::vector<std::string> stayedOpenWith;
    int sessionRuns = 0;
    std::function<bool(SessionVariables&)> sessionScript;
    std::deque<ResultButton> resultButtons;
    std::vector<std::string> pages;
    std::vector<bool> moreEnabledOnPage;
    std::deque<bool> placeholderAnswers;
    int placeholderWarnings = 0;
};

// Resets the module-wide state between tests.
inline void ResetModuleState() {
    QueryAppDsn.clear();
    QueryAppUser.clear();
    QueryAppPassword.clear();
    QueryAnonymousMode = 0;
    QueryRunState = RunState{};
}

// Calls a member by name: args in declaration order (reversed here into automation order).
inline ole::HResult Call(ole::Control& control, const char* name, std::vector<ole::Variant> args,
                         ole::Variant* result = nullptr, std::int32_t flags = ole::InvokeMethod) {
    ole::MemberId id = ole::DispIdUnknown;
    ole::Dispatch* dispatch = control.GetDispatch();
    if (ole::HResult hr = dispatch->GetIdOfName(name, &id); ole::Failed(hr)) {
        return hr;
    }
    std::vector<ole::Variant> reversed(args.rbegin(), args.rend());
    ole::MemberId put = ole::DispIdPropertyPut;
    ole::DispParams params{reversed.data(), static_cast<unsigned>(reversed.size()),
                           flags == ole::InvokePropertyPut ? &put : nullptr,
                           flags == ole::InvokePropertyPut ? 1U : 0U};
    ole::Variant ignored;
    return dispatch->Invoke(id, flags, params, result != nullptr ? result : &ignored, nullptr,
                            nullptr);
}

inline std::string Get(ole::Control& control, const char* property) {
    ole::Variant result;
    Call(control, property, {}, &result, ole::InvokePropertyGet);
    return result.str();
}

inline ole::HResult Put(ole::Control& control, const char* property, const std::string& value) {
    return Call(control, property, {ole::Variant::String(value)}, nullptr, ole::InvokePropertyPut);
}

}  // namespace vpx::querybox::testing
