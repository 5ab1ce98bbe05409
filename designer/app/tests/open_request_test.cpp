/*
 * Tests the text that asks a running designer to open a file, and the hand-off of that request.
 * OpenRequest wraps a path as [open("...")], and ParseOpenRequest must give the same path back, or
 * nothing for any other text. HandOffWithin runs a send function in a child process and reports
 * Taken, NotTaken or NoAnswer within a time limit, leaving no child behind.
 */
#include "vpx/app/open_request.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vpx::app {
namespace {

TEST(OpenRequest, PathsGoAndComeBackWhole) {
    // Blanks, quotes, brackets and a path that looks like a request itself must all come back
    // unchanged.
    for (const char* path : {"/home/a/Bank Demo.sdg", "/tmp/say \"hi\".sdg", "/x/\"", "/x/)]",
                             "/x/[open(\"y\")].sdg"}) {
        const std::string request = OpenRequest(path);
        EXPECT_EQ(ParseOpenRequest(request), path) << request;
    }
    EXPECT_EQ(OpenRequest("/a.sdg"), "[open(\"/a.sdg\")]") << "the shell's own command text";
}

TEST(OpenRequest, AnythingElseIsNoRequest) {
    // Refused texts: empty input, an empty path, another command, a bare inner quote, a missing
    // bracket, an embedded NUL, and a path longer than MaxOpenRequest.
    const std::string requests[] = {"",
                                    "[open(\"\")]",
                                    "[print(\"/a.sdg\")]",
                                    "[open(\"/a\"b.sdg\")]",
                                    "[open(\"/a.sdg\")",
                                    "open(\"/a.sdg\")]",
                                    std::string("[open(\"/a\0b\")]", 14),
                                    "[open(\"" + std::string(MaxOpenRequest, 'a') + "\")]"};
    for (const std::string& request : requests) {
        EXPECT_FALSE(ParseOpenRequest(request).has_value()) << request;
    }
}

// The request runs in a child process that is waited for no longer than the limit: a running
// designer that never answers keeps nobody waiting, and no child is left behind.
TEST(HandOffWithin, TellsTakenNotTakenAndNoAnswer) {
    using namespace std::chrono_literals;
    struct Case {
        const char* label;
        std::function<bool()> send;
        HandOff result;
    };
    const Case cases[] = {
        {"taken", [] { return true; }, HandOff::Taken},
        {"not taken", [] { return false; }, HandOff::NotTaken},
        {"the request failed", []() -> bool { throw std::runtime_error("lost"); },
         HandOff::NotTaken},
        {"no answer",
         [] {
             // A child that never returns stands for a designer that never answers.
             for (;;) {
                 ::pause();
             }
             return true;
         },
         HandOff::NoAnswer},
    };
    const pid_t parent = ::getpid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto start = std::chrono::steady_clock::now();
        // The pid check makes send false in the test's own process, so Taken is only reachable
        // when send ran in a child.
        EXPECT_EQ(HandOffWithin(300ms, [&] { return ::getpid() != parent && c.send(); }), c.result);
        if (c.result == HandOff::NoAnswer) {
            EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "waited its limit";
        }
        errno = 0;
        // Only when no child remains does WNOHANG give -1 with ECHILD, so a stuck child must have
        // been ended and reaped.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child left";
        EXPECT_EQ(errno, ECHILD);
    }
}

}  // namespace
}  // namespace vpx::app
