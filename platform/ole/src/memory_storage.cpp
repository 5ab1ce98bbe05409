/*
 * Keeps a tree of named streams and sub-storages in memory. Each storage holds two maps, byte
 * streams and owned child storages, and a name may be used in only one of them; names are checked
 * before anything is written or created. CopyStorage walks any Storage recursively into another,
 * and CopyOf uses it to snapshot a storage into a new MemoryStorage.
 */
#include <algorithm>
#include <utility>

#include "vpx/ole/storage.h"

namespace vpx::ole {

namespace {

// Characters of a UTF-8 name (bytes that do not continue a character).
std::size_t CharacterCount(std::string_view name) {
    // Counts lead bytes only, so a two-byte character counts once and the limit below is in
    // characters, not bytes.
    return static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void CheckName(std::string_view name) {
    if (name.empty() || CharacterCount(name) > MaxElementName) {
        throw StorageError("invalid storage element name \"" + std::string(name) +
                           "\": it must have 1 to 31 characters");
    }
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '!') {
            throw StorageError("invalid storage element name \"" + std::string(name) +
                               "\": it must not contain / \\ : or !");
        }
    }
}

// Names come back in the map's own iteration order.
template <typename Map>
std::vector<std::string> KeysOf(const Map& map) {
    std::vector<std::string> names;
    names.reserve(map.size());
    for (const auto& entry : map) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace

std::unique_ptr<MemoryStorage> MemoryStorage::CopyOf(const Storage& source) {
    auto copy = std::make_unique<MemoryStorage>();
    CopyStorage(source, *copy);
    return copy;
}

std::vector<std::string> MemoryStorage::StreamNames() const {
    return KeysOf(streams_);
}

std::vector<std::string> MemoryStorage::StorageNames() const {
    return KeysOf(storages_);
}

std::optional<Bytes> MemoryStorage::ReadStream(std::string_view name) const {
    auto it = streams_.find(name);
    if (it == streams_.end()) {
        return std::nullopt;
    }
    // The caller gets its own copy of the bytes.
    return it->second;
}

std::optional<std::size_t> MemoryStorage::StreamSize(std::string_view name) const {
    auto it = streams_.find(name);
    if (it == streams_.end()) {
        return std::nullopt;
    }
    return it->second.size();
}

void MemoryStorage::WriteStream(std::string_view name, Bytes data) {
    CheckName(name);
    if (storages_.find(name) != storages_.end()) {
        throw StorageError("cannot write stream \"" + std::string(name) +
                           "\": a storage has that name");
    }
    // An existing stream of the same name is replaced.
    streams_.insert_or_assign(std::string(name), std::move(data));
}

Storage* MemoryStorage::OpenStorage(std::string_view name) {
    auto it = storages_.find(name);
    return it == storages_.end() ? nullptr : it->second.get();
}

const Storage* MemoryStorage::OpenStorage(std::string_view name) const {
    auto it = storages_.find(name);
    return it == storages_.end() ? nullptr : it->second.get();
}

Storage& MemoryStorage::CreateStorage(std::string_view name) {
    CheckName(name);
    if (streams_.find(name) != streams_.end()) {
        throw StorageError("cannot create storage \"" + std::string(name) +
                           "\": a stream has that name");
    }
    auto made = std::make_unique<MemoryStorage>();
    Storage& ref = *made;
    // An existing storage of that name is replaced by the new empty one, dropping its contents.
    // The reference points at the heap object the map owns, so it stays valid until that entry is
    // removed or replaced.
    storages_.insert_or_assign(std::string(name), std::move(made));
    return ref;
}

bool MemoryStorage::Remove(std::string_view name) {
    // Streams are checked first; the name checks on writing keep one name from being both.
    if (auto it = streams_.find(name); it != streams_.end()) {
        streams_.erase(it);
        return true;
    }
    if (auto it = storages_.find(name); it != storages_.end()) {
        storages_.erase(it);
        return true;
    }
    return false;
}

void CopyStorage(const Storage& source, Storage& target) {
    // Copies the class id, then every stream, then each sub-storage depth first; the target's own
    // name checks apply, so the copy may throw part-way.
    target.SetClassId(source.ClassId());
    for (const std::string& name : source.StreamNames()) {
        target.WriteStream(name, *source.ReadStream(name));
    }
    for (const std::string& name : source.StorageNames()) {
        CopyStorage(*source.OpenStorage(name), target.CreateStorage(name));
    }
}

}  // namespace vpx::ole
