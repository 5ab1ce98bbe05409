// A configuration database of its own for one test, on the engine the test runs for: an
// Oracle account (its own schema), the SQL Server database "VarunoPlexim" with a login of the
// test's own (held under a server lock, since that database name is fixed), or a fresh Access
// file. Created the way the set-up program creates it, dropped the way it drops it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/testing.h"

namespace vpx::odbc::test {

// Runs each statement through the bridge; a failure names the statement.
void RunAll(Connection& connection, const std::vector<std::string>& statements);

class ConfigDatabase {
  public:
    // Creates the schema (and the demonstration application when `demo`).
    ConfigDatabase(Dialect dialect, bool demo);
    ~ConfigDatabase();

    Dialect dialect() const { return dialect_; }
    bool isSqlServerOrAccess() const { return dialect_ != Dialect::Oracle; }
    // The connection string of the database account, in the lower-case form the designer uses.
    const std::string& accountConnectionString() const { return accountConnection_; }
    const std::string& accountName() const { return account_; }  // upper case
    // A new connection as the account.
    Connection Connect() const;
    // Drops the schema the way the set-up program does; returns the error text of a second
    // drop (the one the set-up program tolerates).
    std::string DropTwice();

  private:
    void CreateOracle(bool demo);
    void CreateSqlServer(bool demo);
    void InstallDemo(Connection& connection);

    Dialect dialect_;
    std::string account_;
    std::string password_;
    std::string accountConnection_;
    std::string accessFile_;
    std::unique_ptr<testing::ServerLock> lock_;
    bool dropped_ = false;
};

}  // namespace vpx::odbc::test
