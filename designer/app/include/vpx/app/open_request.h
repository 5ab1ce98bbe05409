// Opening a document in the running designer: a designer started for a file while another runs
// hands the file over a local socket and ends. The request is the shell's open command text,
// "[open("<path>")]", with each quote of the path doubled.
#pragma once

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

}  // namespace vpx::app
