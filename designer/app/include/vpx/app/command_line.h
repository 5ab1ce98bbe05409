// The designer's command line: the framework's standard one (a document file to open; the
// embedding and automation switches, which also turn the splash window off).
#pragma once

#include <string>
#include <vector>

namespace vpx::app {

struct CommandLineInfo {
    bool showSplash = true;
    bool runEmbedded = false;
    bool runAutomated = false;
    std::string fileName;  // the first argument that is not a switch
};

// args without the program name. Switches start with '/' or '-' and are matched ignoring case.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vpx::app
