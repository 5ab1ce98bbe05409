// Test support: applications with compiled rows in a configuration database made by the shell's
// ConfigDbTest fixture, and readers of what the tests check.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>

#include "config_db_fixture.h"

namespace vpx::compiler::testing {

struct TestApp {
    int id;
    std::string name;
    std::string keyword;
    char status = 'e';                      // App_Status
    int accessMode = 0;                     // 1 anonymous users
    bool compiled = true;                   // gets two states, a transition and a stored column
    std::string query = "select * from t";  // the Query Box state's query
    bool nullSynopsis = false;
};

class ConfigRowsTest : public document::testing::ConfigDbTest {
  protected:
    void AddApp(const TestApp& app);
    long Count(const std::string& table, int appId) const;
    std::string Status(const std::string& appName) const;
    long AccessMode(const std::string& appName) const;
    // The first character of column in the SMS_Application rows of these ids, one after another
    // ("?" for a missing row): for applications whose names differ only in letter case.
    std::string FlagsById(const std::string& column, std::initializer_list<int> appIds) const;
    // The APP_RELOAD column as committed (read on a connection of the test's own).
    std::string Reload(const std::string& column) const;
    // From now on the designer's configuration data source (the registry's) is a copy of the
    // test's, on the same database, whose Timeout is `timeout`: for tests of a wait that runs
    // out, which then takes that long rather than the engine's own lock wait.
    void UseDataSourceWithTimeout(std::chrono::milliseconds timeout) const;
    // MariaDB: true once another connection's transaction is seen waiting for a row lock in
    // the database of `holder`, whose open transaction holds the locks; false when none is
    // within 15 seconds.
    bool SeeWaitingFor(odbc::Connection& holder) const;
};

}  // namespace vpx::compiler::testing
