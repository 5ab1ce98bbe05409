// Controls by class id. A control module is a shared library that exports
//   extern "C" vpx::ole::Control* VpxCreateControl(const vpx::ole::Guid* clsid);
//   extern "C" vpx::ole::HResult VpxRegisterServer(void);
//   extern "C" vpx::ole::HResult VpxUnregisterServer(void);
// (VPX_CONTROL_MODULE_EXPORTS below declares them). Registration records the class id and the
// module's path in the registry store, under LocalMachine
// "Software\Classes\CLSID\{class id}\InprocServer32" (the unnamed value holds the path);
// creation looks the path up, loads the module once with dlopen and asks its factory.
// Modules stay loaded for the life of the process, since their controls' code lives in them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vpx/ole/control.h"
#include "vpx/ole/guid.h"

namespace vpx::ole {

inline constexpr const char* CreateControlSymbol = "VpxCreateControl";
inline constexpr const char* RegisterServerSymbol = "VpxRegisterServer";
inline constexpr const char* UnregisterServerSymbol = "VpxUnregisterServer";

// The registry key of a class: "Software\Classes\CLSID\{...}".
std::string ClassKeyPath(const Guid& clsid);

// Records clsid -> modulePath (and the class's name as the key's unnamed value).
HResult RegisterControlClass(const Guid& clsid, std::string_view className,
                             std::string_view modulePath);
// Removes the class's key and everything below it.
HResult UnregisterControlClass(const Guid& clsid);
// The module path the registry holds now.
std::optional<std::string> RegisteredModulePath(const Guid& clsid);

// Loads the module at modulePath and runs its VpxRegisterServer / VpxUnregisterServer (what an
// installer does). HrFail when the module cannot be loaded or lacks the export.
HResult RegisterServer(const std::string& modulePath);
HResult UnregisterServer(const std::string& modulePath);

// Creates a control of the class. The class's module path is looked up once per process and
// registry folder, and again after a class registers or unregisters in this process. Null with *hr = HrClassNotRegistered when the class id is not
// registered, HrFail when the module does not load or lacks the factory, HrNoInterface when its
// factory does not make that class.
std::unique_ptr<Control> CreateControl(const Guid& clsid, HResult* hr = nullptr);

// The path of the shared object that contains `address` (a module finds its own path with the
// address of one of its functions).
std::string ModulePathOf(const void* address);

}  // namespace vpx::ole

#define VPX_CONTROL_EXPORT extern "C" __attribute__((visibility("default")))
#define VPX_CONTROL_MODULE_EXPORTS                                                       \
    VPX_CONTROL_EXPORT vpx::ole::Control* VpxCreateControl(const vpx::ole::Guid* clsid); \
    VPX_CONTROL_EXPORT vpx::ole::HResult VpxRegisterServer(void);                        \
    VPX_CONTROL_EXPORT vpx::ole::HResult VpxUnregisterServer(void)
