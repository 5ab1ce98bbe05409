#include "Halvern.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "halvern_paths.h"
#include "vpx/registry.h"

using vpx::registry::Disposition;
using vpx::registry::Hive;
using vpx::registry::Key;
using vpx::registry::Status;

int nHalvern = 0;

int fnHalvern() {
    return 42;
}

namespace {

constexpr char kVersion[] = "1.0.1";

// The one rule for the base keys: the server calls from many threads while SetRegistryKey may
// change a key, so every member copies its object's base key under this lock (shared) before it
// does anything else, and works on the copy; only SetRegistryKey, copying and assigning write a
// key (exclusive). Registry work runs outside the lock, so readers never wait for each other.
std::shared_mutex& keyLock() {
    static std::shared_mutex m;
    return m;
}

char* heapCopy(const char* s) {
    const std::size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(std::malloc(n));
    if (p != nullptr) {
        std::memcpy(p, s, n);
    }
    return p;
}

const char* orEmpty(const char* s) {
    return s != nullptr ? s : "";
}

// Opens (creating when missing) the key of one operation.
bool openSection(const std::string& base, Hive hive, const char* section, Key* key, bool* created) {
    const std::optional<std::string> path = halvern::KeyPath(base, orEmpty(section));
    Disposition d{};
    if (!path || vpx::registry::CreateKey(hive, *path, key, &d) != Status::Ok) {
        return false;
    }
    *created = d == Disposition::CreatedNewKey;
    return true;
}

std::string currentPath(const std::string& base, const char* section) {
    return halvern::KeyPath(base, orEmpty(section)).value_or(base);
}

void writeDword(const Key& key, const char* value, int data) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &data, 4);
    vpx::registry::SetValue(key, orEmpty(value), vpx::registry::REG_DWORD, bytes, 4);
}

void writeSz(const Key& key, const char* value, const char* data) {
    const char* text = orEmpty(data);
    vpx::registry::SetValue(key, orEmpty(value), vpx::registry::REG_SZ,
                            reinterpret_cast<const std::uint8_t*>(text),
                            static_cast<std::uint32_t>(std::strlen(text)));
}

std::uint32_t storedSize(const Key& key, const char* value, std::uint32_t* type) {
    std::uint32_t size = 0;
    if (vpx::registry::QueryValue(key, orEmpty(value), type, nullptr, &size) != Status::Ok) {
        return 0;  // a missing value counts as empty
    }
    return size;
}

int readInt(const std::string& base, Hive hive, const char* section, const char* value, int def) {
    vpx::registry::ReadBatch batch(hive);
    Key key;
    bool created = false;
    if (!openSection(base, hive, section, &key, &created)) {
        return 0;
    }
    int result = def;
    if (created) {
        writeDword(key, value, def);
        return result;
    }
    std::uint32_t type = vpx::registry::REG_NONE;
    const std::uint32_t size = storedSize(key, value, &type);
    if (size == 0) {
        writeDword(key, value, def);
    } else if (type == vpx::registry::REG_DWORD && size == 4) {
        std::uint8_t bytes[4];
        std::uint32_t n = 4;
        if (vpx::registry::QueryValue(key, orEmpty(value), nullptr, bytes, &n) == Status::Ok) {
            std::memcpy(&result, bytes, 4);
        }
    }
    // Any other stored type or length is not an integer: the default stands.
    return result;
}

char* readString(const std::string& base, Hive hive, const char* section, const char* value,
                 const char* def) {
    vpx::registry::ReadBatch batch(hive);
    Key key;
    bool created = false;
    if (!openSection(base, hive, section, &key, &created)) {
        return heapCopy("");
    }
    if (created) {
        writeSz(key, value, def);
        return heapCopy(orEmpty(def));
    }
    std::uint32_t size = storedSize(key, value, nullptr);
    if (size == 0) {
        writeSz(key, value, def);
        size = static_cast<std::uint32_t>(std::strlen(orEmpty(def)));
    }
    auto* buffer = static_cast<char*>(std::calloc(size + 1, 1));
    if (buffer == nullptr) {
        return nullptr;
    }
    std::uint32_t n = size;
    if (vpx::registry::QueryValue(key, orEmpty(value), nullptr,
                                  reinterpret_cast<std::uint8_t*>(buffer), &n) != Status::Ok) {
        n = 0;
    }
    buffer[n] = '\0';
    return buffer;
}

