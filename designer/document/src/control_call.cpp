/*
 * Calls a named automation member of a control and reduces the outcome to a bool. A missing member
 * gives false; otherwise the status reported by the call decides.
 */
#include "control_call.h"

#include "vpx/hosting/invoke_by_name.h"

namespace vpx::document {

bool CallControlMethod(ole::Control& control, std::string_view name, ole::Variant& result,
                       std::span<ole::Variant> args) {
    ole::HResult status = ole::HrOk;
    if (hosting::InvokeByName(control, name, result, args, &status) == hosting::MemberNotFound) {
        return false;
    }
    return ole::Succeeded(status);
}

}  // namespace vpx::document
