// An application data source of the test's own on each real engine ("Access" on a SQLite file,
// "SQL Server" and "Oracle" on MariaDB in those modes, with a scratch account), holding a small
// ITEMS table and APP_USER rows, recorded as the designer's configuration data source too (for the
// identity lookup), and set as the Query Box module's application settings.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "scripted_ui.h"
#include "vpx/odbc/connection.h"
#include "vpx/querybox/query_editor.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/message.h"

namespace vpx::querybox::testing {

enum class Engine { Access, SqlServer, Oracle };

// Data sources on the file of Engine::Access that give no Timeout, and a Timeout of 0.
inline constexpr const char* AccessWithoutTimeoutDsn = "qb_access_untimed";
inline constexpr const char* AccessWithTimeoutZeroDsn = "qb_access_zero";

inline const auto AllEngines = ::testing::Values(Engine::Access, Engine::SqlServer, Engine::Oracle);

std::string EngineName(const ::testing::TestParamInfo<Engine>& info);

// A Query Editor opened on these texts, over a column list of its own.
struct OpenedEditor {
    OpenedEditor(const std::string& statement, const std::string& navMsg,
                 const std::string& resultMsg) {
        editor.list = &list;
        editor.listChanged = &changed;
        editor.statement = statement;
        editor.navMsg = navMsg;
        editor.resultMsg = resultMsg;
        editor.Open();
    }
    OpenedEditor(const OpenedEditor&) = delete;
    OpenedEditor& operator=(const OpenedEditor&) = delete;

    IndexInfoList list;
    std::int32_t changed = 0;
    QueryEditor editor;
};

class AppDbTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A connection to the application's data source, as the test's own observer.
    odbc::Connection Connect() const;
    // The single value of a query (NULL reads as "").
    std::string Scalar(const std::string& sql) const;
    // Sets the run state for a run of `statement` with the given texts (no variables).
    void PrepareRun(const std::string& statement, const std::string& resultMessage,
                    const std::string& navMsg);
    // Runs `call` on a thread of its own and waits for it at most `limit`, then runs `release`
    // (which lets go whatever the call waits for); true when the call ended in time. `took` is
    // then how long the call took, and TookText() says so.
    bool EndsWithin(std::chrono::milliseconds limit, const std::function<void()>& call,
                    const std::function<void()>& release);
    // EndsWithin the data source's Timeout and a second: a statement that waits for a lock on a
    // running engine, or for a file another connection holds.
    bool EndsWithinTheTimeout(const std::function<void()>& call,
                              const std::function<void()>& release);
    // EndsWithin the data source's answer wait and a second: an engine that does not answer,
    // which the driver gives up on at its read timeout (odbc::DataSourceAnswerWait).
    bool EndsWithinTheWait(const std::function<void()>& call, const std::function<void()>& release);
    std::string TookText() const;

    registry::testing::ScopedRegistryFolder registryFolder;
    ui::ScriptedMessages messages;
    ScriptedQueryUi ui;
    std::chrono::duration<double> took{};
    std::chrono::milliseconds limit{};  // of the last EndsWithin
};

}  // namespace vpx::querybox::testing
