#include "run_in_parts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vpx::editor {
namespace {

// Parts are taken one after another by whoever is free: a thread that wakes late takes fewer,
// and one that wakes after the last part was taken takes none.
constexpr std::size_t PartsPerThread = 4;
constexpr std::size_t MostHelpers = 3;

class Helpers {
  public:
    static Helpers& Instance() {
        static Helpers helpers;
        return helpers;
    }

    bool Any() const { return !threads_.empty(); }

    void Run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
        const std::lock_guard one(runMutex_);
        const std::size_t parts = (threads_.size() + 1) * PartsPerThread;
        {
            const std::lock_guard lock(mutex_);
            work_ = &work;
            count_ = count;
            size_ = (count + parts - 1) / parts;
            next_.store(0, std::memory_order_relaxed);
            open_ = true;
            ++round_;
        }
        wake_.notify_all();
        TakeParts();
        std::unique_lock lock(mutex_);
        open_ = false;  // a helper that wakes from now on takes nothing of this round
        done_.wait(lock, [this] { return working_ == 0; });
        work_ = nullptr;
    }

  private:
    Helpers() {
        const unsigned cores = std::thread::hardware_concurrency();
        const std::size_t helpers = cores > 1 ? std::min<std::size_t>(cores - 1, MostHelpers) : 0;
        for (std::size_t i = 0; i < helpers; ++i) {
            threads_.emplace_back([this] { Serve(); });
        }
    }

    ~Helpers() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    void TakeParts() {
        for (;;) {
            const std::size_t begin = next_.fetch_add(size_, std::memory_order_relaxed);
            if (begin >= count_) {
                return;
            }
            (*work_)(begin, std::min(count_, begin + size_));
        }
    }

    void Serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) {
                return;
            }
            seen = round_;
            if (!open_) {
                continue;
            }
            ++working_;
            lock.unlock();
            TakeParts();
            lock.lock();
            if (--working_ == 0) {
                done_.notify_one();
            }
        }
    }

    std::mutex runMutex_;  // one run at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    // The run under way; read by the helpers between their wake and their end of it.
    const std::function<void(std::size_t, std::size_t)>* work_ = nullptr;
    std::size_t count_ = 0;
    std::size_t size_ = 1;
    std::atomic<std::size_t> next_{0};
    std::uint64_t round_ = 0;
    bool open_ = false;
    std::size_t working_ = 0;
    bool stop_ = false;
};

}  // namespace

void RunInParts(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
    if (count < MinimumItemsToShare || !Helpers::Instance().Any()) {
        if (count > 0) {
            work(0, count);
        }
        return;
    }
    Helpers::Instance().Run(count, work);
}

}  // namespace vpx::editor
