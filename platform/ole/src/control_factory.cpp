#include "vpx/ole/control_factory.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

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
std::optional<std::string> CachedModulePath(const Guid& clsid) {
    const std::string key = reg::registryFolder() + '\n' + clsid.ToString();
    if (auto cached = modulePaths().Find(key)) {
        return cached;
    }
    auto path = RegisteredModulePath(clsid);
    if (path) {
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

HResult FromStatus(reg::Status status) {
    return status == reg::Status::Ok ? HrOk : HrFail;
}

}  // namespace

std::string ClassKeyPath(const Guid& clsid) {
    return "Software\\Classes\\CLSID\\" + clsid.ToString();
}

// All of a class's keys or none: a registration that fails half way takes back what it wrote
// (a class recorded before goes with it, since its keys now hold a mixture).
HResult RegisterControlClass(const Guid& clsid, std::string_view className,
                             std::string_view modulePath) {
    modulePaths().Clear();
    const std::string key = ClassKeyPath(clsid);
    if (Failed(FromStatus(reg::WriteString(reg::Hive::LocalMachine, key, "", className)))) {
        return HrFail;
    }
    if (Failed(FromStatus(reg::WriteString(reg::Hive::LocalMachine,
                                           key + "\\" + kServerSubKey, "", modulePath)))) {
        UnregisterControlClass(clsid);
        return HrFail;
    }
    return HrOk;
}

// Succeeds when the class is gone afterwards or was never there; a store that cannot be read
// or written fails.
HResult UnregisterControlClass(const Guid& clsid) {
    modulePaths().Clear();
    reg::Key classes;
    const reg::Status opened =
        reg::OpenKey(reg::Hive::LocalMachine, "Software\\Classes\\CLSID", &classes);
    if (opened != reg::Status::Ok) {
        return opened == reg::Status::NotFound ? HrOk : HrFail;
    }
    const reg::Status status = reg::DeleteTree(classes, clsid.ToString());
    reg::CloseKey(&classes);
    return status == reg::Status::Ok || status == reg::Status::NotFound ? HrOk : HrFail;
}

std::optional<std::string> RegisteredModulePath(const Guid& clsid) {
    auto path =
        reg::ReadString(reg::Hive::LocalMachine, ClassKeyPath(clsid) + "\\" + kServerSubKey, "");
    if (path && path->empty()) {
        return std::nullopt;
    }
    return path;
}

std::vector<RegisteredClass> RegisteredControlClasses() {
    std::vector<RegisteredClass> classes;
    reg::Key key;
    std::vector<std::string> names;
    if (reg::OpenKey(reg::Hive::LocalMachine, "Software\\Classes\\CLSID", &key) !=
        reg::Status::Ok) {
        return classes;
    }
    reg::EnumSubKeys(key, &names);
    reg::CloseKey(&key);
    for (const std::string& sub : names) {
        const std::optional<Guid> clsid = Guid::Parse(sub);
        const std::optional<std::string> name =
            clsid ? reg::ReadString(reg::Hive::LocalMachine, ClassKeyPath(*clsid), "")
                  : std::nullopt;
        if (name && !name->empty()) {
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
    if (auto path = CachedModulePath(clsid); !path) {
        status = HrClassNotRegistered;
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
