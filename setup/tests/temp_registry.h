// A registry folder of the test's own, removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace vpx::setup::tests {

// Gives each test its own registry folder and points VPX_REGISTRY_DIR at it. Code reading that
// variable while the object lives therefore writes nowhere else.
class TempRegistry {
  public:
    TempRegistry() {
        // Combined with the process id, the counter keeps folders distinct across successive
        // instances and across parallel test processes.
        static int counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("vpx-setup-reg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
        ::setenv("VPX_REGISTRY_DIR", folder_.c_str(), 1);
    }
    // Restores full owner permissions first, so remove_all can delete the folder even if its
    // rights were narrowed. Errors are swallowed so the destructor never throws.
    ~TempRegistry() {
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    // Copying is forbidden because each copy would remove the same folder on destruction.
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

}  // namespace vpx::setup::tests
