// The single-instance lock of the designer: an exclusive flock on a lock file. The kernel drops
// the lock when its holder ends in any way, so a crashed designer never locks users out.
#pragma once

#include <chrono>
#include <string>

namespace vpx::app {

// "Semaphore.lock" in the registry store's folder: designers that share one registry (and so one
// configuration database) are one installation and run one at a time.
std::string DefaultInstanceLockPath();

class InstanceLock {
  public:
    explicit InstanceLock(std::string path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock, waiting at most `wait` for another holder to let go. False when it is still
    // held then, or when the lock file cannot be opened.
    bool Acquire(std::chrono::milliseconds wait);
    void Release();
    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace vpx::app
