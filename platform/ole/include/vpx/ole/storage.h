// Compound documents: a storage holds named streams and named sub-storages, and carries a class
// id. `MemoryStorage` keeps a whole tree in memory (clipboard objects, documents being built);
// ReadCompoundFile and WriteCompoundFile move such a tree from and to an OLE2 compound file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vpx/files/file_replacement.h"
#include "vpx/ole/guid.h"

namespace vpx::ole {

class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

// Element names (UTF-8) are compared exactly; a compound file allows at most 31 characters.
inline constexpr std::size_t MaxElementName = 31;

class Storage {
  public:
    virtual ~Storage() = default;

    virtual Guid ClassId() const = 0;
    virtual void SetClassId(const Guid& clsid) = 0;

    // Names in ascending order.
    virtual std::vector<std::string> StreamNames() const = 0;
    virtual std::vector<std::string> StorageNames() const = 0;

    // nullopt when there is no stream of that name.
    virtual std::optional<Bytes> ReadStream(std::string_view name) const = 0;
    // The stream's size without reading it (nullopt when there is none), so that a reader can
    // refuse a stream larger than it can hold before it holds a copy.
    virtual std::optional<std::size_t> StreamSize(std::string_view name) const {
        const std::optional<Bytes> bytes = ReadStream(name);
        return bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt;
    }
    // Creates or replaces the stream. Throws StorageError for an invalid name or a name that a
    // sub-storage holds.
    virtual void WriteStream(std::string_view name, Bytes data) = 0;

    // null when there is no sub-storage of that name.
    virtual Storage* OpenStorage(std::string_view name) = 0;
    virtual const Storage* OpenStorage(std::string_view name) const = 0;
    // Creates an empty sub-storage, replacing one of that name. Throws StorageError for an
    // invalid name or a name that a stream holds.
    virtual Storage& CreateStorage(std::string_view name) = 0;

    // Removes the stream or sub-storage of that name; false when there was none.
    virtual bool Remove(std::string_view name) = 0;
};

class MemoryStorage : public Storage {
  public:
    MemoryStorage() = default;
    // A deep copy of any storage.
    static std::unique_ptr<MemoryStorage> CopyOf(const Storage& source);

    Guid ClassId() const override { return clsid_; }
    void SetClassId(const Guid& clsid) override { clsid_ = clsid; }
    std::vector<std::string> StreamNames() const override;
    std::vector<std::string> StorageNames() const override;
    std::optional<Bytes> ReadStream(std::string_view name) const override;
    std::optional<std::size_t> StreamSize(std::string_view name) const override;
    void WriteStream(std::string_view name, Bytes data) override;
    Storage* OpenStorage(std::string_view name) override;
    const Storage* OpenStorage(std::string_view name) const override;
    Storage& CreateStorage(std::string_view name) override;
    bool Remove(std::string_view name) override;

  private:
    Guid clsid_;
    std::map<std::string, Bytes, std::less<>> streams_;
    std::map<std::string, std::unique_ptr<MemoryStorage>, std::less<>> storages_;
};

// Copies every stream, sub-storage and class id of source into target (names in target that
// source also has are replaced).
void CopyStorage(const Storage& source, Storage& target);

// Reads a whole compound file. Throws StorageError (with the path and the reason) for a missing,
// truncated or corrupt file; nothing is allocated beyond the file's size.
std::unique_ptr<MemoryStorage> ReadCompoundFile(const std::string& path);

// Writes root as a compound file through the file writer (vpx/files): into a temporary file
// beside path, put in place of path only when complete, so that a failed save leaves the old
// file whole. Throws StorageError (also for a path the writer refuses).
void WriteCompoundFile(const std::string& path, const Storage& root);
// Writes root as a compound file into the replacement's stream; the caller prepares and installs
// it. Throws StorageError or files::FileError.
void WriteCompoundFile(files::FileReplacement& out, const Storage& root);

}  // namespace vpx::ole
