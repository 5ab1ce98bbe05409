/*
 * Lists every registered control class in a single-choice dialog over the view's child frame and
 * inserts an object of the chosen class into the view's diagram. The view is repainted only when
 * the insertion returns an item.
 */
#include "insert_object.h"

#include <wx/choicdlg.h>

#include "statewright_view.h"
#include "vpx/document/show.h"
#include "vpx/ole/control_factory.h"

namespace vpx::app {

void InsertObject(CStatewrightView& view) {
    const auto registered = ole::RegisteredControlClasses();
    if (registered.failed()) {
        document::Show(registered.problem(), ui::Icon::Error);
        return;
    }
    const std::vector<ole::RegisteredClass>& classes = *registered;
    wxArrayString names;
    for (const ole::RegisteredClass& c : classes) {
        names.Add(wxString::FromUTF8(c.name));
    }
    wxWindow* parent = view.childFrame();
    wxSingleChoiceDialog dialog(parent, "Object Type:", "Insert Object", names);
    dialog.SetName("InsertObject");
    // The dialog is built even for an empty list, but it is shown only when there is a class to
    // pick.
    if (classes.empty() || dialog.ShowModal() != wxID_OK) {
        return;
    }
    const auto chosen = static_cast<std::size_t>(dialog.GetSelection());
    // The bound check turns away a selection outside the list before it can index it.
    if (chosen < classes.size() && view.diagram()->InsertObject(classes[chosen].clsid) != nullptr) {
        view.Invalidate();
    }
}

}  // namespace vpx::app
