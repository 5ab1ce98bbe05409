// The hand-off of documents between designers over wx's IPC on a local socket, standing in for
// the shell's open requests to a running program.
#pragma once

#include <wx/ipc.h>  // wxServer is a macro for the platform's server class

#include <functional>
#include <memory>
#include <string>

namespace vpx::app {

// Listens on `socket` for open requests; `open` gets each requested path once the request is
// answered. Null when the socket cannot be made.
std::unique_ptr<wxServer> StartOpenRequestServer(const std::string& socket,
                                                 std::function<void(const std::string&)> open);

// Asks the designer listening on `socket` to open `path`; true when it took the request.
bool SendOpenRequest(const std::string& socket, const std::string& path);

}  // namespace vpx::app
