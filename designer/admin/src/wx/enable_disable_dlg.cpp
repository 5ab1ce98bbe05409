// "Enable or Disable Compiled Applications": disabled applications on the left, enabled ones on
// the right; the work is EnableDisableSession's.
#include "two_list_dialog.h"
#include "vpx/admin/admin.h"
#include "vpx/admin/enable_disable.h"

namespace vpx::admin {
namespace {

// The move handler is bound to the id range 1018 to 1021 (IDC_ENABLE_ALL to IDC_DISABLE_SELECTED),
// which covers exactly the four move buttons. New ids must stay outside that range, and these four
// must stay inside it.
enum : int {
    IDC_DISABLED_LIST = 1016,
    IDC_ENABLED_LIST = 1017,
    IDC_ENABLE_SELECTED = 1019,
    IDC_DISABLE_SELECTED = 1021,
    IDC_ENABLE_ALL = 1018,
    IDC_DISABLE_ALL = 1020,
    IDC_CANCEL = 1024,
};

// The button order sets the indexes into buttons_: 0 enables the selected rows, 1 disables the
// selected rows, 2 enables all and 3 disables all. FillStatusLists relies on this order.
const TwoListLayout DialogLayout{
    "Enable or Disable Compiled Applications",
    "Disabled Applications",
    "Enabled Applications",
    IDC_DISABLED_LIST,
    IDC_ENABLED_LIST,
    {IDC_ENABLE_SELECTED, IDC_DISABLE_SELECTED, IDC_ENABLE_ALL, IDC_DISABLE_ALL},
    {"Enable -->", "<-- Disable", "Enable -->>", "<<-- Disable"},
    IDC_CANCEL,
};

class CEnableDisableAppsDlg : public TwoListDialog {
  public:
    explicit CEnableDisableAppsDlg(wxWindow* parent) : TwoListDialog(parent, DialogLayout) {
        Bind(wxEVT_BUTTON, &CEnableDisableAppsDlg::OnMove, this, IDC_ENABLE_ALL,
             IDC_DISABLE_SELECTED);
        // OK commits the session and Cancel discards it. Escape also sends IDC_CANCEL, because
        // TwoListDialog sets it as the escape id.
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { End(true); }, wxID_OK);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { End(false); }, IDC_CANCEL);
        // Closing the window counts as Cancel, so the session is never left open.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { End(false); });
    }

    // False when there is no connection: the dialog is then never shown.
    bool Start() {
        // The session must start before Fill can read the two lists.
        if (!session_.Start()) {
            return false;
        }
        FillStatusLists();
        return true;
    }

  private:
    wxListCtrl* disabled() { return left_; }
    wxListCtrl* enabled() { return right_; }

    // Each button is enabled by the list it moves rows from. For example, with no disabled
    // applications, both Enable buttons are off.
    void FillStatusLists() {
        StatusLists lists = session_.Fill();
        ShowRows(enabled(), lists.enabled);
        ShowRows(disabled(), lists.disabled);
        buttons_[1]->Enable(!lists.enabled.empty());  // disable buttons
        buttons_[3]->Enable(!lists.enabled.empty());
        buttons_[0]->Enable(!lists.disabled.empty());  // enable buttons
        buttons_[2]->Enable(!lists.disabled.empty());
    }

    void OnMove(wxCommandEvent& event) {
        bool refill = true;
        switch (event.GetId()) {
            case IDC_ENABLE_SELECTED:
                // The selections are read as stored bytes, so the session matches the database
                // rows exactly.
                refill = session_.EnableSelected(SelectedRows(disabled()));
                break;
            case IDC_DISABLE_SELECTED:
                refill = session_.DisableSelected(SelectedRows(enabled()));
                break;
            case IDC_ENABLE_ALL:
                // The "all" moves pass only whether the source list has rows; the session chooses
                // the rows itself.
                refill = session_.EnableAll(disabled()->GetItemCount() > 0);
                break;
            case IDC_DISABLE_ALL:
                refill = session_.DisableAll(enabled()->GetItemCount() > 0);
                break;
            default:
                return;
        }
        // The lists are refilled only when the session reports that something changed.
        if (refill) {
            FillStatusLists();
        }
    }

    void End(bool commit) {
        // The session is committed or cancelled before the dialog ends.
        commit ? session_.Ok() : session_.Cancel();
        EndModal(commit ? wxID_OK : wxID_CANCEL);
    }

    EnableDisableSession session_;
};

}  // namespace

// The dialog is never shown when the session could not start.
void RunEnableDisableAppsDlg(wxWindow* parent) {
    CEnableDisableAppsDlg dialog(parent);
    if (dialog.Start()) {
        dialog.ShowModal();
    }
}

}  // namespace vpx::admin
