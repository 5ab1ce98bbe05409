#include "Halvern.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "halvern_paths.h"
#include "halvern_results.h"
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

const char* orEmpty(const char* s) {
    return s != nullptr ? s : "";
}

// A store that cannot be used is reported, with its file, on standard output: the server's
// log then says why every value reads as its default. The words are those of the failed call
// itself: looking at the file again would wait out a busy store a second time.
void reportStore(Hive hive, Status status) {
    if (status != Status::Failed) {
        return;
    }
    const std::string problem = vpx::registry::LastProblem(hive);
    if (!problem.empty()) {
        std::printf("%s\n", problem.c_str());
        std::fflush(stdout);
    }
}

// Opens (creating when missing) the key of one operation.
bool openSection(const std::string& base, Hive hive, const char* section, Key* key, bool* created) {
    const std::optional<std::string> path = halvern::KeyPath(base, orEmpty(section));
    if (!path) {
        return false;
    }
    Disposition d{};
    const Status status = vpx::registry::CreateKey(hive, *path, key, &d);
    if (status != Status::Ok) {
        reportStore(hive, status);
        return false;
    }
    *created = d == Disposition::CreatedNewKey;
    return true;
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

std::uint32_t storedSize(const Key& key, const char* value) {
    std::uint32_t size = 0;
    if (vpx::registry::QueryValue(key, orEmpty(value), nullptr, nullptr, &size) != Status::Ok) {
        return 0;  // a missing value counts as empty
    }
    return size;
}

// The stored integer: REG_DWORD data of 4 bytes; any other type or length is not an integer,
// and the default stands.
int storedInt(const vpx::registry::Value& stored, int def) {
    int result = def;
    if (stored.type == vpx::registry::REG_DWORD && stored.data.size() == 4) {
        std::memcpy(&result, stored.data.data(), 4);
    }
    return result;
}

// The value as it is stored when it is there and not empty: the usual case, in one read.
// NotFound sends the caller down the way that writes the default.
Status readStored(Hive hive, const std::string& base, const char* section, const char* value,
                  vpx::registry::Value* stored) {
    const std::optional<std::string> path = halvern::KeyPath(base, orEmpty(section));
    if (!path) {
        return Status::InvalidArgument;
    }
    const Status status = vpx::registry::ReadValue(hive, *path, orEmpty(value), stored);
    if (status == Status::Ok && stored->data.empty()) {
        return Status::NotFound;
    }
    reportStore(hive, status);
    return status;
}

int readInt(const std::string& base, Hive hive, const char* section, const char* value, int def) {
    vpx::registry::Value stored;
    const Status fast = readStored(hive, base, section, value, &stored);
    if (fast == Status::Ok) {
        return storedInt(stored, def);
    }
    if (fast != Status::NotFound) {
        return 0;  // the key cannot be opened
    }
    vpx::registry::ReadBatch batch(hive);
    Key key;
    bool created = false;
    if (!openSection(base, hive, section, &key, &created)) {
        return 0;
    }
    if (created || storedSize(key, value) == 0) {
        writeDword(key, value, def);
        return def;
    }
    // Written by another process since the first look.
    return vpx::registry::ReadValue(hive, key.path, orEmpty(value), &stored) == Status::Ok
               ? storedInt(stored, def)
               : def;
}

char* readString(const std::string& base, Hive hive, const char* section, const char* value,
                 const char* def) {
    vpx::registry::Value stored;
    const Status fast = readStored(hive, base, section, value, &stored);
    if (fast == Status::Ok) {
        return halvern::ResultString(reinterpret_cast<const char*>(stored.data.data()),
                                     stored.data.size());
    }
    if (fast != Status::NotFound) {
        return halvern::LibraryEmptyString();  // the key cannot be opened
    }
    vpx::registry::ReadBatch batch(hive);
    Key key;
    bool created = false;
    if (!openSection(base, hive, section, &key, &created)) {
        return halvern::LibraryEmptyString();
    }
    const char* text = orEmpty(def);
    if (created) {
        writeSz(key, value, def);
        return halvern::ResultString(text, std::strlen(text));
    }
    std::uint32_t size = storedSize(key, value);
    if (size == 0) {
        writeSz(key, value, def);
        size = static_cast<std::uint32_t>(std::strlen(text));
    }
    std::string buffer(size, '\0');
    std::uint32_t n = size;
    if (vpx::registry::QueryValue(key, orEmpty(value), nullptr,
                                  reinterpret_cast<std::uint8_t*>(buffer.data()), &n) != Status::Ok) {
        n = 0;
    }
    return halvern::ResultString(buffer.data(), n);
}

bool writeInt(const std::string& base, Hive hive, const char* what, const char* section,
              const char* value, int data) {
    Key key;
    bool created = false;
    if (!openSection(base, hive, section, &key, &created)) {
        std::printf("%s failed for %s value %d  \n", what,
                    halvern::JoinKeyPath(base, orEmpty(section)).c_str(), data);
        std::fflush(stdout);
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
    return halvern::ResultString(kVersion, sizeof kVersion - 1);
}
