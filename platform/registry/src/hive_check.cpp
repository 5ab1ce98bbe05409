// Whether a hive's file can be used, and what is wrong with it, in words that name the file.
#include <array>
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

std::string problemText(const std::string& file, int rc, bool write, const std::string& detail,
                        const std::string& cause) {
    const std::string named = "The registry store file \"" + file + "\"";
    if (!cause.empty()) {
        return named + " cannot be used: " + cause + ".";
    }
    if (isDamage(rc)) {
        return named + " is damaged (" + detail +
               "). Nothing has been written to it; restore it from a backup or move it aside.";
    }
    return named + (write ? " cannot be written (" : " cannot be read (") + detail + ").";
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

// The words of this thread's last failure on each hive: every thread has its own connections,
// so a failure is always its own.
struct LastFailure {
    bool set = false;
    std::string file;
    int rc = SQLITE_OK;
    bool write = false;
    std::string cause;
};

LastFailure& lastFailure(Hive hive) {
    thread_local std::array<LastFailure, 2> failures;
    return failures[hive == Hive::LocalMachine ? 0 : 1];
}

}  // namespace

namespace detail {

std::string ProblemText(const std::string& file, int rc, bool write, const std::string& cause) {
    return problemText(file, rc, write, describe(rc), cause);
}

void RememberFailure(Hive hive, const std::string& file, int rc, bool write,
                     const std::string& cause) {
    LastFailure& last = lastFailure(hive);
    last.set = true;
    last.file = file;
    last.rc = rc;
    last.write = write;
    last.cause = cause;
}

}  // namespace detail

std::string LastProblem(Hive hive) {
    const LastFailure& last = lastFailure(hive);
    return last.set ? detail::ProblemText(last.file, last.rc, last.write, last.cause)
                    : std::string();
}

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
        *problem = problemText(db.file(), rc, false, detail, db.cause());
    }
    return Status::Failed;
}

}  // namespace vpx::registry
