// A configuration database of its own for each test, on one of the three engines: a private
// ODBC folder with a data source for it, the registry values that Schemion records, and the
// tables the document layer uses, created with each engine's own statements.
#pragma once

#include <memory>
#include <string>

#include "shell_fixture.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/testing.h"

namespace vpx::shell::testing {

class ConfigDbTest : public ShellTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A connection as the designer's account, for checking rows.
    odbc::Connection Connect() const;
    // Number of SMS_Application rows with that exact name.
    long CountApplications(const std::string& name) const;
    long CountDataSourceRows() const;

    std::string engine() const { return GetParam(); }

  private:
    void CreateDataSource();
    void CreateSchema();

    std::unique_ptr<odbc::testing::PrivateOdbcFolder> odbcFolder_;
    std::unique_ptr<odbc::testing::ScratchAccount> account_;
    std::string dsn_;
};

// "Oracle", "SQL Server" and "Access" with names fit for test names.
std::string EngineTestName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace vpx::shell::testing
