// A compile whose server stops answering part way (SIGSTOP, as a server that hangs or whose
// machine went away does): the driver gives up on it after its read timeout, and the compile
// says that the connection failed, writes nothing and does not blame the diagram. The server
// every test shares is stopped, so these tests run alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "compiled_writer_fixture.h"
#include "vpx/odbc/fault.h"
#include "vpx/odbc/testing.h"

namespace vpx::compiler {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using CompileStoppedServer = testing::CompiledWriter;

TEST_P(CompileStoppedServer, ServerStoppedDuringTheTransitionsNamesTheConnection) {
    if (engine() == "Access") {
        GTEST_SKIP() << "a file has no server to stop";
    }
    constexpr auto kTimeout = 1000ms;
    // The driver's read timeout of the compile's connection: the lock wait (the Timeout in
    // whole seconds) and the default answer wait for a statement to run.
    constexpr auto kReadTimeout = 1s + odbc::DefaultAnswerWait;
    ASSERT_EQ(CompileCommand().back(), testing::DoneLine)
        << ::testing::PrintToString(messages.texts());
    SetStatusAndReload('e', "false");
    ASSERT_NO_FATAL_FAILURE(UseDataSourceWithTimeout(kTimeout));
    const std::vector<std::string> before = Snapshot();
    menu->text = "3 forecast, 2 quit";

    std::optional<odbc::testing::StoppedServer> stopped;
    Clock::time_point stoppedAt;
    odbc::fault::Scope scope;
    // The second prepared statement is the transition insert: the first row is written, the
    // server stops before the second.
    odbc::fault::RunBefore(2, "SQLPrepare", [&] {
        odbc::fault::RunBefore(2, "SQLExecute", [&] {
            stopped.emplace();
            stoppedAt = Clock::now();
        });
    });
    std::vector<std::string> lines;
    const bool ended = odbc::testing::EndsWithin(
        kReadTimeout + 15s, [&] { lines = CompileCommand(); },
        [&] {
            if (stopped) {
                stopped->Resume();
            }
        });
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stoppedAt);
    odbc::fault::Clear();
    ASSERT_TRUE(stopped.has_value()) << "the server was not stopped during the transitions";
    std::printf("%s: the compile ended %lld ms after the server stopped\n", engine().c_str(),
                static_cast<long long>(took.count()));
    ASSERT_TRUE(ended) << "the compile still waited for the stopped server";
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Unable to connect to the VPX database."});
    EXPECT_EQ(lines.back(), testing::FailedLine());
    EXPECT_EQ(Snapshot(), before) << "the compile wrote rows";
}

INSTANTIATE_TEST_SUITE_P(Engines, CompileStoppedServer, document::testing::AllEngines(),
                         document::testing::EngineTestName);

}  // namespace
}  // namespace vpx::compiler
