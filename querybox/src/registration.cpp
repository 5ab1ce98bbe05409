/*
 * Registers and unregisters the query box control and its property page under Software\Classes in
 * the local-machine hive. Registration writes the type library keys and one key per interface,
 * then hands each class with its extra values to the control factory; unregistration removes the
 * type library version, each interface and then each class. Type library and interface failures
 * return SelfRegTypeLibError, class failures SelfRegClassError, and the first failure stops the
 * rest.
 */
#include "vpx/querybox/registration.h"

#include <filesystem>
#include <iterator>
#include <string_view>

#include "vpx/ole/control_factory.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/registry.h"

namespace vpx::querybox {

namespace {

namespace reg = vpx::registry;

constexpr const char* kClasses = "Software\\Classes";

// The class id text, display name and program id of one registered class.
struct ClassEntry {
    const char* clsid;
    const char* name;
    const char* progId;
};

// The control and its property page, registered and removed in this order.
const ClassEntry kEntries[] = {
    {QueryBoxClassIdText, QueryBoxClassName, QueryBoxProgId},
    {PropPageClassIdText, PropPageClassName, PropPageProgId},
};

// True only when the write reports Status::Ok.
bool Write(const std::string& key, const char* name, const std::string& value) {
    return reg::WriteString(reg::Hive::LocalMachine, key, name, value) == reg::Status::Ok;
}

std::string InterfaceKey(const InterfaceEntry& entry) {
    return std::string(kClasses) + "\\Interface\\" + entry.iid;
}

bool RegisterTypeLib(const std::string& modulePath) {
    const std::string key =
        std::string(kClasses) + "\\TypeLib\\" + TypeLibIdText + "\\" + TypeLibVersion;
    // The && chain stops at the first failed write; HELPDIR gets the module's directory.
    bool ok =
        Write(key, "", TypeLibHelpString) && Write(key, "Name", TypeLibName) &&
        Write(key, "HelpFile", TypeLibHelpFile) &&
        Write(key + "\\" + TypeLibLocale + "\\linux", "", modulePath) &&
        Write(key + "\\HELPDIR", "", std::filesystem::path(modulePath).parent_path().string()) &&
        Write(key + "\\FLAGS", "", "0");
    for (const InterfaceEntry& entry : InquiretInterfaces) {
        const std::string iface = InterfaceKey(entry);
        // Once ok is false the loop still runs, but no further writes are made.
        ok = ok && Write(iface, "", entry.name) && Write(iface, "HelpString", entry.helpString) &&
             Write(iface + "\\TypeLib", "", TypeLibIdText) &&
             Write(iface + "\\TypeLib", "Version", TypeLibVersion);
    }
    return ok;
}

// The class's keys beside its name and module path: its program id, its threading model, and
// for the control its status bits, type library, version and "Control" mark.
ole::ClassDetails Details(const ClassEntry& entry) {
    // Every class gets the apartment threading model under InprocServer32.
    ole::ClassDetails details{entry.progId, {{"InprocServer32", "ThreadingModel", "Apartment"}}};
    // Only the query box control gets the extra control values.
    if (std::string_view(entry.clsid) == QueryBoxClassIdText) {
        const ole::ClassValue control[] = {
            {"MiscStatus", "", "131473"},  // 0x20191
            {"TypeLib", "", TypeLibIdText},
            {"Version", "", "1.0"},
            {"Control", "", ""},
        };
        details.values.insert(details.values.end(), std::begin(control), std::end(control));
    }
    return details;
}

}  // namespace

ole::HResult RegisterInquiret(const std::string& modulePath) {
    if (!RegisterTypeLib(modulePath)) {
        return SelfRegTypeLibError;
    }
    // Each class's keys all or none, as the control factory records a class.
    for (const ClassEntry& entry : kEntries) {
        if (ole::Failed(ole::RegisterControlClass(*ole::Guid::Parse(entry.clsid), entry.name,
                                                  modulePath, Details(entry)))) {
            return SelfRegClassError;
        }
    }
    return ole::HrOk;
}

ole::HResult UnregisterInquiret() {
    // Removes the version subkey under this type library's key.
    if (reg::RemoveTree(reg::Hive::LocalMachine,
                        std::string(kClasses) + "\\TypeLib\\" + TypeLibIdText,
                        TypeLibVersion) != reg::Status::Ok) {
        return SelfRegTypeLibError;
    }
    for (const InterfaceEntry& entry : InquiretInterfaces) {
        // Each interface's key under Software\Classes\Interface is removed by its iid.
        if (reg::RemoveTree(reg::Hive::LocalMachine, std::string(kClasses) + "\\Interface",
                            entry.iid) != reg::Status::Ok) {
            return SelfRegTypeLibError;
        }
    }
    for (const ClassEntry& entry : kEntries) {
        if (ole::Failed(
                ole::UnregisterControlClass(*ole::Guid::Parse(entry.clsid), entry.progId))) {
            return SelfRegClassError;
        }
    }
    return ole::HrOk;
}

}  // namespace vpx::querybox
