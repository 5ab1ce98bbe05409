#include <cstring>

#include "hive_db.h"
#include "vpx/registry.h"

namespace vpx::registry {

using detail::Fold;
using detail::HiveDb;
using detail::Stmt;

namespace {

Status checkKey(HiveDb& db, const Key& key) {
    if (!key.open) {
        return Status::InvalidArgument;
    }
    return db.KeyStillThere(key);
}

// Creates the missing keys of `parts` from the top down. Every stored key has its parents, so
// below the first missing key nothing needs looking up.
Status createPath(HiveDb& db, const std::vector<std::string>& parts, std::string* stored,
                  bool* created) {
    std::string parentFolded;
    std::string folded;  // grows one component at a time: folding is per character
    stored->clear();
    *created = false;
    for (const auto& part : parts) {
        std::string storedChild = detail::JoinPath(*stored, part);
        folded = detail::JoinPath(folded, Fold(part));
        std::string existing;
        const Status found = *created ? Status::NotFound : db.FindKey(folded, &existing);
        if (found == Status::Ok) {
            *stored = std::move(existing);
        } else if (found != Status::NotFound) {
            return found;
        } else {
            Stmt ins(db, "INSERT INTO reg_keys(folded, stored, parent) VALUES(?, ?, ?)");
            int rc = ins.Bind(1, folded).Bind(2, storedChild).Bind(3, parentFolded).Step();
            if (rc != SQLITE_DONE) {
                return db.Fail(rc);
            }
            *stored = std::move(storedChild);
            *created = true;
        }
        parentFolded = folded;
    }
    return Status::Ok;
}

// The stored path of an existing key, read without the write lock.
Status openExisting(Hive hive, const std::string& path, std::string* stored) {
    HiveDb db(hive, false);
    return db.FindKey(Fold(path), stored);
}

// Ok when the value already holds exactly this name, type and bytes (read without the write
// lock): writing it again would change nothing but cost a synced commit. NotFound when it holds
// anything else or is missing; the status of a store that cannot be read.
Status holdsAlready(const Key& key, std::string_view name, std::uint32_t type,
                    const std::uint8_t* data, std::uint32_t size) {
    HiveDb db(key.hive, false);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    if (db.empty()) {
        return Status::NotFound;
    }
    // The name too: a write under another case of the name stores that case.
    Stmt q(db, "SELECT type, data, stored FROM reg_values WHERE key = ? AND folded = ?");
    const int rc = q.Bind(1, Fold(key.path)).Bind(2, Fold(name)).Step();
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? Status::NotFound : db.Fail(rc);
    }
    const std::vector<std::uint8_t> stored = q.Blob(1);
    const bool same = q.Int(0) == static_cast<std::int64_t>(type) && q.Text(2) == name &&
                      stored.size() == size &&
                      (size == 0 || std::memcmp(stored.data(), data, size) == 0);
    return same ? Status::Ok : Status::NotFound;
}

}  // namespace

Status CreateKey(Hive hive, std::string_view subKey, Key* out, Disposition* disposition) {
    std::vector<std::string> parts;
    if (out == nullptr || !detail::SplitPath(subKey, &parts)) {
        return Status::InvalidArgument;
    }
    std::string stored;
    bool created = false;
    const Status existing =
        parts.empty() ? Status::Ok : openExisting(hive, detail::JoinPath(parts), &stored);
    if (existing != Status::Ok && existing != Status::NotFound) {
        return existing;  // a store that cannot be read is not written either
    }
    if (existing == Status::Ok) {
        // An existing key is opened without the write lock.
        *out = Key{hive, stored, true};
        if (disposition != nullptr) {
            *disposition = Disposition::OpenedExistingKey;
        }
        return Status::Ok;
    }
    HiveDb db(hive, true);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    if (Status s = db.Begin(); s != Status::Ok) {
        return s;
    }
    if (Status s = createPath(db, parts, &stored, &created); s != Status::Ok) {
        return s;
    }
    if (Status s = db.Commit(); s != Status::Ok) {
        return s;
    }
    *out = Key{hive, stored, true};
    if (disposition != nullptr) {
        *disposition = created ? Disposition::CreatedNewKey : Disposition::OpenedExistingKey;
    }
    return Status::Ok;
}

Status CreateKey(const Key& parent, std::string_view subKey, Key* out, Disposition* disposition) {
    if (!parent.open) {
        return Status::InvalidArgument;
    }
    return CreateKey(parent.hive, detail::JoinPath(parent.path, subKey), out, disposition);
}

