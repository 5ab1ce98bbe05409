/*
 * Keeps the registry record of the data source and engine in use. That record is two string values
 * under the designer key in the local machine hive, written at fixed padded sizes and read back up
 * to their first NUL. Resetting creates the keys and empties those values plus three under the
 * server key. Writing needs the designer key to exist already.
 */
#include "vpx/setup/db_registry.h"

#include "vpx/setup/texts.h"
#include "vpx/ui/message.h"

namespace vpx::setup {
namespace {

using registry::Hive;
using registry::Key;
using registry::Status;

// These are the byte sizes the two values are written at, terminator included. A data source name
// keeps at most 99 characters and an engine name at most 19.
constexpr std::uint32_t UserDsnSize = 100;
constexpr std::uint32_t DatabaseServerSize = 20;
constexpr std::size_t ReadBufferSize = 2048;

// A string value of the designer's key as a 2048-byte buffer takes it: up to its first NUL, and
// empty when the value is longer than the buffer holds with a terminator.
registry::ReadResult<std::string> ReadDesignerValue(const char* name) {
    const registry::ReadResult<registry::Value> value =
        registry::ReadValue(Hive::LocalMachine, DesignerKey, name);
    if (!value.found()) {
        return value.As<std::string>();
    }
    // A value of 2048 bytes or more reads as an empty string, not as a truncated one.
    if (value->data.size() > ReadBufferSize - 1) {
        return std::string();
    }
    std::string text(value->data.begin(), value->data.end());
    return text.substr(0, text.find('\0'));
}

Status SetPadded(const Key& key, const char* name, std::string_view text, std::uint32_t size) {
    // SetValue receives exactly size bytes, so the stored value ends in at least one NUL.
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
    // Example: "abc" with size 5 gives a, b, c and two NULs. Text of 5 or more characters keeps
    // only its first 4.
    std::string bytes(text.substr(0, size - 1));
    bytes.resize(size, '\0');
    return bytes;
}

registry::ReadResult<std::string> ReadDatabaseServer() {
    return ReadDesignerValue(DatabaseServerValue);
}

registry::ReadResult<std::string> ReadUserDsn() {
    return ReadDesignerValue(UserDsnValue);
}

std::optional<std::string> ReadRecordedEngine() {
    const registry::ReadResult<std::string> recorded = ReadDatabaseServer();
    if (recorded.failed()) {
        ui::ShowMessage(recorded.problem(), Caption, ui::Icon::Error);
        return std::nullopt;
    }
    return recorded.value();
}

Status WriteDatabaseRegistry(std::string_view dsn, std::string_view engine) {
    Key key;
    Status status = registry::OpenKey(Hive::LocalMachine, DesignerKey, &key);
    if (status != Status::Ok) {
        // A missing key with nothing to write counts as success. If the first value fails, the
        // second is left unwritten.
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
    // Each server value gets its own open of the server key, and a failure on one does not stop
    // the rest. The result is the first failure met.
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
