// The Query Box's dialogs in wx: each is modal and has no parent window, as the control's
// editor is created without one.
#pragma once

#include "vpx/querybox/query_ui.h"

namespace vpx::querybox {

class WxQueryUi : public QueryUi {
  public:
    void RunQueryEditor(QueryEditor& editor) override;
    bool RunSubstitutionVars(SubstitutionVars& dialog) override;
    bool RunSessionVariables(SessionVariables& dialog) override;
    ResultButton ShowQueryResult(const std::string& page, bool moreEnabled) override;
    bool AskPlaceholderWarning() override;
};

}  // namespace vpx::querybox
