#include "control_call.h"

#include "vpx/ole/dispatch.h"

namespace vpx::shell {

bool CallControlMethod(ole::Control& control, std::string_view name, ole::Variant& result,
                       std::span<ole::Variant> args) {
    ole::Dispatch* dispatch = control.GetDispatch();
    if (dispatch == nullptr) {
        return false;
    }
    ole::MemberId memid = ole::DispIdUnknown;
    if (ole::Failed(dispatch->GetIdOfName(name, &memid))) {
        return false;
    }
    result.Clear();
    ole::DispParams params;
    params.args = args.data();
    params.argCount = static_cast<unsigned>(args.size());
    return ole::Succeeded(
        dispatch->Invoke(memid, ole::InvokeMethod, params, &result, nullptr, nullptr));
}

}  // namespace vpx::shell
