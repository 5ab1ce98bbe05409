// One hive file: a SQLite database opened for the length of one call.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "vpx/registry.h"

namespace vpx::registry::detail {

// Splits "A\\B\\C" into components; leading and trailing '\' are ignored. Fails on an empty
// component ("A\\\\B") or a path longer than the classic limits.
bool SplitPath(std::string_view path, std::vector<std::string>* parts);
std::string JoinPath(const std::vector<std::string>& parts);
std::string JoinPath(std::string_view parent, std::string_view child);

// Lower-case ASCII folding: keys and value names compare without regard to case.
std::string Fold(std::string_view s);

class HiveDb {
  public:
    // Opens the hive's file. A write opening creates the folder and file when missing; a read
    // opening of a missing file leaves the handle closed (every lookup then finds nothing).
    HiveDb(Hive hive, bool write);
    ~HiveDb();
    HiveDb(const HiveDb&) = delete;
    HiveDb& operator=(const HiveDb&) = delete;

    Status status() const { return status_; }
    bool empty() const { return db_ == nullptr; }
    sqlite3* db() const { return db_; }

    // BEGIN IMMEDIATE ... COMMIT around writes; the destructor rolls back an uncommitted one.
    Status Begin();
    Status Commit();

    // Stored path (case as created) of an existing key, by folded path.
    bool FindKey(std::string_view folded, std::string* stored);

    // Maps a SQLite result to a status.
    static Status FromSqlite(int rc);

  private:
    Status status_ = Status::Ok;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
};

// A prepared statement that finalises itself.
class Stmt {
  public:
    Stmt(sqlite3* db, const char* sql);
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
    sqlite3_stmt* stmt_ = nullptr;
    int prepareRc_ = SQLITE_OK;
};

}  // namespace vpx::registry::detail
