// A fresh configuration database for each test, on one of the three engines: the process's
// private ODBC folder holds one data source per engine (made at the first test, since the driver
// manager reads its folder once per process), each test empties that engine's database and
// creates the schema with the engine's own statements, and writes the registry values that
// Schemion records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document_fixture.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/testing.h"

namespace vpx::document::testing {

class ConfigDbTest : public ShellTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A connection as the designer's account, for checking rows.
    odbc::Connection Connect() const;
    // Number of SMS_Application rows with that exact name.
    long CountApplications(const std::string& name) const;
    long CountDataSourceRows() const;
    // On "Oracle", the sequences that give new applications and data-source rows their keys
    // go on after `key`: for tests that inserted such rows with keys of their own.
    void KeysFollow(std::int64_t key) const;

    std::string engine() const { return GetParam(); }

  private:
    void CreateSchema();
};

// Registers a new application as a designer's first save does (RegisterApplicationInDb), with
// that name and keyword and a data source of its own name; false after a failure, which has
// been shown.
bool RegisterApplication(const std::string& name, const std::string& keyword);

// An "Oracle" data source whose server cannot be reached.
inline constexpr const char* UnreachableOracleDsn = "shell_oracle_down";

// "Oracle", "SQL Server" and "Access" with names fit for test names.
std::string EngineTestName(const ::testing::TestParamInfo<std::string>& info);

// The three engines a test suite runs on, named by EngineTestName.
inline auto AllEngines() {
    return ::testing::Values(std::string(EngineOracle), std::string(EngineSqlServer),
                             std::string(EngineAccess));
}

}  // namespace vpx::document::testing
