#include "vpx/ole/control_factory.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "vpx/registry.h"

namespace vpx::ole {

namespace {

namespace reg = vpx::registry;

constexpr const char* kServerSubKey = "InprocServer32";

using CreateFn = Control* (*)(const Guid*);
using ServerFn = HResult (*)();

// Loaded modules by path. Never unloaded: controls made by a module run its code until they go,
// and a host may hold controls until it exits.
void* LoadModule(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, void*> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(path); it != loaded.end()) {
        return it->second;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
        loaded.emplace(path, handle);
    }
    return handle;
}

// Class id -> module path as this process last found it, per registry folder: creating many
// controls of one class looks the path up once. A module that registers or unregisters in this
// process empties it (a module linked with its own copy of this file empties its own copy, so
// the host empties its copy around the module's call too).
class ModulePathCache {
  public:
    std::optional<std::string> Find(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = paths_.find(key);
        return it != paths_.end() ? std::optional(it->second) : std::nullopt;
    }
    void Put(const std::string& key, const std::string& path) {
        std::lock_guard lock(mutex_);
        paths_[key] = path;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        paths_.clear();
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::string> paths_;
};

ModulePathCache& modulePaths() {
    static ModulePathCache cache;
    return cache;
}

// The registered path through the cache. A class not registered is not kept: it may be
// registered later.
reg::ReadResult<std::string> CachedModulePath(const Guid& clsid) {
    const std::string key = reg::registryFolder() + '\n' + clsid.ToString();
    if (auto cached = modulePaths().Find(key)) {
        return *cached;
    }
    auto path = RegisteredModulePath(clsid);
    if (path.found()) {
        modulePaths().Put(key, *path);
    }
    return path;
}

HResult RunServerExport(const std::string& modulePath, const char* symbol) {
    void* module = LoadModule(modulePath);
    if (module == nullptr) {
        return HrFail;
    }
    auto fn = reinterpret_cast<ServerFn>(::dlsym(module, symbol));
    const HResult hr = fn != nullptr ? fn() : HrFail;
    modulePaths().Clear();
    return hr;
}

// dlopen searches the library path for a bare name; a path with a folder is made absolute so
// that the module is loaded once whichever way it is named.
std::string AbsoluteModulePath(const std::string& path) {
    if (path.find('/') == std::string::npos) {
        return path;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : absolute.string();
}

constexpr const char* kClassesKey = "Software\\Classes";

std::string ProgIdKeyPath(std::string_view progId) {
    return std::string(kClassesKey) + "\\" + std::string(progId);
}

// A value that a registration writes: its full key path, name and text.
struct RegistryText {
    std::string key;
    std::string name;
    std::string text;
};

// Every value a registration writes, in order.
std::vector<RegistryText> RegistrationValues(const Guid& clsid, std::string_view className,
                                             std::string_view modulePath,
                                             const ClassDetails& details) {
    const std::string key = ClassKeyPath(clsid);
    std::vector<RegistryText> values{
        {key, "", std::string(className)},
        {key + "\\" + kServerSubKey, "", std::string(modulePath)},
    };
    if (!details.progId.empty()) {
        const std::string progKey = ProgIdKeyPath(details.progId);
        values.push_back({key + "\\ProgID", "", details.progId});
        values.push_back({progKey, "", std::string(className)});
        values.push_back({progKey + "\\CLSID", "", clsid.ToString()});
    }
    for (const ClassValue& v : details.values) {
        values.push_back({v.subKey.empty() ? key : key + "\\" + v.subKey, v.name, v.text});
    }
    return values;
}

}  // namespace

std::string ClassKeyPath(const Guid& clsid) {
    return "Software\\Classes\\CLSID\\" + clsid.ToString();
}

HResult RegisterControlClass(const Guid& clsid, std::string_view className,
                             std::string_view modulePath, const ClassDetails& details) {
    modulePaths().Clear();
    for (const RegistryText& v : RegistrationValues(clsid, className, modulePath, details)) {
        if (reg::WriteString(reg::Hive::LocalMachine, v.key, v.name, v.text) != reg::Status::Ok) {
            UnregisterControlClass(clsid, details.progId);
            return HrFail;
        }
    }
    return HrOk;
}

HResult UnregisterControlClass(const Guid& clsid, std::string_view progId) {
    modulePaths().Clear();
    const auto gone = [](const std::string& parent, std::string_view name) {
        return reg::RemoveTree(reg::Hive::LocalMachine, parent, name) == reg::Status::Ok;
    };
    const bool removed = gone(std::string(kClassesKey) + "\\CLSID", clsid.ToString()) &&
                         (progId.empty() || gone(kClassesKey, progId));
    return removed ? HrOk : HrFail;
}

reg::ReadResult<std::string> RegisteredModulePath(const Guid& clsid) {
    auto path =
        reg::ReadString(reg::Hive::LocalMachine, ClassKeyPath(clsid) + "\\" + kServerSubKey, "");
    if (path.found() && path->empty()) {
        return reg::ReadResult<std::string>::Missing();
    }
    return path;
}

reg::ReadResult<std::vector<RegisteredClass>> RegisteredControlClasses() {
    using Result = reg::ReadResult<std::vector<RegisteredClass>>;
    std::vector<RegisteredClass> classes;
    reg::Key key;
    std::vector<std::string> names;
    reg::Status status =
        reg::OpenKey(reg::Hive::LocalMachine, std::string(kClassesKey) + "\\CLSID", &key);
    if (status == reg::Status::Ok) {
        status = reg::EnumSubKeys(key, &names);
        reg::CloseKey(&key);
    }
    // A key that is not there, or went meanwhile, holds no classes.
    if (status != reg::Status::Ok && status != reg::Status::NotFound &&
        status != reg::Status::KeyDeleted) {
        return Result::Failure(status, reg::LastProblem(reg::Hive::LocalMachine));
    }
    for (const std::string& sub : names) {
        const std::optional<Guid> clsid = Guid::Parse(sub);
        if (!clsid) {
            continue;
        }
        const auto name = reg::ReadString(reg::Hive::LocalMachine, ClassKeyPath(*clsid), "");
        if (name.failed()) {
            return name.As<std::vector<RegisteredClass>>();
        }
        if (name.found() && !name->empty()) {
            classes.push_back({*clsid, *name});
        }
    }
    std::ranges::sort(classes, {}, &RegisteredClass::name);
    return classes;
}

HResult RegisterServer(const std::string& modulePath) {
    return RunServerExport(AbsoluteModulePath(modulePath), RegisterServerSymbol);
}

HResult UnregisterServer(const std::string& modulePath) {
    return RunServerExport(AbsoluteModulePath(modulePath), UnregisterServerSymbol);
}

std::unique_ptr<Control> CreateControl(const Guid& clsid, HResult* hr) {
    HResult status = HrOk;
    std::unique_ptr<Control> control;
    if (auto path = CachedModulePath(clsid); !path.found()) {
        status = path.missing() ? HrClassNotRegistered : HrFail;
    } else if (void* module = LoadModule(*path); module == nullptr) {
        status = HrFail;
    } else if (auto create = reinterpret_cast<CreateFn>(::dlsym(module, CreateControlSymbol));
               create == nullptr) {
        status = HrFail;
    } else {
        control.reset(create(&clsid));
        if (!control) {
            status = HrNoInterface;
        }
    }
    if (hr != nullptr) {
        *hr = status;
    }
    return control;
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    // The name is as the module was loaded; the registry needs one that works from anywhere.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::weakly_canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.string();
}

}  // namespace vpx::ole
