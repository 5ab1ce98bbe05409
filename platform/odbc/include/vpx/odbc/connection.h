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
// The longest wait a Timeout (milliseconds) or READ_TIMEOUT (seconds) attribute gives, and the
// longest answer wait open() takes: a day. A longer one, however many digits it is written
// with, waits a day; a value that is not a positive whole number gives no wait.
inline constexpr std::chrono::hours LongestWait{24};
// The wait for the engine behind data source `dsn`: its Timeout attribute (milliseconds, as the
// SQLite driver reads it), and a quarter of a second for a MariaDB server to report that it
// cancelled a statement at that Timeout, rounded up to whole seconds; else DefaultAnswerWait.
std::chrono::seconds DataSourceAnswerWait(std::string_view dsn);

// What a connection opened with a wait holds to the data source's Timeout on MariaDB. Statement:
// each statement's whole run, waits included (the server cancels it and says so, error 1969).
// LockWaits: only a statement's waits for other connections' locks (the session's lock wait
// timeouts, which count whole seconds: the Timeout rounded up; the engine's error 1205), so
// that a statement that runs long, as one over a large application's rows, runs to its end.
// The driver then gives up on a server that answers nothing for that lock wait and
// DefaultAnswerWait more (a server stopped or gone), with its text of a lost connection. On
// SQLite both wait for a file another program holds until the Timeout; only Statement stops a
// statement that runs longer. A real engine's driver takes both alike.
enum class TimeLimit { Statement, LockWaits };

// How a transaction is kept apart from other connections' work. Default is the engine's read
// committed (on MariaDB set so for every session, as the engines its data sources stand for
// have it; SQLite is always serializable). Serializable is for a transaction that checks a
// rule over rows it does not write, such as that no other row holds a name: what it read
// stays as read until it commits, so another connection's conflicting write waits or fails.
// SingleStatement is for a transaction that runs one statement and ends (a test run rolled
// back, a single read): on SQLite it begins deferred, since one statement takes the lock it
// needs when it starts and never has to upgrade a read lock; it then waits only for that lock.
enum class Isolation { Default, Serializable, SingleStatement };

// Whether the dialect bridge may rewrite a statement. The author's own Query Box statement is
// run with AsWritten; the programs' own statements use Bridged (the default).
enum class Rewrite { Bridged, AsWritten };

namespace detail {
struct ConnectionState;
struct Statement;
}  // namespace detail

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
// it back on. close() (and the destructor) roll back an open transaction. On SQLite a
// transaction is begun by statement, "BEGIN IMMEDIATE" before its first statement, so that it
// holds the file's write lock from its first read on and never has to upgrade a read lock
// (two such upgrades refuse each other); until that statement it holds nothing.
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
    // As open(connectionString), but waits no longer than `wait` (at most LongestWait) for the
    // engine to answer: to log in, and for each statement. A wait that runs out fails the call
    // with DbError and the driver's text. A wait of zero waits as long as the driver does.
    // A statement runs, or waits for a lock or a locked file, at most the data source's Timeout
    // held to the wait (the wait itself where the data source gives none, or 0): SQLite gives
    // up then, and a MariaDB server cancels the statement and says so, no later than a quarter
    // of a second before the wait runs out (DataSourceAnswerWait leaves a Timeout that room).
    // On MariaDB only a connection given a wait, or whose connection string sets READ_TIMEOUT
    // itself, has that statement time limit.
    void open(const std::string& connectionString, std::chrono::seconds wait);
    // As open(connectionString, wait), with what the Timeout limits chosen (see TimeLimit).
    void open(const std::string& connectionString, std::chrono::seconds wait, TimeLimit limit);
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
    bool beginTrans(Isolation isolation = Isolation::Default);
    // Commits and turns autocommit back on. Throws DbError when the commit fails; the
    // transaction is then still open (roll it back).
    void commitTrans();
    // Rolls back and turns autocommit back on. Does nothing when no transaction is open.
    void rollback();
    bool inTransaction() const;
    // Whether statements now commit by themselves: the driver's autocommit attribute, or on
    // SQLite whether no transaction is open (for tests of the rules above).
    bool autocommit() const;

    // How long one statement may wait for another connection's lock, in milliseconds: the
    // data source's Timeout (from the connection string, else its entry), else the engine's
    // own lock wait; 0 when neither is known.
    long lockWaitMilliseconds() const;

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
    // Calls connection.beginTrans(isolation).
    explicit Transaction(Connection& connection, Isolation isolation = Isolation::Default);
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
