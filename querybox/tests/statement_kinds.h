// One statement of each kind that a test run executes, on the fixture's ITEMS table.
#pragma once

namespace vpx::querybox::testing {

struct StatementKind {
    const char* kind;
    const char* statement;
};

inline constexpr StatementKind kStatementKinds[] = {
    {"SELECT", "select NAME from ITEMS where ID = 1"},
    {"INSERT", "insert into ITEMS (ID, NAME) values (4, 'Scone')"},
    {"UPDATE", "update ITEMS set NAME = 'Scone' where ID = 1"},
    {"DELETE", "delete from ITEMS where ID = 1"},
};

}  // namespace vpx::querybox::testing
