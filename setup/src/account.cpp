#include "vpx/setup/account.h"

#include <cctype>

#include "vpx/registry.h"
#include "vpx/setup/texts.h"

namespace vpx::setup {
namespace {

std::string Setting(const char* name, const char* fallback) {
    auto value = registry::ReadString(registry::Hive::LocalMachine, DesignerKey, name);
    return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

Account ReadAccountSettings() {
    return {Setting(AccountNameValue, DefaultAccountName),
            Setting(AccountPasswordValue, DefaultAccountPassword)};
}

bool IsPlainAccountWord(std::string_view word) {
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
