// The Message Box control module: one factory and self-registration.
#include "vpx/ole/control_factory.h"
#include "wx_text_editor.h"

VPX_CONTROL_MODULE_EXPORTS;

vpx::ole::Control* VpxCreateControl(const vpx::ole::Guid* clsid) {
    using namespace vpx::controls;
    if (clsid == nullptr || *clsid != MessageBoxClassId()) {
        return nullptr;
    }
    // The host owns the control from here on.
    return std::make_unique<MessageBoxControl>(std::make_unique<WxTextEditor>()).release();
}

vpx::ole::HResult VpxRegisterServer() {
    return vpx::ole::RegisterControlClass(
        vpx::controls::MessageBoxClassId(), vpx::controls::MessageBoxClassName,
        vpx::ole::ModulePathOf(reinterpret_cast<const void*>(&VpxCreateControl)));
}

vpx::ole::HResult VpxUnregisterServer() {
    return vpx::ole::UnregisterControlClass(vpx::controls::MessageBoxClassId());
}
