// A connection to a data source through unixODBC, with the class library's transaction rules.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "vpx/odbc/dialect.h"
#include "vpx/odbc/error.h"
#include "vpx/odbc/param.h"
#include "vpx/odbc/result_set.h"

namespace vpx::odbc {

// How long a connection opened with a wait waits for its engine when the data source sets none.
inline constexpr std::chrono::seconds DefaultAnswerWait{30};
// The wait for the engine behind data source `dsn`: its Timeout attribute (milliseconds, as the
// SQLite driver reads it) rounded up to whole seconds, else DefaultAnswerWait.
std::chrono::seconds DataSourceAnswerWait(std::string_view dsn);

// Whether the dialect bridge may rewrite a statement. The author's own Query Box statement is
// run with AsWritten; the programs' own statements use Bridged (the default).
enum class Rewrite { Bridged, AsWritten };

namespace detail {
struct ConnectionState;
struct Statement;
}

// A statement prepared once on its connection (after the bridge's rewriting) and run many times
// with new values: for many rows of one shape. Must not outlive its connection's open (it then
// throws). Movable, not copyable.
class PreparedStatement {
  public:
    explicit PreparedStatement(std::shared_ptr<detail::Statement> statement);
    PreparedStatement(PreparedStatement&&) noexcept;
    PreparedStatement& operator=(PreparedStatement&&) noexcept;
    ~PreparedStatement();
    // Runs it with these values; the rows it affected, or -1 when the driver does not say.
    long execute(const Params& params);

  private:
    std::shared_ptr<detail::Statement> statement_;
};

// One ODBC connection. Every call that fails throws DbError. Movable, not copyable.
//
// Transactions follow the class library: the connection starts in autocommit mode;
// beginTrans() turns autocommit off, commitTrans() and rollback() end the transaction and turn
// it back on. close() (and the destructor) roll back an open transaction.
class Connection {
  public:
    Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    // Opens with a full connection string (see MakeConnectionString), never prompting.
    // On MariaDB and SQLite the bridge then decides dialect() and prepares the session.
    // Throws DbError; the connection then stays closed.
    void open(const std::string& connectionString);
    // As open(connectionString), but waits no longer than `wait` for the engine to answer: to
    // log in, and for each statement. A wait that runs out fails the call with DbError and the
    // driver's text. A wait of zero waits as long as the driver does.
    void open(const std::string& connectionString, std::chrono::seconds wait);
    bool isOpen() const;
    // Rolls back an open transaction, frees every statement and disconnects. Never throws.
    void close();

    // Runs one statement that returns no rows (after the bridge's rewriting). Returns the
    // number of rows it affected, or -1 when the driver does not say.
    long execute(std::string_view sql, const Params& params = {},
                 Rewrite rewrite = Rewrite::Bridged);
    // Runs a query and returns its rows.
    ResultSet query(std::string_view sql, const Params& params = {},
                    Rewrite rewrite = Rewrite::Bridged);

    // Prepares a statement that returns no rows, for PreparedStatement::execute. Throws DbError,
    // also when the bridge would run it as more than one statement.
    PreparedStatement prepare(std::string_view sql);

    // Begins a transaction (autocommit off). Returns false when the driver has no
    // transactions. Throws when one is already open.
    bool beginTrans();
    // Commits and turns autocommit back on. Throws DbError when the commit fails; the
    // transaction is then still open (roll it back).
    void commitTrans();
    // Rolls back and turns autocommit back on. Does nothing when no transaction is open.
    void rollback();
    bool inTransaction() const;
    // The driver's autocommit attribute as it is now (for tests of the rules above).
    bool autocommit() const;

    // The database name that the driver reports (SQL_DATABASE_NAME), as the programs expect
    // it of the engine: "" on an "Oracle" connection, the current database on SQL Server.
    std::string databaseName() const;
    // The engine's own name (SQL_DBMS_NAME): "MariaDB", "SQLite", "Oracle", ...
    std::string dbmsName() const;
    // The dialect the bridge applies to this connection.
    Dialect dialect() const;

  private:
    std::unique_ptr<detail::ConnectionState> state_;
};

// A transaction that rolls back when it goes out of scope without commit().
class Transaction {
  public:
    // Calls connection.beginTrans().
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();
    void rollback();

  private:
    Connection& connection_;
    bool open_;
};

}  // namespace vpx::odbc