bool writeInt(const std::string& base, Hive hive, const char* what, const char* section,
              const char* value, int data) {
    Key key;
    bool created = false;
    if (!openSection(base, hive, section, &key, &created)) {
        std::printf("%s failed for %s value %d  \n", what, currentPath(base, section).c_str(),
                    data);
        return false;
    }
    writeDword(key, value, data);
    return true;
}

void writeString(const std::string& base, Hive hive, const char* section, const char* value,
                 const char* data) {
    Key key;
    bool created = false;
    if (openSection(base, hive, section, &key, &created)) {
        writeSz(key, value, data);
    }
}

// A copy of a base key, taken under the lock.
std::string baseKey(const char* key) {
    std::shared_lock lock(keyLock());
    return std::string(key);
}

}  // namespace

CHalvern::CHalvern() : m_reserved(0), m_key{} {
    std::strcpy(m_key, "Software\\");
}

CHalvern::CHalvern(const CHalvern& other) : m_reserved(other.m_reserved), m_key{} {
    std::unique_lock lock(keyLock());
    std::memcpy(m_key, other.m_key, kKeySize);
}

CHalvern& CHalvern::operator=(const CHalvern& other) {
    if (this != &other) {
        std::unique_lock lock(keyLock());
        m_reserved = other.m_reserved;
        std::memcpy(m_key, other.m_key, kKeySize);
    }
    return *this;
}

CHalvern::~CHalvern() = default;

void CHalvern::SetRegistryKey(char* name) {
    std::string key = std::string("Software\\") + orEmpty(name);
    if (key.size() >= kKeySize) {
        key.resize(kKeySize - 1);  // never past the key's own storage
    }
    std::unique_lock lock(keyLock());
    std::memcpy(m_key, key.c_str(), key.size() + 1);
}

bool CHalvern::WriteProfileInt(char* section, char* value, int data) {
    return writeInt(baseKey(m_key), Hive::CurrentUser, "WriteProfileInt", section, value, data);
}

bool CHalvern::WriteLocalMachineInt(char* section, char* value, int data) {
    return writeInt(baseKey(m_key), Hive::LocalMachine, "WriteLocalMachineInt", section, value,
                    data);
}

int CHalvern::GetProfileIntA(char* section, char* value, int defaultValue) {
    return readInt(baseKey(m_key), Hive::CurrentUser, section, value, defaultValue);
}

int CHalvern::GetLocalMachineInt(char* section, char* value, int defaultValue) {
    return readInt(baseKey(m_key), Hive::LocalMachine, section, value, defaultValue);
}

char* CHalvern::GetINIValue(char* section, char* value, char* defaultValue, unsigned long) {
    return readString(baseKey(m_key), Hive::CurrentUser, section, value, defaultValue);
}

char* CHalvern::GetLocalMachineStringValue(char* section, char* value, char* defaultValue,
                                           unsigned long) {
    return readString(baseKey(m_key), Hive::LocalMachine, section, value, defaultValue);
}

void CHalvern::WriteINIValue(char* section, char* value, char* data) {
    writeString(baseKey(m_key), Hive::CurrentUser, section, value, data);
}

void CHalvern::WriteLocalMachineStringValue(char* section, char* value, char* data) {
    writeString(baseKey(m_key), Hive::LocalMachine, section, value, data);
}

char* CHalvern::getVersion() {
    return heapCopy(kVersion);
}
