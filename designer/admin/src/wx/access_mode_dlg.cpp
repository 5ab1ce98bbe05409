// "Manage Access Mode of Compiled Applications": anonymous applications on the left, registered
// ones on the right; the work is AccessModeSession's.
#include "two_list_dialog.h"
#include "vpx/admin/access_mode.h"
#include "vpx/admin/admin.h"

namespace vpx::admin {
namespace {

// These IDs are the control identifiers the handlers bind to. IDC_TO_ANONYMOUS (1093) through
// IDC_ALL_TO_ANONYMOUS (1096) form one unbroken range that also holds IDC_TO_REGISTERED (1094), so
// a single Bind call covers all four move buttons.
enum : int {
    IDC_ANONYMOUS_LIST = 1068,
    IDC_REGISTERED_LIST = 1092,
    IDC_TO_REGISTERED = 1094,
    IDC_TO_ANONYMOUS = 1093,
    IDC_ALL_TO_REGISTERED = 1095,
    IDC_ALL_TO_ANONYMOUS = 1096,
};

// FillModeLists treats buttons_[0] to buttons_[3] as these four IDs and captions in this order: to
// registered, to anonymous, all to registered, all to anonymous.
const TwoListLayout DialogLayout{
    "Manage Access Mode of Compiled Applications",
    "Anonymous User Mode Applications",
    "Registered User Mode Applications",
    IDC_ANONYMOUS_LIST,
    IDC_REGISTERED_LIST,
    {IDC_TO_REGISTERED, IDC_TO_ANONYMOUS, IDC_ALL_TO_REGISTERED, IDC_ALL_TO_ANONYMOUS},
    {"Registered User Mode -->", "<-- Anonymous User Mode", "Registered User Mode -->>",
     "<<-- Anonymous User Mode"},
    wxID_CANCEL,
};

class CAccessModeDlg : public TwoListDialog {
  public:
    explicit CAccessModeDlg(wxWindow* parent) : TwoListDialog(parent, DialogLayout) {
        // The range 1093 to 1096 sends every move button to OnMove, which tells them apart by
        // event ID.
        Bind(wxEVT_BUTTON, &CAccessModeDlg::OnMove, this, IDC_TO_ANONYMOUS, IDC_ALL_TO_ANONYMOUS);
        Bind(wxEVT_BUTTON, &CAccessModeDlg::OnOK, this, wxID_OK);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { End(false); }, wxID_CANCEL);
        // Cancel and the close box both go through End(false), so the session is cancelled however
        // the dialog is dismissed without OK.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { End(false); });
    }

    // False when there is no connection: the dialog is then never shown.
    bool Start() {
        // FillModeLists reads from the session, so Start must succeed before the lists are filled
        // or the dialog is shown.
        if (!session_.Start()) {
            return false;
        }
        FillModeLists();
        return true;
    }

  private:
    wxListCtrl* anonymous() { return left_; }
    wxListCtrl* registered() { return right_; }

    // Both lists are rebuilt from the session. Each pair of move buttons is enabled only when its
    // source list has rows; with no registered applications, for example, both leftward buttons
    // are disabled.
    void FillModeLists() {
        ModeLists lists = session_.Fill();
        ShowRows(anonymous(), lists.anonymous);
        ShowRows(registered(), lists.registered);
        buttons_[0]->Enable(!lists.anonymous.empty());  // to registered
        buttons_[2]->Enable(!lists.anonymous.empty());
        buttons_[1]->Enable(!lists.registered.empty());  // to anonymous
        buttons_[3]->Enable(!lists.registered.empty());
    }

    void OnMove(wxCommandEvent& event) {
        // A move that returns false leaves both lists as they are shown.
        bool refill = true;
        switch (event.GetId()) {
            case IDC_TO_ANONYMOUS:
                refill = session_.ToAnonymous(SelectedRows(registered()));
                break;
            case IDC_TO_REGISTERED:
                refill = session_.ToRegistered(SelectedRows(anonymous()));
                break;
            case IDC_ALL_TO_REGISTERED:
                refill = session_.AllToRegistered();
                break;
            case IDC_ALL_TO_ANONYMOUS:
                // AllToRegistered takes no rows from the list, while this passes every row of the
                // registered list.
                refill = session_.AllToAnonymous(AllRows(registered()));
                break;
            default:
                return;
        }
        if (refill) {
            FillModeLists();
        }
    }

    void OnOK(wxCommandEvent&) { End(true); }

    void End(bool commit) {
        // The session is committed or cancelled before EndModal, so its outcome is settled before
        // ShowModal returns.
        commit ? session_.Ok() : session_.Cancel();
        EndModal(commit ? wxID_OK : wxID_CANCEL);
    }

    AccessModeSession session_;
};

}  // namespace

// The dialog is shown only when the session starts.
void RunAccessModeDlg(wxWindow* parent) {
    CAccessModeDlg dialog(parent);
    if (dialog.Start()) {
        dialog.ShowModal();
    }
}

}  // namespace vpx::admin
