#include "open_request_server.h"

#include <wx/app.h>
#include <wx/ipc.h>

#include "vpx/app/open_request.h"

namespace vpx::app {
namespace {

const wxString Topic = wxString::FromUTF8(OpenRequestTopic.data(), OpenRequestTopic.size());

class OpenRequestConnection : public wxConnection {
  public:
    explicit OpenRequestConnection(std::function<void(const std::string&)> open)
        : open_(std::move(open)) {}

    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override {
        std::string request(static_cast<const char*>(data), size);
        // The text may come with its terminating zero.
        if (!request.empty() && request.back() == '\0') {
            request.pop_back();
        }
        const std::optional<std::string> path = ParseOpenRequest(request);
        if (!path) {
            return false;
        }
        // Opening may ask questions: the requester is answered first, not kept waiting.
        wxTheApp->CallAfter([open = open_, file = *path] { open(file); });
        return true;
    }

  private:
    std::function<void(const std::string&)> open_;
};

class OpenRequestServer : public wxServer {
  public:
    explicit OpenRequestServer(std::function<void(const std::string&)> open)
        : open_(std::move(open)) {}

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
        return topic == Topic ? new OpenRequestConnection(open_) : nullptr;
    }

  private:
    std::function<void(const std::string&)> open_;
};

}  // namespace

std::unique_ptr<wxServer> StartOpenRequestServer(const std::string& socket,
                                                 std::function<void(const std::string&)> open) {
    auto server = std::make_unique<OpenRequestServer>(std::move(open));
    // The caller holds the instance lock, so a socket file left by a dead designer is stale and
    // the server replaces it.
    if (!server->Create(wxString::FromUTF8(socket))) {
        return nullptr;
    }
    return server;
}

bool SendOpenRequest(const std::string& socket, const std::string& path) {
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection("localhost", wxString::FromUTF8(socket), Topic));
    if (connection == nullptr) {
        return false;
    }
    const std::string request = OpenRequest(path);
    const bool taken = connection->Execute(request.data(), request.size(), wxIPC_TEXT);
    connection->Disconnect();
    return taken;
}

}  // namespace vpx::app
