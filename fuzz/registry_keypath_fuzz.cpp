// Key paths from any bytes, through the registry store's public calls in a folder of the
// process's own. The first byte picks the hive; the rest is the path. Opening and creating
// agree on which paths are valid; a key created opens again by the same path, under the path
// without its outer '\' (up to case), from the hive's root key too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "vpx/registry.h"

using vpx::fuzz::Check;
using namespace vpx::registry;

namespace {

// The registry folder is chosen before the first call of the store.
void UseScratchRegistry() {
    static const vpx::fuzz::ScratchFolder folder;
    static const bool set = ::setenv("VPX_REGISTRY_DIR", folder.path().c_str(), 1) == 0;
    Check(set, "cannot set VPX_REGISTRY_DIR");
}

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string_view WithoutOuterSeparators(std::string_view path) {
    while (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    while (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return path;
}

std::string Says(const char* call, Status status) {
    return std::string(call) + " answered " + StatusText(status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    UseScratchRegistry();
    const Hive hive = (data[0] & 1) != 0 ? Hive::CurrentUser : Hive::LocalMachine;
    const std::string_view path = vpx::fuzz::AsText(data + 1, size - 1);

    Key before;
    const Status opened = OpenKey(hive, path, &before);
    Check(opened == Status::Ok || opened == Status::NotFound || opened == Status::InvalidArgument,
          Says("OpenKey before CreateKey", opened));

    Key created;
    Disposition disposition{};
    const Status made = CreateKey(hive, path, &created, &disposition);
    Check((made == Status::InvalidArgument) == (opened == Status::InvalidArgument),
          "OpenKey and CreateKey disagree on the path: " + Says("OpenKey", opened) + ", " +
              Says("CreateKey", made));
    if (made == Status::InvalidArgument) {
        return 0;
    }
    Check(made == Status::Ok, Says("CreateKey", made));
    Check((disposition == Disposition::CreatedNewKey) == (opened == Status::NotFound),
          "CreateKey's disposition does not match what OpenKey found");
    Check(Folded(created.path) == Folded(WithoutOuterSeparators(path)),
          "the created key's path is not the path asked for");
    if (opened == Status::Ok) {
        Check(before.path == created.path, "CreateKey opened a key other than OpenKey did");
    }

    Key again;
    Check(OpenKey(hive, path, &again) == Status::Ok && again.path == created.path,
          "a created key does not open by its path");
    const Key root{hive, "", true};
    Key fromRoot;
    Check(OpenKey(root, path, &fromRoot) == Status::Ok && fromRoot.path == created.path,
          "a created key does not open from the hive's root key");
    Check(CloseKey(&again) == Status::Ok && CloseKey(&fromRoot) == Status::Ok,
          "an open key does not close");
    return 0;
}
