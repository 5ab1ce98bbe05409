// Self-registration of the Inquiret module: its type library, then its two classes (the Query
// Box control and its property page) with their program ids.
#pragma once

#include <string>

#include "vpx/ole/guid.h"
#include "vpx/querybox/inquiret_ctrl.h"

namespace vpx::querybox {

// The type library as registration publishes it: under "Software\Classes\TypeLib\{id}\1.0"
// the help string (unnamed value), "Name", "HelpFile", the locale's key "409" and "HELPDIR";
// each interface under "Software\Classes\Interface\{id}" with its name (unnamed value), its
// help string ("HelpString") and its library ("TypeLib", "Version").
inline constexpr const char* TypeLibIdText = "{7F137108-2CC7-11D6-920A-0050FC330321}";
inline constexpr const char* TypeLibName = "INQUIRETLib";
inline constexpr const char* TypeLibVersion = "1.0";
inline constexpr const char* TypeLibLocale = "409";
inline constexpr const char* TypeLibHelpString = "Inquiret ActiveX Control module";
inline constexpr const char* TypeLibHelpFile = "Inquiret.hlp";

struct InterfaceEntry {
    const char* iid;
    const char* name;
    const char* helpString;
};
// The dispatch interface and the (empty) event interface.
inline constexpr InterfaceEntry InquiretInterfaces[] = {
    {QueryBoxInterfaceIdText, "_DInquiret",
     "Dispatch interface for Inquiret Control"},
    {QueryBoxEventsIdText, "_DInquiretEvents",
     "Event interface for Inquiret Control"},
};

inline constexpr const char* PropPageClassIdText = "{7F13710C-2CC7-11D6-920A-0050FC330321}";
inline constexpr const char* PropPageProgId = "INQUIRET.InquiretPropPage.1";
inline constexpr const char* PropPageClassName = "Inquiret Property Page";
// The self-registration failures: the type library step, a class step.
inline constexpr ole::HResult SelfRegTypeLibError = static_cast<ole::HResult>(0x80040200U);
inline constexpr ole::HResult SelfRegClassError = static_cast<ole::HResult>(0x80040201U);

ole::HResult RegisterInquiret(const std::string& modulePath);
ole::HResult UnregisterInquiret();

}  // namespace vpx::querybox
