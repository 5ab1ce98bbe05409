// A registry folder of the benchmark's own, in which the controls it hosts are registered.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "vpx/ole/control_factory.h"

namespace vpx::bench {

// Makes a folder from `pattern` (ending in XXXXXX), makes it the registry folder of the process
// (VPX_REGISTRY_DIR) and registers each control module there; empty when one step fails (said
// on standard error).
inline std::filesystem::path RegisterControlsInNewFolder(
    std::string pattern, std::initializer_list<const char*> modules) {
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return {};
    }
    ::setenv("VPX_REGISTRY_DIR", pattern.c_str(), 1);
    for (const char* module : modules) {
        if (ole::RegisterServer(module) != ole::HrOk) {
            std::fprintf(stderr, "cannot register %s\n", module);
            return {};
        }
    }
    return pattern;
}

}  // namespace vpx::bench
