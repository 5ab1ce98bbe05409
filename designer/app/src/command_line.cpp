#include "vpx/app/command_line.h"

#include <strings.h>

#include <array>

namespace vpx::app {
namespace {

constexpr std::array<const char*, 8> KnownSwitches{
    "Embedding", "Automation", "dde", "p", "pt", "Register", "Regserver", "Unregister"};

bool IsKnownSwitch(const char* flag) {
    for (const char* known : KnownSwitches) {
        if (strcasecmp(flag, known) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineInfo info;
    for (const std::string& arg : args) {
        // On this system "/..." is usually a path: a slash starts a switch only for the known
        // switch names, while a dash always does.
        const char* flag = arg.c_str() + 1;
        const bool isSwitch =
            arg.size() > 1 && (arg[0] == '-' || (arg[0] == '/' && IsKnownSwitch(flag)));
        if (!isSwitch) {
            if (info.fileName.empty() && !arg.empty()) {
                info.fileName = arg;
            }
            continue;
        }
        if (strcasecmp(flag, "Embedding") == 0) {
            info.runEmbedded = true;
            info.showSplash = false;
        } else if (strcasecmp(flag, "Automation") == 0) {
            info.runAutomated = true;
            info.showSplash = false;
        }
    }
    return info;
}

}  // namespace vpx::app
