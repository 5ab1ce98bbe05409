// The two lists of applications to edit, compiled and uncompiled: how each is filled and which
// row its Edit ran on last.
#pragma once

#include <vector>

#include "vpx/admin/admin_rules.h"

namespace vpx::admin {

// The row whose Edit ran last in each list; selected again when the list is filled.
extern int LastEditedCompiledRow;
extern int LastEditedUncompiledRow;

struct EditList {
    bool close = false;  // the dialog closes before it is shown (the reason has been shown)
    std::vector<AppRow> rows;
};

// Checks the set-up, opens connection (closing it first), reads the list statement and closes
// the connection. A failed statement is shown and leaves the list empty.
EditList LoadEditList(odbc::Connection& connection, const char* query);

}  // namespace vpx::admin
