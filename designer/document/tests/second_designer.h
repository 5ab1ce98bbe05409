// Test support: another designer at the same configuration database, acting at an exact point of
// this process's transaction. He is a child process, started before this process opens the
// connections of the transaction (SQLite's lock bookkeeping must not be copied into him while
// this process holds a lock), idle until this process reaches a given call (fault::RunBefore).
// Then he works with connections of his own, and this process gives him a while to finish; one
// that waits for this process's locks is left waiting, and Finish collects his answer.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "vpx/odbc/fault.h"
#include "vpx/ui/message.h"

namespace vpx::document::testing {

class SecondDesigner {
  public:
    // Starts the other designer's process; what work returns (0 to 99) will be his exit status.
    explicit SecondDesigner(std::function<int()> work) {
        if (::pipe(go_) != 0 || ::pipe(done_) != 0) {
            return;
        }
        std::fflush(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            odbc::fault::Clear();
            char order = 0;
            if (::read(go_[0], &order, 1) != 1 || order != 'g') {
                ::_exit(98);
            }
            const char status = static_cast<char>(work());
            (void)!::write(done_[1], &status, 1);
            ::_exit(status);
        }
    }
    ~SecondDesigner() { Finish(); }
    SecondDesigner(const SecondDesigner&) = delete;
    SecondDesigner& operator=(const SecondDesigner&) = delete;

    // Just before the nth call of `function` in this process, the other designer works; this
    // process waits for him two seconds at most, long enough for one who is not held up.
    void GoBefore(long nth, const char* function) {
        odbc::fault::RunBefore(nth, function, [this] {
            went_ = (::write(go_[1], "g", 1) == 1);
            pollfd done{done_[0], POLLIN, 0};
            finishedFirst_ = ::poll(&done, 1, 2000) == 1;
        });
    }

    // Whether he had finished before this process went on.
    bool finishedFirst() const { return finishedFirst_; }

    // Waits for him: his exit status; -1 when he never worked or did not exit.
    int Finish() {
        if (child_ <= 0) {
            return status_;
        }
        if (!went_) {
            (void)!::write(go_[1], "s", 1);
        }
        int status = 0;
        if (::waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && went_) {
            status_ = WEXITSTATUS(status);
        }
        child_ = -1;
        for (int fd : {go_[0], go_[1], done_[0], done_[1]}) {
            ::close(fd);
        }
        return status_;
    }

  private:
    int go_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t child_ = -1;
    bool went_ = false;
    bool finishedFirst_ = false;
    int status_ = -1;
};

// How a race of this designer with the second must end: exactly one of them wrote (first: this
// one's write went through; second: the other's exit status, 0 for written and 1 for told), and
// the other was told `told`, this one as the last message shown after the `seen` before.
inline void ExpectOneWinner(bool first, int second, const ui::ScriptedMessages& messages,
                            std::size_t seen, const std::string& told) {
    EXPECT_NE(first, second == 0) << "exactly one writes; the second said " << second;
    if (first) {
        EXPECT_EQ(second, 1) << "the second designer was told";
        EXPECT_EQ(messages.shown().size(), seen);
    } else {
        ASSERT_EQ(messages.shown().size(), seen + 1);
        EXPECT_EQ(messages.shown().back().text, told);
    }
}

}  // namespace vpx::document::testing
