// Calls into a hosted control's automation members by name.
#pragma once

#include <span>
#include <string_view>

#include "vpx/ole/control.h"
#include "vpx/ole/variant.h"

namespace vpx::document {

// Calls the member `name` of control by name (InvokeByName) with args (last parameter first); the
// control's answer goes into result. False when it has no such member or the call failed.
bool CallControlMethod(ole::Control& control, std::string_view name, ole::Variant& result,
                       std::span<ole::Variant> args);

}  // namespace vpx::document
