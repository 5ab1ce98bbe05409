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
#include <string>
#include <string_view>
#include <vector>

#include "vpx/ole/control.h"
#include "vpx/ole/guid.h"
#include "vpx/registry.h"

namespace vpx::ole {

inline constexpr const char* CreateControlSymbol = "VpxCreateControl";
inline constexpr const char* RegisterServerSymbol = "VpxRegisterServer";
inline constexpr const char* UnregisterServerSymbol = "VpxUnregisterServer";

// The registry key of a class: "Software\Classes\CLSID\{...}".
std::string ClassKeyPath(const Guid& clsid);

// A text value of a class's registration under the class's key (subKey relative to it, empty
// for the key itself).
struct ClassValue {
    std::string subKey;
    std::string name;
    std::string text;
};

// What a module records for a class beside its name and module path: its program id (the key
// "Software\Classes\<progId>" naming the class with the class id under "CLSID", and the class's
// "ProgID" key), and more values under the class's key.
struct ClassDetails {
    std::string progId;  // none when empty
    std::vector<ClassValue> values;
};

// Records clsid -> modulePath, the class's name as the key's unnamed value, and `details`. All
// of the class's keys or none: a registration that fails half way takes back what it wrote (a
// class recorded before goes with it, since its keys would hold a mixture).
HResult RegisterControlClass(const Guid& clsid, std::string_view className,
                             std::string_view modulePath, const ClassDetails& details = {});
// Removes the class's key and everything below it, and the key of its program id when given.
// Succeeds when they are gone afterwards or were never there; a store that cannot be read or
// written fails.
HResult UnregisterControlClass(const Guid& clsid, std::string_view progId = {});
// The module path the registry holds now: missing when the class is not registered (or names
// no path), failed with the store's words when the store cannot be read.
registry::ReadResult<std::string> RegisteredModulePath(const Guid& clsid);

struct RegisteredClass {
    Guid clsid;
    std::string name;
};
// The classes recorded in the registry store under a name, ordered by name (what an
// insert-object dialog offers); failed with the store's words when the store cannot be read.
registry::ReadResult<std::vector<RegisteredClass>> RegisteredControlClasses();

// Loads the module at modulePath and runs its VpxRegisterServer / VpxUnregisterServer (what an
// installer does). HrFail when the module cannot be loaded or lacks the export.
HResult RegisterServer(const std::string& modulePath);
HResult UnregisterServer(const std::string& modulePath);

// Creates a control of the class. The class's module path is looked up once per process and
// registry folder, and again after a class registers or unregisters in this process. Null with
// *hr = HrClassNotRegistered when the class id is not registered, HrFail when the registry store
// cannot be read or the module does not load or lacks the factory, HrNoInterface when its factory
// does not make that class.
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
