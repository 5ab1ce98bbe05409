// Support for database tests (library platform_odbc_testing): the engines that
// scripts/start-test-db started, names of their own for each test, and fresh Access files.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/dialect.h"

namespace vpx::odbc::testing {

// The environment that scripts/start-test-db exports.
struct TestDb {
    // True when the test database is running (VPX_TEST_DB_DIR and ODBCSYSINI are set).
    static bool Available();
    // Data source of each engine: $VPX_TEST_DSN_ORACLE, $VPX_TEST_DSN_SQLSERVER,
    // $VPX_TEST_DSN_ACCESS.
    static std::string Dsn(Dialect dialect);
    // The MariaDB administrator login: $VPX_TEST_DB_ADMIN_USER, $VPX_TEST_DB_ADMIN_PASSWORD.
    static std::string AdminUser();
    static std::string AdminPassword();
    // Connection string for the administrator on the given engine's data source.
    static std::string AdminConnectionString(Dialect dialect);
    // $VPX_TEST_DB_DIR.
    static std::string Folder();
};

// The lines of the section `name` of an odbc.ini or odbcinst.ini, without its header ("" when
// there is none).
std::string OdbcIniSection(const std::string& iniPath, const std::string& name);

// A name no other test uses at the same time: `prefix` + process id + a counter, lower case,
// letters, digits and '_' only, at most 32 characters (fits MariaDB account names).
std::string UniqueName(std::string_view prefix);

// Serialises tests that must use a fixed server-wide name (the database "VarunoPlexim", the
// account "TAMBERLINROUTE"): an exclusive flock on $VPX_TEST_DB_DIR/locks/<name>.lock, held
// until destruction. Works across the processes of a parallel ctest run.
class ServerLock {
  public:
    explicit ServerLock(std::string_view name);
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;
    ~ServerLock();

  private:
    int fd_ = -1;
};

// Stops the test database's MariaDB server (SIGSTOP, from $VPX_TEST_DB_DIR/server.pid), so that
// it takes connections and statements but never answers, until destruction lets it go on
// (SIGCONT). Tests that use it run alone (vpx_test SERIAL): every other test's statements would
// wait meanwhile.
class StoppedServer {
  public:
    StoppedServer();
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;
    ~StoppedServer();
    // Lets the server go on before destruction.
    void Resume();

  private:
    int pid_ = -1;
};

// Runs `call` on a thread of its own and waits at most `limit` for it to end; true when it did.
// Then `release` runs (it lets whatever the call waits for go on, for example a stopped server)
// and the call is waited for, so that nothing of it outlives the test.
bool EndsWithin(std::chrono::milliseconds limit, const std::function<void()>& call,
                const std::function<void()>& release);

// Gives this process a private copy of the ODBC folder ($ODBCSYSINI), so a test can add and
// remove data sources without touching other tests' data sources. unixODBC keeps the folder's
// path once read, so the process keeps one private folder: each PrivateOdbcFolder starts it
// afresh from the shared files, and its destruction resets it again. The folder is removed
// when the process ends.
class PrivateOdbcFolder {
  public:
    // False once this process made an ODBC call without one: unixODBC then keeps the shared
    // folder, and the constructor throws std::logic_error. ctest runs each test in a process
    // of its own, so a test's fixture can always make one there.
    static bool Possible();
    PrivateOdbcFolder();
    PrivateOdbcFolder(const PrivateOdbcFolder&) = delete;
    PrivateOdbcFolder& operator=(const PrivateOdbcFolder&) = delete;
    ~PrivateOdbcFolder();
    const std::string& path() const { return path_; }

  private:
    std::string previous_;
    std::string path_;
};

// A MariaDB account with a database of the same name, made by the administrator for one test
// and dropped (account and database) on destruction.
class ScratchAccount {
  public:
    explicit ScratchAccount(std::string_view prefix = "t");
    ScratchAccount(const ScratchAccount&) = delete;
    ScratchAccount& operator=(const ScratchAccount&) = delete;
    ~ScratchAccount();
    const std::string& name() const { return name_; }  // account and database name
    const std::string& password() const { return password_; }
    // "DSN=...;UID=...;PWD=..." for this account on the given engine's data source.
    std::string ConnectionString(Dialect dialect) const;

  private:
    std::string name_;
    std::string password_;
};

}  // namespace vpx::odbc::testing
