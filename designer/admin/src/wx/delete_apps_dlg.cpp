// "Delete Compiled Applications" and "Delete Uncompiled Applications": one list of applications
// and a Delete button; the work is AppDeletion's.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "vpx/admin/admin.h"
#include "list_columns.h"
#include "vpx/admin/app_deletion.h"
#include "vpx/document/messages.h"

namespace vpx::admin {
namespace {

// Holds what differs between the two deletion dialogs: the kind given to AppDeletion, the caption,
// the control IDs, the Delete caption and the ID of the button that ends the dialog.
struct DeleteLayout {
    DeleteKind kind;
    const char* caption;
    int listId;
    int deleteId;
    const char* deleteText;
    int doneId;
};

const DeleteLayout CompiledLayout{
    DeleteKind::Compiled, "Delete Compiled Applications", 1038, 1039, "Delete", 1040};
// Done here uses wxID_OK, while the compiled layout uses 1040. Either way the ID is bound to
// OnDone and set as the escape ID.
const DeleteLayout UncompiledLayout{
    DeleteKind::Uncompiled, "Delete Uncompiled Applications", 1052, 1053, "&Delete", wxID_OK};

// Lets AppDeletion ask for a document file through an Open dialog filtered to *.sdg. It returns
// nullopt when the dialog is cancelled, otherwise the chosen path as UTF-8.
class WxDeletionUi : public DeletionUi {
  public:
    explicit WxDeletionUi(wxWindow* parent) : parent_(parent) {}
    std::optional<std::string> AskDocumentFile() override {
        wxFileDialog dialog(parent_, "Open", wxEmptyString, wxEmptyString,
                            "VPX Statewright Files (*.sdg)|*.sdg", wxFD_OPEN);
        if (dialog.ShowModal() != wxID_OK) {
            return std::nullopt;
        }
        return dialog.GetPath().utf8_string();
    }

  private:
    wxWindow* parent_;
};

class CDeleteAppsDlg : public wxDialog {
  public:
    CDeleteAppsDlg(wxWindow* parent, const DeleteLayout& layout)
        : wxDialog(parent, wxID_ANY, layout.caption), ui_(this), deletion_(layout.kind, ui_) {
        // The icons come from the top-level parent when it is a wxTopLevelWindow; otherwise the
        // dialog keeps its default icons.
        if (auto* frame = wxDynamicCast(wxGetTopLevelParent(parent), wxTopLevelWindow)) {
            SetIcons(frame->GetIcons());
        }
        list_ = new wxListCtrl(this, layout.listId, wxDefaultPosition, wxSize(360, 220),
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
        delete_ = new wxButton(this, layout.deleteId, layout.deleteText);
        auto* done = new wxButton(this, layout.doneId, "Done");
        (layout.kind == DeleteKind::Compiled ? delete_ : done)->SetDefault();
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        buttons->Add(delete_, 0, wxEXPAND | wxBOTTOM, 8);
        buttons->Add(done, 0, wxEXPAND);
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(list_, 1, wxEXPAND | wxALL, 10);
        top->Add(buttons, 0, wxTOP | wxRIGHT, 10);
        SetSizerAndFit(top);
        SetEscapeId(layout.doneId);  // Escape ends the dialog as "Done" does
        CentreOnParent();
        Bind(wxEVT_BUTTON, &CDeleteAppsDlg::OnDelete, this, layout.deleteId);
        Bind(wxEVT_BUTTON, &CDeleteAppsDlg::OnDone, this, layout.doneId);
    }

    // False when the dialog closes before it is shown.
    bool Start() {
        // LoadList decides whether the dialog is shown at all, whether columns are added and which
        // rows appear.
        DeleteList loaded = deletion_.LoadList();
        if (!loaded.show) {
            return false;
        }
        if (loaded.columns) {
            AddListColumns(*list_, AppListColumns);
        }
        for (const AppRow& row : loaded.rows) {
            // Rows are appended at the end, so they keep the order LoadList gives them.
            InsertAppRow(*list_, list_->GetItemCount(), row);
        }
        FitListColumns(*list_, AppListColumns);
        SelectFirstRow();
        return true;
    }

  private:
    // Delete is enabled only while rows remain, so it greys out once the last application is
    // deleted.
    void SelectFirstRow() {
        list_->SetFocus();
        if (list_->GetItemCount() > 0) {
            list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
        delete_->Enable(list_->GetItemCount() > 0);
    }

    void OnDelete(wxCommandEvent&) {
        // With no selection, item is -1 and name stays nullopt. The row is removed only when
        // Delete reports success.
        long item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        std::optional<std::string> name;
        if (item != -1) {
            name = StoredText(*list_, item, 0);
        }
        if (deletion_.Delete(name)) {
            list_->DeleteItem(item);
        }
        SelectFirstRow();
    }

    void OnDone(wxCommandEvent&) {
        // Done, and Escape through SetEscapeId, close the admin database before ending the dialog.
        CloseAdminDatabase();
        EndModal(wxID_OK);
    }

    WxDeletionUi ui_;
    AppDeletion deletion_;
    wxListCtrl* list_ = nullptr;
    wxButton* delete_ = nullptr;
};

// Both public entry points share this; the dialog is shown only when Start returns true.
void RunDeleteDialog(wxWindow* parent, const DeleteLayout& layout) {
    CDeleteAppsDlg dialog(parent, layout);
    if (dialog.Start()) {
        dialog.ShowModal();
    }
}

}  // namespace

void RunDeleteCompiledAppsDlg(wxWindow* parent) {
    RunDeleteDialog(parent, CompiledLayout);
}

void RunDeleteUncompiledAppsDlg(wxWindow* parent) {
    RunDeleteDialog(parent, UncompiledLayout);
}

}  // namespace vpx::admin
