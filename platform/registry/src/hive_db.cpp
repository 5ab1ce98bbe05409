/*
 * Turns a hive into a handle for one call, on the thread's cached connection, and wraps SQLite
 * statements for the store. HiveDb's constructor reads the registry folder from the environment.
 * It reuses a connection held by a read batch, committing the batch first for a write, or else
 * asks ThreadConnection for one; then it checks or creates the tables, and failures are remembered
 * for LastProblem. Stmt borrows the connection's cached statement for a literal SQL text, or
 * prepares its own while that one is busy. It returns or finalises the statement when it goes.
 * Fold and the path helpers give the case-blind, backslash-separated key paths.
 */
#include "hive_db.h"

#include "hive_connection.h"

#include <cstdlib>
#include <string>

namespace vpx::registry {

// VPX_REGISTRY_DIR is used as given, else $XDG_DATA_HOME/vpx/registry, else
// $HOME/.local/share/vpx/registry (with "." when HOME is unset); an empty variable counts as
// unset.
std::string registryFolder() {
    if (const char* dir = std::getenv("VPX_REGISTRY_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return std::string(data) + "/vpx/registry";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/vpx/registry";
}

namespace detail {
namespace {

constexpr std::size_t kMaxPath = 1023;  // longer key paths are refused

}  // namespace

const char* hiveFile(Hive hive) {
    return hive == Hive::LocalMachine ? "/local_machine.sqlite" : "/current_user.sqlite";
}

// Only the bytes 'A' to 'Z' change, so letters outside ASCII keep their case and "Ä" and "ä" stay
// different keys.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Example: "\\Software\\Vpx\\" is trimmed to "Software\\Vpx" and gives {"Software", "Vpx"}. An
// empty or all-backslash path succeeds with no parts, the hive root. The length limit is checked
// before trimming, so the backslashes count too.
bool SplitPath(std::string_view path, std::vector<std::string>* parts) {
    parts->clear();
    if (path.size() > kMaxPath) {
        return false;
    }
    while (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    while (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    std::size_t start = 0;
    while (start <= path.size() && !path.empty()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        // Two backslashes in a row after trimming leave an empty component, which is refused.
        if (end == start) {
            return false;
        }
        parts->emplace_back(path.substr(start, end - start));
        start = end + 1;
        if (end == path.size()) {
            break;
        }
    }
    return true;
}

std::string JoinPath(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) {
            out += '\\';
        }
        out += p;
    }
    return out;
}

// An empty side gives the other one unchanged, so a child joined to the root "" has no leading
// backslash.
std::string JoinPath(std::string_view parent, std::string_view child) {
    if (parent.empty()) {
        return std::string(child);
    }
    if (child.empty()) {
        return std::string(parent);
    }
    return std::string(parent) + "\\" + std::string(child);
}

Status HiveDb::FromSqlite(int rc) {
    // Extended codes are masked to their primary byte, so SQLITE_READONLY_DBMOVED maps like
    // SQLITE_READONLY to AccessDenied.
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return Status::Ok;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return Status::AccessDenied;
        default:
            return Status::Failed;
    }
}

HiveDb::HiveDb(Hive hive, bool write) : hive_(hive), write_(write) {
    const std::string folder = registryFolder();
    file_ = folder + hiveFile(hive);
    // A batch connection is taken without looking at the file again; the batch looked when it
    // began.
    connection_ = BatchConnection(file_);
    if (connection_ != nullptr && write) {
        // A write ends the thread's read batch: its lock would keep the write out.
        sqlite3_exec(connection_->db(), "COMMIT", nullptr, nullptr, nullptr);
        connection_->inReadBatch = false;
    }
    if (connection_ == nullptr) {
        OpenFailure failure;
        // `write` is passed as `create`, so only a write makes the folder and the file.
        connection_ = ThreadConnection(folder, file_, write, &failure);
        status_ = failure.status;
        failure_ = failure.rc;
        cause_ = std::move(failure.cause);
    }
    if (connection_ == nullptr) {
        // A null connection with status Ok is a missing file on a read: the handle stays empty and
        // nothing is remembered as a failure.
        if (status_ != Status::Ok) {
            RememberFailure(hive_, file_, failure_, write_, cause_);
        }
        return;
    }
    // While users is above zero, the thread's table does not close or drop the connection; the
    // destructor gives the count back.
    ++connection_->users;
    db_ = connection_->db();
    if (write) {
        status_ = connection_->EnsureSchema();
        failure_ = status_ == Status::Ok ? SQLITE_OK : connection_->failure();
        if (status_ != Status::Ok) {
            RememberFailure(hive_, file_, failure_, write_, {});
        }
        return;
    }
    switch (connection_->Look()) {
        case HiveConnection::Contents::Store:
            break;
        case HiveConnection::Contents::Nothing:
            db_ = nullptr;  // no table yet: nothing is stored
            break;
        case HiveConnection::Contents::Foreign:
        case HiveConnection::Contents::Unread:
            status_ = Status::Failed;
            failure_ = connection_->failure();
            RememberFailure(hive_, file_, failure_, write_, {});
            break;
    }
}

HiveDb::~HiveDb() {
    // Set only after a successful Begin and cleared by a successful Commit, so only an open write
    // is rolled back.
    if (inTransaction_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (connection_ != nullptr) {
        --connection_->users;
    }
}

Status HiveDb::Begin() {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    inTransaction_ = rc == SQLITE_OK;
    return rc == SQLITE_OK ? Status::Ok : Fail(rc);
}

Status HiveDb::Commit() {
    int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // A failed COMMIT leaves the flag set, so the destructor rolls the transaction back.
    if (rc == SQLITE_OK) {
        inTransaction_ = false;
    }
    return rc == SQLITE_OK ? Status::Ok : Fail(rc);
}

Status HiveDb::FindKey(std::string_view folded, std::string* stored) {
    if (status_ != Status::Ok) {
        return status_;
    }
    if (db_ == nullptr) {
        return Status::NotFound;
    }
    Stmt q(*this, "SELECT stored FROM reg_keys WHERE folded = ?");
    const int rc = q.Bind(1, folded).Step();
    if (rc == SQLITE_ROW) {
        *stored = q.Text(0);
        return Status::Ok;
    }
    return rc == SQLITE_DONE ? Status::NotFound : Fail(rc);
}

Status HiveDb::KeyStillThere(const Key& key) {
    // The empty path is the hive root, which always exists, so the status from construction is
    // returned without a query.
    if (key.path.empty()) {
        return status_;
    }
    std::string stored;
    const Status s = FindKey(Fold(key.path), &stored);
    return s == Status::NotFound ? Status::KeyDeleted : s;
}

Status HiveDb::Fail(int rc) {
    failure_ = rc;
    // A SQLite failure replaces any cause about the file's place, so ProblemText describes the
    // code instead.
    cause_.clear();
    RememberFailure(hive_, file_, rc, write_, {});
    const Status s = FromSqlite(rc);
    // A read that SQLite refuses is a store failure, not a refusal to write.
    return s == Status::AccessDenied && !write_ ? Status::Failed : s;
}

Stmt::Stmt(const HiveDb& db, const char* sql) {
    if (db.connection() == nullptr) {
        // Without a connection (a missing file on a read) Step reports SQLITE_MISUSE instead of
        // touching SQLite.
        prepareRc_ = SQLITE_MISUSE;
        return;
    }
    stmt_ = db.connection()->Borrow(sql, &prepareRc_);
    if (stmt_ != nullptr) {
        owner_ = db.connection();
        return;
    }
    // When Borrow failed to prepare, prepareRc_ already holds that error and no second attempt is
    // made.
    if (prepareRc_ == SQLITE_OK) {  // the cached one is in use further up this call
        prepareRc_ = sqlite3_prepare_v2(db.db(), sql, -1, &stmt_, nullptr);
        if (prepareRc_ != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
}

Stmt::~Stmt() {
    if (owner_ != nullptr) {
        owner_->Return(stmt_);
    } else {
        sqlite3_finalize(stmt_);
    }
}

Stmt& Stmt::Bind(int index, std::string_view text) {
    // Indexes 1 to 5 keep their text in texts_ and bind it SQLITE_STATIC; any other index lets
    // SQLite copy the text.
    if (index < 1 || static_cast<std::size_t>(index) > texts_.size()) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    std::string& kept = texts_[static_cast<std::size_t>(index - 1)];
    kept.assign(text);
    sqlite3_bind_text(stmt_, index, kept.data(), static_cast<int>(kept.size()), SQLITE_STATIC);
    return *this;
}

Stmt& Stmt::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Stmt& Stmt::BindBlob(int index, const void* data, int size) {
    static const std::uint8_t kNone = 0;
    // A null pointer would bind SQL NULL, so an empty blob points at kNone and is stored as a
    // zero-length blob.
    sqlite3_bind_blob(stmt_, index, size > 0 ? data : &kNone, size, SQLITE_TRANSIENT);
    return *this;
}

int Stmt::Step() {
    // With no statement, the preparation code stands in as the result.
    return stmt_ == nullptr ? prepareRc_ : sqlite3_step(stmt_);
}

std::string Stmt::Text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    // The length comes from sqlite3_column_bytes, so embedded NUL bytes are kept; a NULL column
    // gives an empty string.
    return p != nullptr ? std::string(reinterpret_cast<const char*>(p),
                                      static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                        : std::string();
}

std::int64_t Stmt::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::vector<std::uint8_t> Stmt::Blob(int column) const {
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    int n = sqlite3_column_bytes(stmt_, column);
    // A zero-length blob comes back from SQLite as a null pointer, which gives an empty vector.
    return p != nullptr ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
}

}  // namespace detail
}  // namespace vpx::registry
