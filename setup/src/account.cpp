/*
 * Reads the database account's name and password from the designer's registry key, where a missing
 * or empty value gives its default and a store failure is passed on as it is; IsPlainAccountWord
 * checks words that get spliced into account statements.
 */
#include "vpx/setup/account.h"

#include <cctype>

#include "vpx/setup/texts.h"

namespace vpx::setup {
namespace {

registry::ReadResult<std::string> Setting(const char* name, const char* fallback) {
    auto value = registry::ReadString(registry::Hive::LocalMachine, DesignerKey, name);
    if (value.failed()) {
        return value;
    }
    // A value that is found but empty also falls back, so "DataBase Password" set to "" gives
    // DefaultAccountPassword.
    return value.found() && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

registry::ReadResult<Account> ReadAccountSettings() {
    const auto name = Setting(AccountNameValue, DefaultAccountName);
    if (name.failed()) {
        // A failed name read stops before the password is tried, so the first failure is the one
        // reported.
        return name.As<Account>();
    }
    const auto password = Setting(AccountPasswordValue, DefaultAccountPassword);
    if (password.failed()) {
        return password.As<Account>();
    }
    return Account{*name, *password};
}

bool IsPlainAccountWord(std::string_view word) {
    // The first-character test runs before the loop, because the loop alone would accept "9abc" or
    // "_x"; word[0] can be read here since an empty word has already returned false.
    if (word.empty() || word.size() > 30 || !std::isalpha(static_cast<unsigned char>(word[0]))) {
        return false;
    }
    for (char c : word) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

}  // namespace vpx::setup
