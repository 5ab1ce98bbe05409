/*
 * Saves and loads a control through a storage whose class id ties the two together. SaveControl
 * stamps the control's class id before the control writes, and LoadControl creates a control of
 * the stored id and hands it the storage.
 */
#include "vpx/ole/control.h"

#include "vpx/ole/control_factory.h"

namespace vpx::ole {

HResult SaveControl(Control& control, Storage& storage, bool clearModified) {
    storage.SetClassId(control.ClassId());
    return control.Save(storage, clearModified);
}

// Returns null when creation or Load fails. hr is optional and gets the status of whichever step
// ended the attempt.
std::unique_ptr<Control> LoadControl(const Storage& storage, HResult* hr) {
    HResult status = HrOk;
    std::unique_ptr<Control> control = CreateControl(storage.ClassId(), &status);
    if (control) {
        status = control->Load(storage);
        if (Failed(status)) {
            control.reset();
        }
    }
    if (hr != nullptr) {
        *hr = status;
    }
    return control;
}

}  // namespace vpx::ole
