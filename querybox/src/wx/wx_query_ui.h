// The Query Box's dialogs in wx: each is modal and belongs to the host window of the verb that
// opened it (no parent when the host gave none).
#pragma once

#include "vpx/querybox/query_ui.h"

namespace vpx::querybox {

class WxQueryUi : public QueryUi {
  public:
    void SetParentWindow(wxWindow* parent) override { parent_ = parent; }
    void RunQueryEditor(QueryEditor& editor) override;
    bool RunSubstitutionVars(SubstitutionVars& dialog) override;
    bool RunSessionVariables(SessionVariables& dialog) override;
    ResultButton ShowQueryResult(const std::string& page, bool moreEnabled) override;
    bool AskPlaceholderWarning() override;
    void ShowPropertyPages(const std::string& object,
                           const std::vector<std::string>& captions) override;

  private:
    wxWindow* parent_ = nullptr;
};

}  // namespace vpx::querybox
