/*
 * Tests the single-instance lock on a file in the registry folder. A second holder waits up to its
 * timeout and then fails. It gets the lock if the holder releases it within that time. It also
 * gets the lock once the holding process has been killed. The crash case forks a child that takes
 * the lock and reports over a pipe before the parent tries, so the parent never races the child.
 */
#include "vpx/app/instance_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "vpx/registry/testing/registry_folder_test.h"

using namespace vpx::app;
using namespace std::chrono_literals;

namespace {

class InstanceLockTest : public vpx::registry::testing::RegistryFolderTest {};

TEST_F(InstanceLockTest, LivesInTheRegistryFolder) {
    EXPECT_EQ(DefaultInstanceLockPath(), (dir_ / "Semaphore.lock").string());
}

TEST_F(InstanceLockTest, SecondDesignerWaitsAboutOneSecondThenGivesUp) {
    InstanceLock first(DefaultInstanceLockPath());
    ASSERT_TRUE(first.Acquire(1000ms));

    InstanceLock second(DefaultInstanceLockPath());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(second.Acquire(1000ms)) << "the lock is held by the first designer";
    auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows Acquire waits out its full timeout rather than failing at once; the
    // 5000ms upper bound leaves room for a slow machine.
    EXPECT_GE(waited, 1000ms) << "the second designer waits the full second";
    EXPECT_LT(waited, 5000ms);
    EXPECT_TRUE(first.held()) << "the first designer keeps its lock";
}

TEST_F(InstanceLockTest, WaiterGetsTheLockWhenTheHolderLetsGoInTime) {
    InstanceLock first(DefaultInstanceLockPath());
    ASSERT_TRUE(first.Acquire(0ms));
    // Releases after 200ms, well inside the second lock's 1000ms wait, so Acquire has to keep
    // trying during its timeout rather than check only once.
    std::thread releaser([&] {
        std::this_thread::sleep_for(200ms);
        first.Release();
    });
    InstanceLock second(DefaultInstanceLockPath());
    EXPECT_TRUE(second.Acquire(1000ms));
    releaser.join();
}

TEST_F(InstanceLockTest, CrashedHolderDoesNotLockUsersOut) {
    int ready[2];
    // The child writes '1' or '0' into the pipe after its Acquire, and the parent blocks on the
    // read until then.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held(DefaultInstanceLockPath());
        char ok = held.Acquire(1000ms) ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        pause();  // killed below, never releasing the lock itself
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1') << "the other process took the lock";

    InstanceLock mine(DefaultInstanceLockPath());
    // A short 100ms timeout keeps this expected failure quick.
    EXPECT_FALSE(mine.Acquire(100ms)) << "held by the running process";

    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child makes sure it has died before the lock is tried again.
    waitpid(child, &status, 0);
    EXPECT_TRUE(mine.Acquire(1000ms)) << "a killed holder's lock is gone";
    close(ready[0]);
    close(ready[1]);
}

TEST_F(InstanceLockTest, UnopenableLockFileFails) {
    // A path inside a regular file cannot be created.
    std::filesystem::path file = dir_ / "plain";
    { std::ofstream(file) << "x"; }
    // Because dir_/plain is a regular file, a path below it cannot be created. Acquire must fail
    // even with a zero timeout and leave held() false.
    InstanceLock blocked((file / "Semaphore.lock").string());
    EXPECT_FALSE(blocked.Acquire(0ms));
    EXPECT_FALSE(blocked.held());
}

}  // namespace
