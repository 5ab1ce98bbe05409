// vpx-regsvr: registers a control module's classes in the registry store (what installing a
// control module does), or removes them with -u. Exits 0 when the classes are recorded, or gone
// (or never there) after -u; 1 when that failed.
//
// Usage: vpx-regsvr [-u] <module.so>
#include <cstdio>
#include <cstring>
#include <string>

#include "vpx/ole/control_factory.h"
#include "vpx/registry.h"

int main(int argc, char** argv) {
    const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    if (argc != 2 && !unregister) {
        std::fprintf(stderr, "usage: vpx-regsvr [-u] <module.so>\n");
        return 2;
    }
    const std::string module = argv[argc - 1];
    // A store that cannot be read is reported as it is, and the module is not asked to write
    // into it.
    std::string problem;
    if (vpx::registry::CheckHive(vpx::registry::Hive::LocalMachine, &problem) !=
        vpx::registry::Status::Ok) {
        std::fprintf(stderr, "vpx-regsvr: %s\n", problem.c_str());
        return 1;
    }
    const vpx::ole::HResult hr =
        unregister ? vpx::ole::UnregisterServer(module) : vpx::ole::RegisterServer(module);
    if (vpx::ole::Failed(hr)) {
        std::fprintf(stderr, "vpx-regsvr: %s of %s failed (%s)\n",
                     unregister ? "unregistration" : "registration", module.c_str(),
                     vpx::ole::HResultText(hr).c_str());
        return 1;
    }
    return 0;
}
