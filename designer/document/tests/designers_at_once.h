// Test support: several designers at one configuration database at the same moment. Each is a
// child process, started before any of them works and held at a barrier until Go releases them
// all together, so that their work really races. Each records the messages he was shown and
// reports them with his exit status. Start them while this process holds no transaction.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "vpx/odbc/fault.h"
#include "vpx/ui/message.h"

namespace vpx::document::testing {

class DesignersAtOnce {
  public:
    struct Outcome {
        int status = -1;                    // what his work returned (0 to 99); -1: no exit
        std::vector<std::string> messages;  // the texts he was shown, in order
    };

    // Starts `count` designers; designer i runs work(i) once released.
    DesignersAtOnce(int count, const std::function<int(int)>& work) {
        if (::pipe(barrier_) != 0) {
            return;
        }
        std::fflush(nullptr);
        for (int i = 0; i < count; ++i) {
            int report[2];
            if (::pipe(report) != 0) {
                break;
            }
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(barrier_[1]);
                ::close(report[0]);
                RunDesigner(i, work, report[1]);
            }
            ::close(report[1]);
            children_.push_back({child, report[0]});
        }
        ::close(barrier_[0]);
    }
    ~DesignersAtOnce() { Finish(); }
    DesignersAtOnce(const DesignersAtOnce&) = delete;
    DesignersAtOnce& operator=(const DesignersAtOnce&) = delete;

    // Releases every designer at once.
    void Go() {
        if (barrier_[1] >= 0) {
            ::close(barrier_[1]);  // every blocked read returns at once
            barrier_[1] = -1;
        }
    }

    // Waits for all of them (releasing them first if Go was not called).
    std::vector<Outcome> Finish() {
        Go();
        for (Child& child : children_) {
            Outcome outcome;
            outcome.messages = ReadTexts(child.report);
            ::close(child.report);
            int status = 0;
            if (child.pid > 0 && ::waitpid(child.pid, &status, 0) == child.pid &&
                WIFEXITED(status)) {
                outcome.status = WEXITSTATUS(status);
            }
            outcomes_.push_back(outcome);
        }
        children_.clear();
        return outcomes_;
    }

  private:
    struct Child {
        pid_t pid;
        int report;
    };

    [[noreturn]] void RunDesigner(int i, const std::function<int(int)>& work, int report) {
        odbc::fault::Clear();
        char ignored = 0;
        (void)!::read(barrier_[0], &ignored, 1);
        int status = 98;
        std::string shown;
        {
            ui::ScriptedMessages messages;
            status = work(i);
            for (const std::string& text : messages.texts()) {
                shown += text + '\0';  // texts may hold line breaks
            }
        }
        for (std::size_t done = 0; done < shown.size();) {
            const ssize_t n = ::write(report, shown.data() + done, shown.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        ::_exit(status);
    }

    static std::vector<std::string> ReadTexts(int fd) {
        std::string all;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            all.append(buffer, static_cast<std::size_t>(n));
        }
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(all.substr(start, end - start));
        }
        return lines;
    }

    int barrier_[2] = {-1, -1};
    std::vector<Child> children_;
    std::vector<Outcome> outcomes_;
};

}  // namespace vpx::document::testing
