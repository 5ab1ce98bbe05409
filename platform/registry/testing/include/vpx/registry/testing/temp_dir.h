// Folders of a test's own: a fresh temporary folder, and one set as the registry store's folder
// for as long as it lives.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace vpx::registry::testing {

// A new, empty folder under the system's temporary folder, removed with all it holds at the end
// (even when a test took its write permission away).
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "vpx-test-") {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// VPX_REGISTRY_DIR set to `folder` while it lives; the earlier setting comes back afterwards.
class ScopedRegistryDir {
  public:
    explicit ScopedRegistryDir(const std::filesystem::path& folder) {
        if (const char* previous = ::getenv("VPX_REGISTRY_DIR")) {
            previous_ = previous;
        }
        ::setenv("VPX_REGISTRY_DIR", folder.c_str(), 1);
    }
    ~ScopedRegistryDir() {
        if (previous_) {
            ::setenv("VPX_REGISTRY_DIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("VPX_REGISTRY_DIR");
        }
    }
    ScopedRegistryDir(const ScopedRegistryDir&) = delete;
    ScopedRegistryDir& operator=(const ScopedRegistryDir&) = delete;

  private:
    std::optional<std::string> previous_;
};

// A TempDir that is the registry store's folder (VPX_REGISTRY_DIR) while it lives; the earlier
// setting comes back afterwards.
class ScopedRegistryFolder : public TempDir {
  public:
    explicit ScopedRegistryFolder(const std::string& prefix = "vpx-registry-") : TempDir(prefix) {}

  private:
    ScopedRegistryDir setting_{path()};
};

}  // namespace vpx::registry::testing
