// Gives a test its own registry folder (and removes it afterwards).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vpx::ole::testing {

// Points the registry at a fresh folder through VPX_REGISTRY_DIR for its lifetime, then deletes
// the folder and unsets the variable.
class TempRegistry {
  public:
    TempRegistry() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vpx-ole-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer.
        const char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) {
            // No test can run without its own folder.
            std::abort();
        }
        dir_ = made;
        ::setenv("VPX_REGISTRY_DIR", dir_.c_str(), 1);
    }
    ~TempRegistry() {
        std::error_code ignored;
        // Errors are ignored so the destructor never throws.
        std::filesystem::remove_all(dir_, ignored);
        ::unsetenv("VPX_REGISTRY_DIR");
    }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
};

}  // namespace vpx::ole::testing
