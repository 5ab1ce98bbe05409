#include "run_in_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vpx::editor::testing {
namespace {

// Every place of the list is given to exactly one part, for short lists that run whole on the
// caller's thread and long ones shared among threads, round after round of the same threads.
TEST(RunInParts, EachPlaceIsWorkedOnceAndAllBeforeTheReturn) {
    const std::size_t counts[] = {0, 1, MinimumItemsToShare - 1, MinimumItemsToShare,
                                  MinimumItemsToShare + 1, 10007, 100000};
    for (int round = 0; round < 50; ++round) {
        for (const std::size_t count : counts) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << count << " places");
            auto visits = std::make_unique<std::atomic<int>[]>(count + 1);
            std::atomic<int> emptyParts{0};
            RunInParts(count, [&](std::size_t begin, std::size_t end) {
                if (begin >= end || end > count) {
                    ++emptyParts;
                }
                for (std::size_t i = begin; i < end; ++i) {
                    visits[i].fetch_add(1, std::memory_order_relaxed);
                }
            });
            EXPECT_EQ(emptyParts.load(), 0);
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < count; ++i) {
                wrong += visits[i].load() != 1 ? 1 : 0;
            }
            ASSERT_EQ(wrong, 0u) << "places worked on other than once";
        }
    }
}

// A short list stays on the caller's thread; a long one is shared when the machine has more
// than one core.
TEST(RunInParts, OnlyALongListIsShared) {
    const auto threadsOf = [](std::size_t count) {
        std::mutex mutex;
        std::vector<std::thread::id> ids;
        RunInParts(count, [&](std::size_t, std::size_t) {
            // Long enough that a helper woken for the round finds a part left to take.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::lock_guard lock(mutex);
            if (std::find(ids.begin(), ids.end(), std::this_thread::get_id()) == ids.end()) {
                ids.push_back(std::this_thread::get_id());
            }
        });
        return ids;
    };
    EXPECT_EQ(threadsOf(MinimumItemsToShare - 1),
              std::vector<std::thread::id>{std::this_thread::get_id()});
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(threadsOf(MinimumItemsToShare * 4).size(), 1u);
    }
}

}  // namespace
}  // namespace vpx::editor::testing
