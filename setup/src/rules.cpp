/*
 * Helpers for the set-up flow: engine conflict messages, engine names, message formatting and the
 * Access data source's attribute list.
 */
#include "vpx/setup/rules.h"

#include <algorithm>
#include <cctype>

namespace vpx::setup {

// Gives a message only when the record names a different engine. A matching, empty or unknown
// record gives nullptr.
const char* EngineChoiceConflict(Engine chosen, std::string_view recorded) {
    const bool oracle = recorded == EngineOracle;
    const bool sqlServer = recorded == EngineSqlServer;
    const bool access = recorded == EngineAccess;
    switch (chosen) {
        case Engine::Oracle:
            return sqlServer ? msg::CreatedAgainstSqlServer
                             : (access ? msg::CreatedAgainstAccess : nullptr);
        case Engine::SqlServer:
            return oracle ? msg::ChoiceCreatedAgainstOracle
                          : (access ? msg::CreatedAgainstAccess : nullptr);
        case Engine::Access:
            return oracle ? msg::ChoiceCreatedAgainstOracle
                          : (sqlServer ? msg::CreatedAgainstSqlServer : nullptr);
    }
    return nullptr;
}

bool IsDataMdbFile(std::string_view path) {
    // With no slash the whole path is the name. Only the path's characters are lowered, so the
    // name must match data.mdb in length and letters.
    std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    std::string_view wanted = "data.mdb";
    return std::ranges::equal(name, wanted, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::string FormatMessage(std::string_view pattern, std::string_view text) {
    std::string out(pattern);
    // Only the first %s is replaced, and a pattern without one comes back unchanged.
    size_t at = out.find("%s");
    if (at != std::string::npos) {
        out.replace(at, 2, text);
    }
    return out;
}

std::string ConnectMessage(std::string_view errorText) {
    // These two Oracle codes get the bad-login text instead of the raw error.
    if (errorText.find("ORA-01005") != std::string_view::npos ||
        errorText.find("ORA-01017") != std::string_view::npos) {
        return msg::ConnectBadLogin;
    }
    return FormatMessage(msg::ConnectFailed, errorText);
}

const char* EngineName(Engine engine) {
    switch (engine) {
        case Engine::Oracle:
            return EngineOracle;
        case Engine::SqlServer:
            return EngineSqlServer;
        case Engine::Access:
            break;
    }
    return EngineAccess;
}

// Each pair is NUL-terminated and a second NUL ends the list, as in DSN=name, NUL, and so on up to
// UID=account, NUL, NUL.
std::string AccessDsnAttributeList(std::string_view dataFile, std::string_view accountName) {
    std::string list;
    auto add = [&list](std::string_view name, std::string_view value) {
        list.append(name).append("=").append(value).push_back('\0');
    };
    add("DSN", AccessDsnName);
    add("DBQ", dataFile);
    add("Description", AccessDescription);
    add("DRIVER", AccessDriverFile);
    add("UID", accountName);
    list.push_back('\0');
    return list;
}

}  // namespace vpx::setup
