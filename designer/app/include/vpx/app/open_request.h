// Opening a document in the running designer: a designer started for a file while another runs
// hands the file over a local socket and ends. The request is the shell's open command text,
// "[open("<path>")]", with each quote of the path doubled.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vpx::app {

// The topic the running designer answers on.
inline constexpr std::string_view OpenRequestTopic = "System";
// Longest request taken: a path longer than any file system allows is no request.
inline constexpr std::size_t MaxOpenRequest = 8192;

std::string OpenRequest(std::string_view path);
// The path of an open request; nullopt for anything else.
std::optional<std::string> ParseOpenRequest(std::string_view request);

// Where the running designer listens: a socket beside the instance lock in `registryFolder`.
std::string OpenRequestSocket(const std::string& registryFolder);

// How long a designer started for a file waits for the running one to take it.
inline constexpr std::chrono::milliseconds HandOffAnswerWait{5000};

enum class HandOff {
    Taken,     // the running designer took the file
    NotTaken,  // no designer listens, or it refused the request
    NoAnswer,  // the running designer did not answer in time (stopped, or busy)
};

// Runs `send` (the request to the running designer; true when taken) in a child process and
// waits for it at most `limit`: a designer that holds the lock but is stopped or busy answers
// nothing and keeps its caller waiting on the socket, so the child is then killed. A child that
// cannot be made sends nothing: NotTaken.
HandOff HandOffWithin(std::chrono::milliseconds limit, const std::function<bool()>& send);

}  // namespace vpx::app
