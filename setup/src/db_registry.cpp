#include "vpx/setup/db_registry.h"

#include <array>

#include "vpx/setup/texts.h"

namespace vpx::setup {
namespace {

using registry::Hive;
using registry::Key;
using registry::Status;

constexpr std::uint32_t UserDsnSize = 100;
constexpr std::uint32_t DatabaseServerSize = 20;

std::string ReadDesignerValue(const char* name) {
    Key key;
    if (registry::OpenKey(Hive::LocalMachine, DesignerKey, &key) != Status::Ok) {
        return "";
    }
    std::array<std::uint8_t, 2048> buffer{};
    std::uint32_t size = buffer.size() - 1;
    std::uint32_t type = 0;
    Status status = registry::QueryValue(key, name, &type, buffer.data(), &size);
    registry::CloseKey(&key);
    if (status != Status::Ok) {
        return "";
    }
    std::string text(reinterpret_cast<const char*>(buffer.data()), size);
    return text.substr(0, text.find('\0'));
}

Status SetPadded(const Key& key, const char* name, std::string_view text, std::uint32_t size) {
    std::string bytes = PaddedValue(text, size);
    return registry::SetValue(key, name, registry::REG_SZ,
                              reinterpret_cast<const std::uint8_t*>(bytes.data()), size);
}

Status SetEmpty(const Key& key, const char* name) {
    return registry::SetValue(key, name, registry::REG_SZ, nullptr, 0);
}

Status Worse(Status first, Status next) {
    return first != Status::Ok ? first : next;
}

}  // namespace

std::string PaddedValue(std::string_view text, std::size_t size) {
    std::string bytes(text.substr(0, size - 1));
    bytes.resize(size, '\0');
    return bytes;
}

std::string ReadDatabaseServer() {
    return ReadDesignerValue(DatabaseServerValue);
}

std::string ReadUserDsn() {
    return ReadDesignerValue(UserDsnValue);
}

Status WriteDatabaseRegistry(std::string_view dsn, std::string_view engine) {
    Key key;
    Status status = registry::OpenKey(Hive::LocalMachine, DesignerKey, &key);
    if (status != Status::Ok) {
        return status == Status::NotFound && dsn.empty() && engine.empty() ? Status::Ok : status;
    }
    status = SetPadded(key, UserDsnValue, dsn, UserDsnSize);
    if (status == Status::Ok) {
        status = SetPadded(key, DatabaseServerValue, engine, DatabaseServerSize);
    }
    registry::CloseKey(&key);
    return status;
}

Status ResetDatabaseRegistry() {
    Key key;
    Status result = registry::CreateKey(Hive::LocalMachine, DesignerKey, &key);
    if (result == Status::Ok) {
        result = SetEmpty(key, UserDsnValue);
        result = Worse(result, SetEmpty(key, DatabaseServerValue));
        registry::CloseKey(&key);
    }
    for (const char* name : {ReloadValue, AppKeywordValue, UsersValue}) {
        Key server;
        Status status = registry::CreateKey(Hive::LocalMachine, ServerKey, &server);
        if (status == Status::Ok) {
            status = SetEmpty(server, name);
            registry::CloseKey(&server);
        }
        result = Worse(result, status);
    }
    return result;
}

}  // namespace vpx::setup
