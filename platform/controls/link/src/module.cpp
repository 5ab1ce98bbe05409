// The link control module: one factory and self-registration.
#include "vpx/ole/control_factory.h"
#include "wx_value_input.h"

VPX_CONTROL_MODULE_EXPORTS;

vpx::ole::Control* VpxCreateControl(const vpx::ole::Guid* clsid) {
    using namespace vpx::controls;
    if (clsid == nullptr || *clsid != LinkClassId()) {
        return nullptr;
    }
    // The host owns the control from here on.
    return std::make_unique<LinkControl>(std::make_unique<WxValueInput>()).release();
}

vpx::ole::HResult VpxRegisterServer() {
    return vpx::ole::RegisterControlClass(
        vpx::controls::LinkClassId(), vpx::controls::LinkClassName,
        vpx::ole::ModulePathOf(reinterpret_cast<const void*>(&VpxCreateControl)));
}

vpx::ole::HResult VpxUnregisterServer() {
    return vpx::ole::UnregisterControlClass(vpx::controls::LinkClassId());
}
