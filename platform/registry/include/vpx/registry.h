// The system's registry: two hives of keys with '\'-separated paths (case-insensitive,
// case-preserving) holding typed values. Each hive is one SQLite file in registryFolder(),
// which each thread keeps open between calls; every call sees what other processes committed,
// so separate processes share it safely.
//
// The calls have the shape of the classic registry API: open or create a key, query or set a
// value, close the key. Every call returns a Status (the whole-value reads a ReadResult, which
// carries one); nothing throws. StoreError is for callers that carry a failure up as an
// exception.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vpx::registry {

enum class Hive { LocalMachine, CurrentUser };

enum ValueType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

enum class Status {
    Ok,
    NotFound,      // no such key or value
    MoreData,      // the caller's buffer is too small; the size has been reported
    AccessDenied,  // the store cannot be written (read-only file or folder)
    InvalidArgument,
    KeyDeleted,  // the handle's key was deleted after it was opened
    Failed,      // any other store failure
};

enum class Disposition { CreatedNewKey, OpenedExistingKey };

// An open key. Cheap to copy; it names the key, it holds no file open.
struct Key {
    Hive hive = Hive::LocalMachine;
    std::string path;  // as stored (case preserved), no leading or trailing '\'
    bool open = false;
};

// The folder that holds the hive files: $VPX_REGISTRY_DIR, else $XDG_DATA_HOME/vpx/registry,
// else ~/.local/share/vpx/registry. A call waits for another process's write at most
// $VPX_REGISTRY_BUSY_TIMEOUT_MS milliseconds (30000 when unset), then fails.
std::string registryFolder();

// Whether a hive can be used, for a program to tell its user at start: Ok when its file reads
// as a store (every page checked) or does not exist yet (nor, perhaps, its folder). Otherwise
// Failed, and *problem says what is wrong with which file: a file that is not (or no longer) a
// store is "damaged", and no call of the store writes to it; a file where its folder should be
// (or a folder where the file should be) means it "cannot be used", and every call fails.
Status CheckHive(Hive hive, std::string* problem);

// What went wrong with the calling thread's last failed call on the hive, in the words of
// CheckHive ("The registry store file "..." cannot be read (database is locked)."), without
// looking at the file again (a store busy past the wait is not waited for a second time). Empty
// when no call of this thread has failed on the hive. Each thread has its own, as errno.
std::string LastProblem(Hive hive);

// Opens or creates hive\subKey and every missing parent. `disposition` tells which.
Status CreateKey(Hive hive, std::string_view subKey, Key* out, Disposition* disposition = nullptr);
// Opens hive\subKey when it exists.
Status OpenKey(Hive hive, std::string_view subKey, Key* out);
// Opens parent\subKey (an empty subKey opens parent itself).
Status OpenKey(const Key& parent, std::string_view subKey, Key* out);
Status CreateKey(const Key& parent, std::string_view subKey, Key* out,
                 Disposition* disposition = nullptr);
Status CloseKey(Key* key);

// Reads a value. `type` may be null. With data == nullptr only the size is reported.
// When *size is smaller than the value, *size is set to the value's size and MoreData returned.
// A value of zero bytes is found, with *size == 0.
Status QueryValue(const Key& key, std::string_view name, std::uint32_t* type, std::uint8_t* data,
                  std::uint32_t* size);
// Writes a value with exactly `size` bytes of `data` (size 0 stores an empty, present value).
// A value that already holds this name, type and bytes is left alone: nothing is written.
Status SetValue(const Key& key, std::string_view name, std::uint32_t type, const std::uint8_t* data,
                std::uint32_t size);
Status DeleteValue(const Key& key, std::string_view name);
// Deletes parent\subKey; refused with AccessDenied while it has subkeys (as the classic call is).
Status DeleteKey(const Key& parent, std::string_view subKey);
// Deletes parent\subKey with everything below it.
Status DeleteTree(const Key& parent, std::string_view subKey);

// Names of the direct subkeys and of the values of a key, in the case they were created with.
Status EnumSubKeys(const Key& key, std::vector<std::string>* names);
Status EnumValues(const Key& key, std::vector<std::string>* names);

// Keeps the calling thread's reads of one hive in one read transaction while it lives, so that a
// caller making several calls for one answer takes the hive's lock once and sees one state of
// the store. A write call of the thread ends the batch first. Keep it short: another process's
// write waits for it.
class ReadBatch {
  public:
    explicit ReadBatch(Hive hive);
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

  private:
    void* connection_ = nullptr;  // the store's connection while this batch holds it
};

// Conveniences over QueryValue/SetValue.
struct Value {
    std::uint32_t type = REG_NONE;
    std::vector<std::uint8_t> data;
};

// A store failure carried as an exception (by a caller with no status to return): what() names
// the file and says what is wrong.
class StoreError : public std::runtime_error {
  public:
    StoreError(Status status, const std::string& problem)
        : std::runtime_error(problem), status_(status) {}
    Status status() const { return status_; }

  private:
    Status status_;
};

// What a whole-value read found: the value (Ok), nothing (NotFound: no such key or value), or a
// failure of the store with its words for the user. A failure is never a missing value: a
// caller that has a default for a missing value still has to say what a failure does.
template <typename T>
class ReadResult {
  public:
    ReadResult(T value) : status_(Status::Ok), value_(std::move(value)) {}
    static ReadResult Missing() { return ReadResult(Status::NotFound, {}); }
    static ReadResult Failure(Status status, std::string problem) {
        return ReadResult(status, std::move(problem));
    }

    Status status() const { return status_; }
    bool found() const { return status_ == Status::Ok; }
    bool missing() const { return status_ == Status::NotFound; }
    bool failed() const { return !found() && !missing(); }
    // The value when found; an empty T otherwise.
    const T& value() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }
    // The failure in words that name the store's file; empty unless failed().
    const std::string& problem() const { return problem_; }
    // This absence or failure as a result of another type (for a read that found nothing).
    template <typename U>
    ReadResult<U> As() const {
        return missing() ? ReadResult<U>::Missing() : ReadResult<U>::Failure(status_, problem_);
    }

  private:
    ReadResult(Status status, std::string problem)
        : status_(status), value_{}, problem_(std::move(problem)) {}

    Status status_;
    T value_;
    std::string problem_;
};

// Whether the read found exactly `other`.
template <typename T, typename U>
bool operator==(const ReadResult<T>& read, const U& other) {
    return read.found() && read.value() == other;
}

// The value in one read: Ok, NotFound (no such key or value), or the store's failure.
Status ReadValue(Hive hive, std::string_view subKey, std::string_view name, Value* out);
// As above, with the failure's words.
ReadResult<Value> ReadValue(Hive hive, std::string_view subKey, std::string_view name);
// The value as text: REG_SZ/REG_EXPAND_SZ data up to its first NUL.
ReadResult<std::string> ReadString(Hive hive, std::string_view subKey, std::string_view name);
// Creates the key when missing and writes a REG_SZ with the string's bytes and a terminating NUL.
Status WriteString(Hive hive, std::string_view subKey, std::string_view name,
                   std::string_view text);
Status WriteDword(Hive hive, std::string_view subKey, std::string_view name, std::uint32_t value);
// Deletes hive\parent\subKey with everything below it: Ok when it is gone afterwards or was
// never there (parent included), the store's status when it cannot be read or written.
Status RemoveTree(Hive hive, std::string_view parent, std::string_view subKey);

const char* StatusText(Status status);

}  // namespace vpx::registry
