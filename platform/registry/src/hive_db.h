// One hive file, used for the length of one call through the thread's connection to it.
#pragma once

#include <sqlite3.h>

#include <array>
#include <string>
#include <vector>

#include "vpx/registry.h"

namespace vpx::registry::detail {

// Splits "A\\B\\C" into components; leading and trailing '\' are ignored. Fails on an empty
// component ("A\\\\B") or a path longer than the classic limits.
bool SplitPath(std::string_view path, std::vector<std::string>* parts);
std::string JoinPath(const std::vector<std::string>& parts);
std::string JoinPath(std::string_view parent, std::string_view child);

// The hive's file name in the registry folder, with a leading '/'.
const char* hiveFile(Hive hive);

// What is wrong with a hive's file, for the user: SQLite's code `rc` of a failed read or write
// of `file`, or what is wrong with the place of the file (`cause`, when not empty), in words that
// name the file.
std::string ProblemText(const std::string& file, int rc, bool write, const std::string& cause);
// Keeps the failure as this thread's last one on the hive, for LastProblem.
void RememberFailure(Hive hive, const std::string& file, int rc, bool write,
                     const std::string& cause);

// Lower-case ASCII folding: keys and value names compare without regard to case.
std::string Fold(std::string_view s);

class HiveConnection;

class HiveDb {
  public:
    // Takes the thread's connection to the hive's file, opening it when needed. A write use
    // creates the folder, file and tables when missing; a read use of a missing file, or of one
    // that holds no table yet, leaves the handle empty (every lookup then finds nothing) and
    // creates nothing. A file that cannot be read as a store gives a failed status either way,
    // and is never written.
    HiveDb(Hive hive, bool write);
    ~HiveDb();
    HiveDb(const HiveDb&) = delete;
    HiveDb& operator=(const HiveDb&) = delete;

    Status status() const { return status_; }
    // SQLite's code for a failed status (SQLITE_NOTADB for a file that holds something else).
    int failure() const { return failure_; }
    // What is wrong with the place of the file when that is why the status failed, else empty.
    const std::string& cause() const { return cause_; }
    const std::string& file() const { return file_; }
    bool empty() const { return db_ == nullptr; }
    sqlite3* db() const { return db_; }
    HiveConnection* connection() const { return connection_; }

    // BEGIN IMMEDIATE ... COMMIT around writes; the destructor rolls back an uncommitted one.
    Status Begin();
    Status Commit();

    // Stored path (case as created) of an existing key, by folded path: Ok, NotFound, or the
    // status of a store failure.
    Status FindKey(std::string_view folded, std::string* stored);
    // Ok while the opened key still exists (the hive root always does), KeyDeleted when it is
    // gone, or the status of a store failure.
    Status KeyStillThere(const Key& key);

    // Maps a SQLite result to a status.
    static Status FromSqlite(int rc);
    // The status of a failed SQLite call of this use, kept with its code.
    Status Fail(int rc);

  private:
    Hive hive_;
    Status status_ = Status::Ok;
    int failure_ = SQLITE_OK;
    std::string cause_;
    std::string file_;
    HiveConnection* connection_ = nullptr;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    bool write_ = false;
};

// A prepared statement of the hive's connection for a literal SQL text, reset when it goes.
class Stmt {
  public:
    Stmt(const HiveDb& db, const char* sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Stmt& Bind(int index, std::string_view text);
    Stmt& Bind(int index, std::int64_t value);
    Stmt& BindBlob(int index, const void* data, int size);
    int Step();  // SQLITE_ROW, SQLITE_DONE or an error code
    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

  private:
    HiveConnection* owner_ = nullptr;  // null: a statement of its own, finalised at the end
    sqlite3_stmt* stmt_ = nullptr;
    int prepareRc_ = SQLITE_OK;
    // The bound texts, kept while the statement lives so that SQLite need not copy them (its
    // copies go through its allocator's process-wide lock, which threads reading at once meet).
    std::array<std::string, 5> texts_;
};

}  // namespace vpx::registry::detail
