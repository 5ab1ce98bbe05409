/*
 * Implements the "Compiled Applications" picker. OnInitDialog fills a single-selection list from
 * CompiledApps and selects the first row, and OK passes the selected row's stored name to
 * GrantApplication. On Granted the row moves into the provisioning dialog's application list, when
 * ProvisioningDlgWindow holds one, and the picker closes; each other result keeps the picker open,
 * closes it or cancels it. Both lists use AppListColumns and the same row helpers, so a copied row
 * keeps its layout.
 */
#include "compiled_apps_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "dialog_icon.h"
#include "list_columns.h"
#include "user_provisioning_dialog.h"
#include "vpx/admin/user_provisioning.h"

namespace vpx::admin {

CCompiledAppsDlg::CCompiledAppsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Compiled Applications") {
    UseProgramIcon(*this, parent);
    auto* top = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListCtrl(this, IDC_COMPILED_LIST, wxDefaultPosition, wxSize(360, 200),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    top->Add(list_, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CCompiledAppsDlg::OnOK, this, wxID_OK);
}

void CCompiledAppsDlg::OnInitDialog() {
    // An empty optional means no connection.
    std::optional<std::vector<AppRow>> apps = CompiledApps();
    if (!apps) {
        return;  // no connection: an empty picker without columns
    }
    AddListColumns(*list_, AppListColumns);
    for (const AppRow& app : *apps) {
        // Each row is inserted at index 0, so the list shows the applications in reverse of the
        // order CompiledApps returns them.
        InsertAppRow(*list_, 0, app);
    }
    FitListColumns(*list_, AppListColumns);
    SelectFirstRow();
}

void CCompiledAppsDlg::SelectFirstRow() {
    if (list_->GetItemCount() > 0) {
        list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}

void CCompiledAppsDlg::OnOK(wxCommandEvent&) {
    // The provisioning dialog's list is found by control ID. This gives nullptr when
    // ProvisioningDlgWindow is unset or the found control is not a wxListCtrl.
    auto* userApps =
        ProvisioningDlgWindow != nullptr
            ? wxDynamicCast(ProvisioningDlgWindow->FindWindow(CUserProvisioningDlg::IDC_APP_LIST),
                            wxListCtrl)
            : nullptr;
    // With no selection, row is -1, name stays empty and GrantApplication receives nullopt, which
    // it reports as NothingSelected.
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    std::optional<std::string> name;
    if (row != -1) {
        name = StoredText(*list_, row, 0);
    }
    switch (GrantApplication(name)) {
        case GrantResult::Granted:
            if (userApps != nullptr) {
                // The row is copied from the picker before DeleteItem removes it below; the
                // reverse order would read a deleted row.
                InsertAppRow(*userApps, 0, StoredAppRow(*list_, row));
                FitListColumns(*userApps, AppListColumns);
            }
            list_->DeleteItem(row);
            SelectFirstRow();
            EndModal(wxID_OK);
            break;
        case GrantResult::NothingSelected:
            EndModal(wxID_OK);
            break;
        // In both cases the picker stays open with focus on the list and its first row reselected.
        case GrantResult::AlreadyProvisioned:
        case GrantResult::AppGone:
            list_->SetFocus();
            SelectFirstRow();
            break;
        case GrantResult::Failed:
            break;  // the picker stays open
        case GrantResult::UserChanged:
            EndModal(wxID_CANCEL);  // the provisioning dialog's lists stay as they are
            break;
    }
}

}  // namespace vpx::admin
