// The connections of one thread to the hive files. A call of the store takes the thread's
// connection to its hive's file instead of opening the file: the connection stays open between
// calls and keeps its prepared statements. SQLite still sees what other connections and other
// processes committed at the start of every statement outside a transaction.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "vpx/registry.h"

namespace vpx::registry::detail {

// One open hive file and its prepared statements.
class HiveConnection {
  public:
    HiveConnection(sqlite3* db, const struct stat& identity);
    ~HiveConnection();
    HiveConnection(const HiveConnection&) = delete;
    HiveConnection& operator=(const HiveConnection&) = delete;

    sqlite3* db() const { return db_; }
    // True while the file at the path is still the one this connection opened, with the same
    // owner and mode (a file replaced, removed or made read-only is opened anew).
    bool Matches(const struct stat& now) const;

    // What the file holds, looked at until it holds the store's tables.
    enum class Contents {
        Store,    // the store's tables
        Nothing,  // a database without any table (a file just made): reads as an empty hive
        Foreign,  // something else: a damaged hive, never written over
        Unread,   // the file could not be read; failure() says why
    };
    Contents Look();
    // Creates the tables (in one transaction) in a file that holds nothing yet.
    Status EnsureSchema();
    // The SQLite result code of the last failure of Look or EnsureSchema.
    int failure() const { return failure_; }

    // A prepared statement for a literal SQL text, or null when it is in use already.
    sqlite3_stmt* Borrow(const char* sql, int* rc);
    void Return(sqlite3_stmt* stmt);

    // Forgets the handle without closing it: a forked child must not touch its parent's files.
    void Abandon() {
        db_ = nullptr;
        statements_.clear();
    }

    int users = 0;             // HiveDb objects using it; an unused connection may be closed
    bool inReadBatch = false;  // a ReadBatch holds a read transaction open on it
    unsigned long lastUse = 0;

  private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_;
    dev_t dev_;
    ino_t ino_;
    mode_t mode_;
    uid_t uid_;
    gid_t gid_;
    bool schemaReady_ = false;
    int failure_ = SQLITE_OK;
    std::map<const char*, Cached> statements_;  // keyed by the literal's address
};

// This thread's connection to `file` while a ReadBatch holds it (no look at the file: the batch
// looked when it began), else null.
HiveConnection* BatchConnection(const std::string& file);

// Why a hive file could not be opened: the store's status (Ok: the file is only missing), SQLite's
// code, and, when the place itself is at fault (a file where the folder should be, a folder
// where the file should be, a folder that cannot be looked into), what is wrong with it.
struct OpenFailure {
    Status status = Status::Ok;
    int rc = SQLITE_OK;
    std::string cause;
};

// Opens (or finds) this thread's connection to `file`. With `create`, a missing folder and file
// are made. Null with *failure set when the file is missing (status Ok, for a read) or cannot be
// opened. Only a file or folders that are not there yet are missing: anything else in their
// place that is no folder, or no file, is a failure.
HiveConnection* ThreadConnection(const std::string& folder, const std::string& file, bool create,
                                 OpenFailure* failure);

}  // namespace vpx::registry::detail
