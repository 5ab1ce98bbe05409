// Whether a hive's file can be used, in words that name the file.
#include <string>

#include "hive_db.h"
#include "vpx/registry.h"

namespace vpx::registry {

using detail::HiveDb;
using detail::Stmt;

namespace {

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(int rc) {
    return (rc & 0xff) == SQLITE_NOTADB ? "the file is not a registry store" : sqlite3_errstr(rc);
}

// SQLite's own check of every page: a file damaged past its first page reads well until a
// lookup reaches the damage. Empty when it finds nothing wrong.
std::string quickCheck(HiveDb& db, int* rc) {
    Stmt q(db, "PRAGMA quick_check(1)");
    *rc = q.Step();
    if (*rc != SQLITE_ROW) {
        return describe(*rc);
    }
    std::string answer = q.Text(0);
    *rc = answer == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    return answer == "ok" ? std::string() : answer;
}

}  // namespace

Status CheckHive(Hive hive, std::string* problem) {
    HiveDb db(hive, false);
    int rc = db.failure();
    std::string detail = db.status() != Status::Ok ? describe(rc) : std::string();
    if (db.status() == Status::Ok && !db.empty()) {
        detail = quickCheck(db, &rc);
    }
    if (detail.empty()) {
        if (problem != nullptr) {
            problem->clear();
        }
        return Status::Ok;
    }
    if (problem != nullptr) {
        *problem = "The registry store file \"" + db.file() + "\"" +
                   (isDamage(rc) ? " is damaged (" + detail +
                                       "). Nothing has been written to it; restore it from a "
                                       "backup or move it aside."
                                 : " cannot be read (" + detail + ").");
    }
    return Status::Failed;
}

}  // namespace vpx::registry
