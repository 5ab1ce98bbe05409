// Whole-value reads and writes over the key and value calls.
#include <cstring>

#include "vpx/registry.h"

namespace vpx::registry {

std::optional<Value> ReadValue(Hive hive, std::string_view subKey, std::string_view name) {
    ReadBatch batch(hive);
    Key key;
    if (OpenKey(hive, subKey, &key) != Status::Ok) {
        return std::nullopt;
    }
    Value v;
    std::uint32_t size = 0;
    // The value may grow between the size query and the read; ask again until it fits.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (QueryValue(key, name, &v.type, nullptr, &size) != Status::Ok) {
            return std::nullopt;
        }
        v.data.resize(size);
        Status s = QueryValue(key, name, &v.type, v.data.data(), &size);
        if (s == Status::Ok) {
            v.data.resize(size);
            return v;
        }
        if (s != Status::MoreData) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadString(Hive hive, std::string_view subKey, std::string_view name) {
    auto v = ReadValue(hive, subKey, name);
    if (!v) {
        return std::nullopt;
    }
    std::string text(v->data.begin(), v->data.end());
    if (auto nul = text.find('\0'); nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

Status WriteString(Hive hive, std::string_view subKey, std::string_view name,
                   std::string_view text) {
    Key key;
    if (Status s = CreateKey(hive, subKey, &key); s != Status::Ok) {
        return s;
    }
    std::string bytes(text);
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
    std::memcpy(bytes, &value, 4);
    return SetValue(key, name, REG_DWORD, bytes, 4);
}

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
