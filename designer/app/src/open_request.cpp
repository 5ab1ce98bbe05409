/*
 * Builds and parses the text one designer sends to a running one to open a file, names the socket
 * file in the registry folder, and runs the sending in a forked child under a time limit.
 * OpenRequest and ParseOpenRequest are inverses: quotes in the path are doubled between a fixed
 * head and tail. HandOffWithin reports whether the child's send succeeded, failed or did not
 * finish in time.
 */
#include "vpx/app/open_request.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace vpx::app {
namespace {

constexpr std::string_view Head = "[open(\"";
constexpr std::string_view Tail = "\")]";

}  // namespace

// Example: the path a"b gives [open("a""b")].
std::string OpenRequest(std::string_view path) {
    std::string request(Head);
    for (char c : path) {
        request += c;
        if (c == '"') {
            request += '"';
        }
    }
    return request += Tail;
}

// Rejects over-long or truncated text, a wrong head or tail, a lone quote, an embedded NUL and an
// empty path; for [open("a""b")] the quoted part a""b yields a"b.
std::optional<std::string> ParseOpenRequest(std::string_view request) {
    if (request.size() > MaxOpenRequest || request.size() < Head.size() + Tail.size() ||
        !request.starts_with(Head) || !request.ends_with(Tail)) {
        return std::nullopt;
    }
    const std::string_view quoted =
        request.substr(Head.size(), request.size() - Head.size() - Tail.size());
    std::string path;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '"') {
            // Inside the quotes a quote stands only doubled.
            if (i + 1 >= quoted.size() || quoted[i + 1] != '"') {
                return std::nullopt;
            }
            ++i;
        } else if (quoted[i] == '\0') {
            return std::nullopt;
        }
        path += quoted[i];
    }
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

std::string OpenRequestSocket(const std::string& registryFolder) {
    return (std::filesystem::path(registryFolder) / "statewright.ipc").string();
}

HandOff HandOffWithin(std::chrono::milliseconds limit, const std::function<bool()>& send) {
    // Flushing before the fork keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return HandOff::NotTaken;  // no request could be sent
    }
    if (child == 0) {
        // The child exits 0 only when send returned true; an exception leaves the status at 1, and
        // _exit skips the exit handlers it inherited.
        int status = 1;
        try {
            status = send() ? 0 : 1;
        } catch (...) {
        }
        ::_exit(status);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // Polls without blocking every 10 ms until the child ends or the limit passes; an EINTR just
    // retries.
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? HandOff::Taken
                                                                 : HandOff::NotTaken;
        }
        if (ended < 0 && errno != EINTR) {
            return HandOff::NotTaken;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return HandOff::NoAnswer;
}

}  // namespace vpx::app
