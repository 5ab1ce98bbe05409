// The Inquiret module: one factory and self-registration. The module keeps the application
// settings and the run state once for every Query Box of the process.
#include "vpx/ole/control_factory.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/inquiret_prop_page.h"
#include "vpx/querybox/registration.h"
#include "vpx/ui/wx_message.h"
#include "wx_query_ui.h"

VPX_CONTROL_MODULE_EXPORTS;

vpx::ole::Control* VpxCreateControl(const vpx::ole::Guid* clsid) {
    using namespace vpx::querybox;
    if (clsid != nullptr && *clsid == PropPageClassId()) {
        return std::make_unique<CInquiretPropPage>().release();
    }
    if (clsid == nullptr || *clsid != QueryBoxClassId()) {
        return nullptr;
    }
    // The module's messages go to the wx dialog like the host's own.
    static const bool messagesInstalled = [] {
        vpx::ui::InstallWxMessageHandler();
        return true;
    }();
    (void)messagesInstalled;
    static const std::shared_ptr<QueryUi> ui = std::make_shared<WxQueryUi>();
    // The host owns the control from here on.
    return std::make_unique<CInquiretCtrl>(ui).release();
}

vpx::ole::HResult VpxRegisterServer() {
    return vpx::querybox::RegisterInquiret(
        vpx::ole::ModulePathOf(reinterpret_cast<const void*>(&VpxCreateControl)));
}

vpx::ole::HResult VpxUnregisterServer() {
    return vpx::querybox::UnregisterInquiret();
}
