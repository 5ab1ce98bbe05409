// The window of the access-mode and enable/disable dialogs: two application lists side by side
// (report view, several rows selectable), four move buttons between them, OK and Cancel. The
// dialogs fill the lists from their logic and read the selections back.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <array>
#include <vector>

#include "vpx/admin/admin_rules.h"

namespace vpx::admin {

struct TwoListLayout {
    const char* caption;
    const char* leftLabel;
    const char* rightLabel;
    int leftId, rightId;
    // The four buttons from the top: ids and texts.
    std::array<int, 4> buttonIds;
    std::array<const char*, 4> buttonTexts;
    int cancelId;
};

class TwoListDialog : public wxDialog {
  public:
    TwoListDialog(wxWindow* parent, const TwoListLayout& layout);

  protected:
    // Replaces the rows of a list, in the order given (top first).
    static void ShowRows(wxListCtrl* list, const std::vector<AppRow>& rows);
    // The selected rows from the top of the list down, and every row.
    static std::vector<AppRow> SelectedRows(const wxListCtrl* list);
    static std::vector<AppRow> AllRows(const wxListCtrl* list);

    wxListCtrl* left_ = nullptr;
    wxListCtrl* right_ = nullptr;
    std::array<wxWindow*, 4> buttons_{};
};

}  // namespace vpx::admin
