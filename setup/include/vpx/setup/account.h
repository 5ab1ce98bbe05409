// The database account through which every program reaches the configuration database.
#pragma once

#include <string>
#include <string_view>

#include "vpx/registry.h"

namespace vpx::setup {

struct Account {
    std::string name;
    std::string password;
};

// The account settings ("DataBase Account", "DataBase Password" under the designer's key),
// each falling back to its default when missing or empty; failed with the store's words when
// the registry store cannot be read. Schemion creates the account with exactly these values, so
// the designer, the Query Box and the server log in with them too.
registry::ReadResult<Account> ReadAccountSettings();

// True when `word` can stand unquoted in an account statement: a letter, then letters, digits
// or '_', at most 30 characters. Account statements that cannot take bound values are built
// from such words only.
bool IsPlainAccountWord(std::string_view word);

}  // namespace vpx::setup
