// A MariaDB server of one test's own, made by scripts/start-test-db, which the test may kill as a
// crash would and start again on the same socket and port; the run's shared server is left alone.
// scripts/stop-test-db removes it at destruction.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class PrivateServer {
  public:
    // Starts the server; ok() tells whether it runs.
    explicit PrivateServer(const std::filesystem::path& scripts);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool ok() const { return !folder().empty(); }
    // A variable that start-test-db exported for it ("" when none).
    std::string Export(const std::string& name) const;
    std::filesystem::path folder() const { return Export("VPX_TEST_DB_DIR"); }
    // The lines of the odbc.ini section it wrote for the data source `name`, without the header.
    std::string DataSourceSection(const std::string& name) const;
    // The driver library of the driver `name` of its odbcinst.ini.
    std::string DriverPath(const std::string& name) const;
    // Runs SQL as the server's root through its client; true when it succeeded.
    bool RunAsRoot(const std::string& sql) const;

    // Kills the server (SIGKILL) and waits until it has gone.
    void Kill();
    // Starts it again with the command line it ran with; true once it takes connections.
    bool Restart();

  private:
    bool Alive() const;

    std::filesystem::path scripts_;
    std::map<std::string, std::string> exports_;
    std::vector<std::string> command_;  // the server's command line, read before the kill
    pid_t restarted_ = -1;              // a server this process started, to be reaped
};
