// A connection to an empty database of the test's own on one engine: a scratch MariaDB account
// and database for "Oracle" and "SQL Server", a temporary SQLite file for "Access".
#pragma once

#include <memory>
#include <string>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/testing.h"

namespace vpx::odbc::test {

class ScratchDatabase {
  public:
    explicit ScratchDatabase(Dialect dialect);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // A new connection to the scratch database.
    Connection Connect() const;
    const std::string& connectionString() const { return connectionString_; }
    // The scratch account's name, which is also its database's (MariaDB engines only).
    const std::string& accountName() const { return account_->name(); }

  private:
    Dialect dialect_;
    std::unique_ptr<testing::ScratchAccount> account_;
    std::string file_;
    std::string connectionString_;
};

}  // namespace vpx::odbc::test
