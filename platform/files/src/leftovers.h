// The names of temporary files, and the removal of those that a killed process left behind.
#pragma once

#include <filesystem>
#include <string>

namespace vpx::files::detail {

// A template for mkstemp: ".<name>.vpx-save-<pid>@<host>.XXXXXX" in the target's folder.
std::string TemporaryTemplate(const std::filesystem::path& folder,
                              const std::filesystem::path& target);

// Removes the regular files in `folder` named like temporaries of this host whose process no
// longer runs. Best effort: what cannot be read or removed stays.
void RemoveLeftovers(const std::filesystem::path& folder);

}  // namespace vpx::files::detail
