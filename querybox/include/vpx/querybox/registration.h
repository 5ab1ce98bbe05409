// Self-registration of the Inquiret module: its type library, then its two classes (the Query
// Box control and its property page) with their program ids.
#pragma once

#include <string>

#include "vpx/ole/guid.h"

namespace vpx::querybox {

inline constexpr const char* TypeLibIdText = "{7F137108-2CC7-11D6-920A-0050FC330321}";
inline constexpr const char* PropPageClassIdText = "{7F13710C-2CC7-11D6-920A-0050FC330321}";
inline constexpr const char* PropPageProgId = "INQUIRET.InquiretPropPage.1";
inline constexpr const char* PropPageClassName = "Inquiret Property Page";
// The self-registration failures: the type library step, a class step.
inline constexpr ole::HResult SelfRegTypeLibError = static_cast<ole::HResult>(0x80040200U);
inline constexpr ole::HResult SelfRegClassError = static_cast<ole::HResult>(0x80040201U);

ole::HResult RegisterInquiret(const std::string& modulePath);
ole::HResult UnregisterInquiret();

}  // namespace vpx::querybox
