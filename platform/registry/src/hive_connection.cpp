#include "hive_connection.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hive_db.h"

namespace vpx::registry::detail {
namespace {

constexpr std::size_t kMaxOpenFiles = 8;  // per thread; tests switch folders often

constexpr int kDefaultBusyTimeoutMs = 30000;

// Made in one transaction, so that another process sees either no table or all of them.
constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS reg_keys("
    " folded TEXT PRIMARY KEY, stored TEXT NOT NULL, parent TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS reg_keys_parent ON reg_keys(parent);"
    "CREATE TABLE IF NOT EXISTS reg_values("
    " key TEXT NOT NULL, folded TEXT NOT NULL, stored TEXT NOT NULL, type INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY(key, folded));"
    "COMMIT;";

constexpr const char* kLookSql =
    "SELECT count(*), coalesce(sum(name IN ('reg_keys', 'reg_values')), 0) FROM sqlite_master"
    " WHERE type = 'table'";

// How long a call waits for another process's write: VPX_REGISTRY_BUSY_TIMEOUT_MS, else 30 s.
int busyTimeoutMs() {
    const char* text = std::getenv("VPX_REGISTRY_BUSY_TIMEOUT_MS");
    if (text == nullptr || *text == '\0') {
        return kDefaultBusyTimeoutMs;
    }
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    return *end == '\0' && ms >= 0 && ms <= kDefaultBusyTimeoutMs * 10 ? static_cast<int>(ms)
                                                                        : kDefaultBusyTimeoutMs;
}

// This process's id without a system call on every store call; a forked child sets its own.
pid_t processId() {
    static std::atomic<pid_t> id = [] {
        ::pthread_atfork(nullptr, nullptr, [] { id.store(::getpid(), std::memory_order_relaxed); });
        return ::getpid();
    }();
    return id.load(std::memory_order_relaxed);
}

// What keeps `folder` from holding the hive files: the first part of its path that is there but
// is no folder (a file, a link to nothing), in words; empty when every part that is there is a
// folder.
std::string notAFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return {};
    }
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') {
            continue;
        }
        const std::string part = folder.substr(0, i);
        if (::lstat(part.c_str(), &st) != 0) {
            return {};  // not there yet: nothing below it is either
        }
        if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return "\"" + part + "\" is not a folder";
        }
    }
    return {};
}

// Makes the folder and its missing parents: 0, or the errno of the part that could not be made.
int makeFolders(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (::mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) {
                return errno;
            }
        }
    }
    return 0;
}

// Null, with the failure's status, SQLite's code for it and its cause.
HiveConnection* refuse(OpenFailure* failure, Status status, std::string cause) {
    failure->status = status;
    failure->rc = SQLITE_CANTOPEN;
    failure->cause = std::move(cause);
    return nullptr;
}

// Why the hive file at a path that could not be looked up (errno `err`) cannot be used; empty
// when it is only not there yet.
std::string lookupProblem(const std::string& folder, int err) {
    return err == ENOENT || err == ENOTDIR ? notAFolder(folder) : std::string(std::strerror(err));
}

// The connections of the calling thread by file path. A child process made by fork inherits
// its parent's table; it abandons those handles and starts its own.
class ThreadConnections {
  public:
    ~ThreadConnections() {
        if (owner_ != processId()) {
            AbandonAll();
        }
    }

    HiveConnection* Find(const std::string& file, const struct stat* now) {
        if (owner_ != processId()) {
            AbandonAll();
            owner_ = processId();
        }
        auto it = open_.find(file);
        if (it == open_.end()) {
            return nullptr;
        }
        if (now != nullptr && it->second->Matches(*now)) {
            it->second->lastUse = ++clock_;
            return it->second.get();
        }
        if (it->second->users == 0) {
            open_.erase(it);  // the file went or changed
        }
        return nullptr;
    }

    HiveConnection* Add(const std::string& file, sqlite3* db, const struct stat& identity) {
        if (open_.size() >= kMaxOpenFiles) {
            DropLeastRecent();
        }
        auto connection = std::make_unique<HiveConnection>(db, identity);
        connection->lastUse = ++clock_;
        HiveConnection* raw = connection.get();
        if (auto it = open_.find(file); it != open_.end() && it->second->users > 0) {
            spare_.push_back(std::move(it->second));  // still in use further up this thread
        }
        open_[file] = std::move(connection);
        return raw;
    }

    HiveConnection* FindInBatch(const std::string& file) {
        auto it = open_.find(file);
        return it != open_.end() && owner_ == processId() && it->second->inReadBatch
                   ? it->second.get()
                   : nullptr;
    }