Status OpenKey(Hive hive, std::string_view subKey, Key* out) {
    std::vector<std::string> parts;
    if (out == nullptr || !detail::SplitPath(subKey, &parts)) {
        return Status::InvalidArgument;
    }
    if (parts.empty()) {
        *out = Key{hive, "", true};
        return Status::Ok;
    }
    HiveDb db(hive, false);
    std::string stored;
    if (Status s = db.FindKey(Fold(detail::JoinPath(parts)), &stored); s != Status::Ok) {
        return s;
    }
    *out = Key{hive, stored, true};
    return Status::Ok;
}

Status OpenKey(const Key& parent, std::string_view subKey, Key* out) {
    if (!parent.open) {
        return Status::InvalidArgument;
    }
    return OpenKey(parent.hive, detail::JoinPath(parent.path, subKey), out);
}

Status CloseKey(Key* key) {
    if (key == nullptr || !key->open) {
        return Status::InvalidArgument;
    }
    key->open = false;
    return Status::Ok;
}

Status QueryValue(const Key& key, std::string_view name, std::uint32_t* type, std::uint8_t* data,
                  std::uint32_t* size) {
    if (data != nullptr && size == nullptr) {
        return Status::InvalidArgument;
    }
    if (!key.open) {
        return Status::InvalidArgument;
    }
    HiveDb db(key.hive, false);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    if (db.empty()) {
        return key.path.empty() ? Status::NotFound : Status::KeyDeleted;
    }
    Stmt q(db, "SELECT type, data FROM reg_values WHERE key = ? AND folded = ?");
    int rc = q.Bind(1, Fold(key.path)).Bind(2, Fold(name)).Step();
    if (rc != SQLITE_ROW) {
        // Values go with their key, so only a missing value asks whether the key is there.
        if (rc != SQLITE_DONE) {
            return db.Fail(rc);
        }
        const Status s = db.KeyStillThere(key);
        return s == Status::Ok ? Status::NotFound : s;
    }
    std::vector<std::uint8_t> bytes = q.Blob(1);
    if (type != nullptr) {
        *type = static_cast<std::uint32_t>(q.Int(0));
    }
    const auto n = static_cast<std::uint32_t>(bytes.size());
    if (data == nullptr) {
        if (size != nullptr) {
            *size = n;
        }
        return Status::Ok;
    }
    if (*size < n) {
        *size = n;
        return Status::MoreData;
    }
    if (n > 0) {
        std::memcpy(data, bytes.data(), n);
    }
    *size = n;
    return Status::Ok;
}

Status SetValue(const Key& key, std::string_view name, std::uint32_t type, const std::uint8_t* data,
                std::uint32_t size) {
    if ((data == nullptr && size != 0) || !key.open) {
        return Status::InvalidArgument;
    }
    if (Status held = holdsAlready(key, name, type, data, size); held != Status::NotFound) {
        return held;  // nothing to write, or a store that cannot be read is not written either
    }
    HiveDb db(key.hive, true);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    if (Status s = db.Begin(); s != Status::Ok) {
        return s;
    }
    if (Status s = checkKey(db, key); s != Status::Ok) {
        return s;
    }
    Stmt ins(db,
             "INSERT OR REPLACE INTO reg_values(key, folded, stored, type, data) "
             "VALUES(?, ?, ?, ?, ?)");
    int rc = ins.Bind(1, Fold(key.path))
                 .Bind(2, Fold(name))
                 .Bind(3, name)
                 .Bind(4, static_cast<std::int64_t>(type))
                 .BindBlob(5, data, static_cast<int>(size))
                 .Step();
    if (rc != SQLITE_DONE) {
        return db.Fail(rc);
    }
    return db.Commit();
}

Status DeleteValue(const Key& key, std::string_view name) {
    HiveDb db(key.hive, true);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    if (Status s = checkKey(db, key); s != Status::Ok) {
        return s;
    }
    Stmt del(db, "DELETE FROM reg_values WHERE key = ? AND folded = ?");
    int rc = del.Bind(1, Fold(key.path)).Bind(2, Fold(name)).Step();
    if (rc != SQLITE_DONE) {
        return db.Fail(rc);
    }
    return sqlite3_changes(db.db()) > 0 ? Status::Ok : Status::NotFound;
}

}  // namespace vpx::registry
