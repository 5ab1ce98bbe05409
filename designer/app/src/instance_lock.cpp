/*
 * Keeps one designer running at a time with an exclusive flock on a file in the registry folder,
 * held while the descriptor stays open, until Release or destruction.
 */
#include "vpx/app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "vpx/registry.h"

namespace vpx::app {

std::string DefaultInstanceLockPath() {
    return (std::filesystem::path(registry::registryFolder()) / "Semaphore.lock").string();
}

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    Release();
}

bool InstanceLock::Acquire(std::chrono::milliseconds wait) {
    if (held()) {
        return true;
    }
    std::error_code ec;
    // Errors are ignored: a folder that cannot be made makes the open fail. O_CLOEXEC keeps
    // programs started with exec from inheriting the lock.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Polls without blocking every 20 ms, the last sleep cut to the deadline; a wait of zero tries
    // once. Errors other than contention or interruption end the wait.
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(20), deadline - now));
    }
    ::close(fd);
    return false;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vpx::app