  private:
    void DropLeastRecent() {
        auto oldest = open_.end();
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->second->users == 0 &&
                (oldest == open_.end() || it->second->lastUse < oldest->second->lastUse)) {
                oldest = it;
            }
        }
        if (oldest != open_.end()) {
            open_.erase(oldest);
        }
    }

    void AbandonAll() {
        for (auto& [file, connection] : open_) {
            connection->Abandon();
        }
        for (auto& connection : spare_) {
            connection->Abandon();
        }
        open_.clear();
        spare_.clear();
    }

    pid_t owner_ = processId();
    unsigned long clock_ = 0;
    std::map<std::string, std::unique_ptr<HiveConnection>> open_;
    std::vector<std::unique_ptr<HiveConnection>> spare_;
};

ThreadConnections& threadConnections() {
    thread_local ThreadConnections connections;
    return connections;
}

}  // namespace

HiveConnection::HiveConnection(sqlite3* db, const struct stat& identity)
    : db_(db),
      dev_(identity.st_dev),
      ino_(identity.st_ino),
      mode_(identity.st_mode),
      uid_(identity.st_uid),
      gid_(identity.st_gid) {}

HiveConnection::~HiveConnection() {
    for (auto& [sql, cached] : statements_) {
        sqlite3_finalize(cached.stmt);
    }
    sqlite3_close(db_);
}

bool HiveConnection::Matches(const struct stat& now) const {
    return now.st_dev == dev_ && now.st_ino == ino_ && now.st_mode == mode_ && now.st_uid == uid_ &&
           now.st_gid == gid_;
}

HiveConnection::Contents HiveConnection::Look() {
    if (schemaReady_) {
        return Contents::Store;
    }
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, kLookSql, -1, &q, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(q);
    }
    Contents contents = Contents::Unread;
    if (rc == SQLITE_ROW) {
        const auto tables = sqlite3_column_int64(q, 0);
        const auto ours = sqlite3_column_int64(q, 1);
        contents = ours == 2 ? Contents::Store : tables == 0 ? Contents::Nothing : Contents::Foreign;
        rc = contents == Contents::Foreign ? SQLITE_NOTADB : SQLITE_OK;
    }
    sqlite3_finalize(q);
    failure_ = rc;
    schemaReady_ = contents == Contents::Store;
    return contents;
}

Status HiveConnection::EnsureSchema() {
    switch (Look()) {
        case Contents::Store:
            return Status::Ok;
        case Contents::Foreign:
            return Status::Failed;
        case Contents::Unread:
            return HiveDb::FromSqlite(failure_);
        case Contents::Nothing:
            break;
    }
    const int rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        failure_ = rc;
        return HiveDb::FromSqlite(rc);
    }
    schemaReady_ = true;
    return Status::Ok;
}

sqlite3_stmt* HiveConnection::Borrow(const char* sql, int* rc) {
    Cached& cached = statements_[sql];
    if (cached.inUse) {
        return nullptr;
    }
    if (cached.stmt == nullptr) {
        *rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached.stmt, nullptr);
        if (*rc != SQLITE_OK) {
            sqlite3_finalize(cached.stmt);
            cached.stmt = nullptr;
            return nullptr;
        }
    }
    cached.inUse = true;
    *rc = SQLITE_OK;
    return cached.stmt;
}

void HiveConnection::Return(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (auto& [sql, cached] : statements_) {
        if (cached.stmt == stmt) {
            cached.inUse = false;
            return;
        }
    }
}

HiveConnection* BatchConnection(const std::string& file) {
    return threadConnections().FindInBatch(file);
}

HiveConnection* ThreadConnection(const std::string& folder, const std::string& file, bool create,
                                 OpenFailure* failure) {
    *failure = OpenFailure{};
    struct stat now {};
    const int lookup = ::stat(file.c_str(), &now) == 0 ? 0 : errno;
    ThreadConnections& connections = threadConnections();
    if (HiveConnection* found = connections.Find(file, lookup == 0 ? &now : nullptr)) {
        return found;
    }
    if (lookup == 0 && !S_ISREG(now.st_mode)) {
        return refuse(failure, Status::Failed,
                      S_ISDIR(now.st_mode) ? "it is a folder" : "it is not a file");
    }
    if (lookup != 0) {
        if (std::string cause = lookupProblem(folder, lookup); !cause.empty()) {
            return refuse(failure, Status::Failed, cause);
        }
        if (!create) {
            return nullptr;  // nothing stored yet: every lookup finds nothing
        }
        if (const int err = makeFolders(folder); err != 0) {
            std::string cause = notAFolder(folder);  // made a file by another process meanwhile
            const Status status = cause.empty() ? Status::AccessDenied : Status::Failed;
            return refuse(failure, status, cause.empty() ? std::strerror(err) : cause);
        }
    }
    // Read-write where the file allows it; SQLite falls back to read-only by itself.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK && ::stat(file.c_str(), &now) != 0) {
        rc = SQLITE_CANTOPEN;
    }
    if (rc != SQLITE_OK) {
        // A file that is there but cannot be opened is a failure of the store; only a file
        // that could not be made is a refusal.
        failure->status = lookup == 0 ? Status::Failed : HiveDb::FromSqlite(rc);
        failure->rc = rc;
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs());
    return connections.Add(file, db, now);
}

}  // namespace vpx::registry::detail
