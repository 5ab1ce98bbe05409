// Which refusals of an engine say that another connection's locks stood in the way, so that the
// same work may succeed when it is tried afresh.
#include <gtest/gtest.h>

#include "vpx/odbc/retry.h"

namespace vpx::odbc {
namespace {

TEST(Conflict, OnlyRefusalsForAnotherConnectionsLocksAreConflicts) {
    struct Case {
        const char* what;
        DbError error;
        bool conflict;
    };
    const Case cases[] = {
        {"MariaDB deadlock", DbError("40001", 1213, "Deadlock found"), true},
        {"MariaDB lock wait timeout", DbError("HY000", 1205, "Lock wait timeout exceeded"), true},
        {"SQLite busy file", DbError("HY000", 5, "database is locked"), true},
        {"SQLite locked table", DbError("HY000", 6, "database table is locked"), true},
        {"any serialization failure", DbError("40001", 0, "could not serialize"), true},
        {"duplicate key", DbError("23000", 1062, "Duplicate entry"), false},
        {"missing parent row", DbError("23000", 1452, "foreign key constraint fails"), false},
        {"lost connection", DbError("08S01", 2013, "Lost connection"), false},
        {"injected failure", DbError("HY000", -999, "Injected failure"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsConflict(c.error), c.conflict) << c.what;
    }
}

}  // namespace
}  // namespace vpx::odbc
