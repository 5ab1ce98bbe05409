// Whole-value reads and writes over the key and value calls.
#include <cstring>

#include "hive_db.h"
#include "vpx/registry.h"

namespace vpx::registry {

using detail::Fold;
using detail::HiveDb;
using detail::Stmt;

// Reads a value's type and bytes by path in one query, without opening a Key. So a missing key and
// a missing value both give NotFound, where QueryValue tells a deleted key apart.
Status ReadValue(Hive hive, std::string_view subKey, std::string_view name, Value* out) {
    std::vector<std::string> parts;
    if (out == nullptr || !detail::SplitPath(subKey, &parts)) {
        return Status::InvalidArgument;
    }
    HiveDb db(hive, false);
    if (db.status() != Status::Ok) {
        return db.status();
    }
    // A hive with no store yet holds no values, so the answer is NotFound without a query.
    if (db.empty()) {
        return Status::NotFound;
    }
    // One statement: one state of the store, whatever other processes write meanwhile.
    Stmt q(db, "SELECT type, data FROM reg_values WHERE key = ? AND folded = ?");
    // The key path and the name are folded the same way SetValue folds them when it stores them.
    const int rc = q.Bind(1, Fold(detail::JoinPath(parts))).Bind(2, Fold(name)).Step();
    if (rc == SQLITE_DONE) {
        return Status::NotFound;
    }
    if (rc != SQLITE_ROW) {
        return db.Fail(rc);
    }
    out->type = static_cast<std::uint32_t>(q.Int(0));
    out->data = q.Blob(1);
    return Status::Ok;
}

// Ok gives the value, NotFound gives Missing, and InvalidArgument gives a message naming the path.
// Any other status takes the hive's last recorded problem, or else a generic message such as "The
// registry store cannot be read (access denied)."
ReadResult<Value> ReadValue(Hive hive, std::string_view subKey, std::string_view name) {
    Value v;
    const Status status = ReadValue(hive, subKey, name, &v);
    switch (status) {
        case Status::Ok:
            return v;
        case Status::NotFound:
            return ReadResult<Value>::Missing();
        case Status::InvalidArgument:
            return ReadResult<Value>::Failure(status, "The registry key \"" + std::string(subKey) +
                                                          "\" is not a valid key path.");
        default:
            break;
    }
    std::string problem = LastProblem(hive);
    if (problem.empty()) {
        problem = std::string("The registry store cannot be read (") + StatusText(status) + ").";
    }
    return ReadResult<Value>::Failure(status, problem);
}

// Missing results and failures pass through As unchanged. The bytes are cut at the first NUL, so
// the 4 bytes "abc\0" read back as "abc", and bytes with no NUL are kept whole.
ReadResult<std::string> ReadString(Hive hive, std::string_view subKey, std::string_view name) {
    ReadResult<Value> v = ReadValue(hive, subKey, name);
    if (!v.found()) {
        return v.As<std::string>();
    }
    std::string text(v->data.begin(), v->data.end());
    if (auto nul = text.find('\0'); nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

// CreateKey makes any missing keys along the path. SetValue writes nothing when the value already
// holds the same name, type and bytes.
Status WriteString(Hive hive, std::string_view subKey, std::string_view name,
                   std::string_view text) {
    Key key;
    if (Status s = CreateKey(hive, subKey, &key); s != Status::Ok) {
        return s;
    }
    std::string bytes(text);
    // The stored size counts the terminator: "abc" is stored as 4 bytes.
    bytes.push_back('\0');
    return SetValue(key, name, REG_SZ, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                    static_cast<std::uint32_t>(bytes.size()));
}

Status WriteDword(Hive hive, std::string_view subKey, std::string_view name, std::uint32_t value) {
    Key key;
    if (Status s = CreateKey(hive, subKey, &key); s != Status::Ok) {
        return s;
    }
    std::uint8_t bytes[4];
    // The bytes are copied in host byte order, so on a little-endian machine 1 is stored as 01 00
    // 00 00.
    std::memcpy(bytes, &value, 4);
    return SetValue(key, name, REG_DWORD, bytes, 4);
}

// Removing what is already gone counts as success: a missing parent or a missing subkey both
// return Ok.
Status RemoveTree(Hive hive, std::string_view parent, std::string_view subKey) {
    Key key;
    const Status opened = OpenKey(hive, parent, &key);
    if (opened != Status::Ok) {
        return opened == Status::NotFound ? Status::Ok : opened;
    }
    const Status status = DeleteTree(key, subKey);
    CloseKey(&key);
    return status == Status::NotFound ? Status::Ok : status;
}

// Short lower-case text for each status, used in messages. A value outside the enum also gives
// "failed".
const char* StatusText(Status status) {
    switch (status) {
        case Status::Ok:
            return "ok";
        case Status::NotFound:
            return "not found";
        case Status::MoreData:
            return "more data";
        case Status::AccessDenied:
            return "access denied";
        case Status::InvalidArgument:
            return "invalid argument";
        case Status::KeyDeleted:
            return "key deleted";
        case Status::Failed:
            return "failed";
    }
    return "failed";
}

}  // namespace vpx::registry
