/*
 * Calls a named member on a hosted control and returns false when the name is not found, otherwise
 * whether the returned status succeeded.
 */
#include "control_call.h"

#include "vpx/editor/invoke_by_name.h"

namespace vpx::shell {

bool CallControlMethod(ole::Control& control, std::string_view name, ole::Variant& result,
                       std::span<ole::Variant> args) {
    ole::HResult status = ole::HrOk;
    if (editor::InvokeByName(control, name, result, args, &status) == editor::MemberNotFound) {
        return false;
    }
    return ole::Succeeded(status);
}

}  // namespace vpx::shell
