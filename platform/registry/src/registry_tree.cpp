// Deleting and listing keys.
#include "hive_db.h"
#include "vpx/registry.h"

namespace vpx::registry {

using detail::Fold;
using detail::HiveDb;
using detail::Stmt;

namespace {

// Binds `folded` as ?1 and runs the statement in one step. Any result other than DONE goes through
// db.Fail.
Status runDelete(HiveDb& db, const char* sql, const std::string& folded) {
    Stmt del(db, sql);
    int rc = del.Bind(1, folded).Step();
    return rc == SQLITE_DONE ? Status::Ok : db.Fail(rc);
}

// Finds and deletes the key in one write transaction. An empty subKey is refused, so the parent
// itself is never deleted this way. With tree false, a key that has any child key gives
// AccessDenied.
Status deleteKey(const Key& parent, std::string_view subKey, bool tree) {
    std::vector<std::string> parts;
    if (!parent.open || !detail::SplitPath(subKey, &parts) || parts.empty()) {
        return Status::InvalidArgument;
    }
    const std::string folded = Fold(detail::JoinPath(parent.path, detail::JoinPath(parts)));
    HiveDb db(parent.hive, true);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    if (Status s = db.Begin(); s != Status::Ok) {
        return s;
    }
    std::string stored;
    // NotFound is passed up to the caller, and RemoveTree turns it into Ok.
    if (Status s = db.FindKey(folded, &stored); s != Status::Ok) {
        return s;
    }
    if (!tree) {
        Stmt child(db, "SELECT 1 FROM reg_keys WHERE parent = ? LIMIT 1");
        const int rc = child.Bind(1, folded).Step();
        if (rc == SQLITE_ROW) {
            return Status::AccessDenied;
        }
        if (rc != SQLITE_DONE) {
            return db.Fail(rc);
        }
    }
    // The prefix test matches the key and every key below it, but not a sibling with the same
    // prefix. For "a\b", the path "a\b\c" matches because its first 4 characters are "a\b\", while
    // "a\bc" does not. Values are deleted before keys.
    const char* kDeleteValues =
        "DELETE FROM reg_values WHERE key = ?1 OR substr(key, 1, length(?1) + 1) = ?1 || '\\'";
    const char* kDeleteKeys =
        "DELETE FROM reg_keys WHERE folded = ?1 OR substr(folded, 1, length(?1) + 1) = ?1 || '\\'";
    if (Status s = runDelete(db, kDeleteValues, folded); s != Status::Ok) {
        return s;
    }
    if (Status s = runDelete(db, kDeleteKeys, folded); s != Status::Ok) {
        return s;
    }
    return db.Commit();
}

// Checks that the key still exists first, so a deleted key gives KeyDeleted rather than an empty
// list. When the store has no file yet, the root key lists as empty.
Status listNames(const Key& key, const char* sql, std::vector<std::string>* names) {
    if (names == nullptr || !key.open) {
        return Status::InvalidArgument;
    }
    names->clear();
    HiveDb db(key.hive, false);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    if (db.empty()) {
        return key.path.empty() ? Status::Ok : Status::KeyDeleted;
    }
    if (Status s = db.KeyStillThere(key); s != Status::Ok) {
        return s;
    }
    Stmt q(db, sql);
    q.Bind(1, Fold(key.path));
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        names->push_back(q.Text(0));
    }
    // The list is cleared on failure, so a caller never sees a partial list.
    if (rc != SQLITE_DONE) {
        names->clear();
        return db.Fail(rc);
    }
    return Status::Ok;
}

// For example, "Software\Vendor" gives "Vendor", and a path with no backslash is returned whole.
std::string lastComponent(const std::string& path) {
    auto pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

}  // namespace

Status DeleteKey(const Key& parent, std::string_view subKey) {
    return deleteKey(parent, subKey, false);
}

Status DeleteTree(const Key& parent, std::string_view subKey) {
    return deleteKey(parent, subKey, true);
}

// Lists the stored paths of the child keys, ordered by folded path, and trims each one to its last
// component.
Status EnumSubKeys(const Key& key, std::vector<std::string>* names) {
    Status s =
        listNames(key, "SELECT stored FROM reg_keys WHERE parent = ? ORDER BY folded", names);
    for (auto& n : *names) {
        n = lastComponent(n);
    }
    return s;
}

// Value names come back in their stored case, ordered by their folded form.
Status EnumValues(const Key& key, std::vector<std::string>* names) {
    return listNames(key, "SELECT stored FROM reg_values WHERE key = ? ORDER BY folded", names);
}

}  // namespace vpx::registry
