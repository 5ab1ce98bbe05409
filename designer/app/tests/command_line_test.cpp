/*
 * Checks ParseCommandLine on a table of argument lists. In these cases /Embedding or -automation
 * turns the splash off, and /dde and /p leave it on. The first plain argument becomes the file
 * name, and any later file is ignored.
 */
#include "vpx/app/command_line.h"

#include <gtest/gtest.h>

using namespace vpx::app;

namespace {

struct CommandLineCase {
    std::vector<std::string> args;
    bool showSplash;
    std::string fileName;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SplashAndFile) {
    const CommandLineCase& c = GetParam();
    CommandLineInfo info = ParseCommandLine(c.args);
    EXPECT_EQ(info.showSplash, c.showSplash);
    EXPECT_EQ(info.fileName, c.fileName);
}

// Each case gives the arguments, then the expected splash flag and file name.
INSTANTIATE_TEST_SUITE_P(
    Designer, CommandLine,
    ::testing::Values(CommandLineCase{{}, true, ""},
                      CommandLineCase{{"/home/ann/Bank.sdg"}, true, "/home/ann/Bank.sdg"},
                      CommandLineCase{{"/Embedding"}, false, ""},
                      CommandLineCase{{"-automation", "x.sdg"}, false, "x.sdg"},
                      CommandLineCase{{"/dde", "/p"}, true, ""},
                      CommandLineCase{{"a.sdg", "b.sdg"}, true, "a.sdg"}));

}  // namespace
