// A hive file spoiled the ways a store fails while programs use it, for tests of what a caller
// shows: a damaged file, a file another process keeps locked past the wait, a file that cannot
// be opened, and a file where the store's folder should be. Each is set up from outside the
// store, as it happens in use.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "vpx/registry.h"
#include "vpx/registry/testing/hive_file.h"

namespace vpx::registry::testing {

enum class HiveFault { Damaged, Busy, Unopenable, FolderIsAFile };

inline constexpr HiveFault kHiveFaults[] = {HiveFault::Damaged, HiveFault::Busy,
                                            HiveFault::Unopenable, HiveFault::FolderIsAFile};

inline const char* HiveFaultName(HiveFault fault) {
    switch (fault) {
        case HiveFault::Damaged:
            return "damaged";
        case HiveFault::Busy:
            return "locked by another process past the wait";
        case HiveFault::Unopenable:
            return "cannot be opened";
        case HiveFault::FolderIsAFile:
            return "a file in place of the registry folder";
    }
    return "?";
}

// Sets the store's wait for another process's lock (VPX_REGISTRY_BUSY_TIMEOUT_MS) while it
// lives. The store takes it when it opens a hive file, so make it before a test's first store
// call on its registry folder.
class ScopedBusyTimeout {
  public:
    explicit ScopedBusyTimeout(int milliseconds = 100) {
        if (const char* previous = ::getenv("VPX_REGISTRY_BUSY_TIMEOUT_MS")) {
            previous_ = previous;
        }
        ::setenv("VPX_REGISTRY_BUSY_TIMEOUT_MS", std::to_string(milliseconds).c_str(), 1);
    }
    ~ScopedBusyTimeout() {
        if (previous_) {
            ::setenv("VPX_REGISTRY_BUSY_TIMEOUT_MS", previous_->c_str(), 1);
        } else {
            ::unsetenv("VPX_REGISTRY_BUSY_TIMEOUT_MS");
        }
    }
    ScopedBusyTimeout(const ScopedBusyTimeout&) = delete;
    ScopedBusyTimeout& operator=(const ScopedBusyTimeout&) = delete;

  private:
    std::optional<std::string> previous_;
};

// A raw connection of its own that keeps a hive file locked (readers too) while it lives.
class HiveLock {
  public:
    explicit HiveLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~HiveLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

  private:
    sqlite3* db_ = nullptr;
};

// Makes the hive file refuse the inserts that `when` matches ("reg_keys WHEN NEW.folded LIKE
// ..." or "reg_values WHEN ..."), as a store that fails half way through a registration does.
// False when the file would not take the refusal.
inline bool RefuseInHive(const std::filesystem::path& file, const std::string& when) {
    sqlite3* db = nullptr;
    const std::string trigger = "CREATE TRIGGER refuse BEFORE INSERT ON " + when +
                                " BEGIN SELECT RAISE(ABORT, 'refused'); END";
    const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A write that a registration test makes the store refuse: `when` as RefuseInHive takes it, and
// what a registration made before is made to lack so that it is written again: `key`, or its
// value `value` when that is not null.
struct RefusedWrite {
    const char* label;
    const char* when;
    std::string key;
    const char* value;
};

// Makes the LocalMachine hive at `file` refuse the write; when a registration was made before,
// what the write would put back is taken away first. False when the store would not do it.
inline bool ArmRefusal(const std::filesystem::path& file, const RefusedWrite& refused,
                       bool registeredBefore) {
    const Key root{Hive::LocalMachine, "", true};
    Key key;
    if (registeredBefore) {
        if (OpenKey(root, refused.key, &key) != Status::Ok ||
            (refused.value != nullptr ? DeleteValue(key, refused.value)
                                      : DeleteTree(root, refused.key)) != Status::Ok) {
            return false;
        }
    } else if (CreateKey(Hive::LocalMachine, "Software", &key) != Status::Ok) {
        return false;  // the hive's tables are there for the refusal
    }
    return RefuseInHive(file, refused.when);
}

// Spoils the hive file while it lives: Damaged writes 8 KB that are no store over it, Busy
// locks it (release comes at the end), Unopenable puts a folder in its place, FolderIsAFile
// moves the registry folder aside and puts a file in its place (the folder comes back at the
// end).
class SpoiledHive {
  public:
    SpoiledHive(std::filesystem::path file, HiveFault fault)
        : file_(std::move(file)), fault_(fault) {
        const std::filesystem::path folder = file_.parent_path();
        switch (fault) {
            case HiveFault::Damaged:
                DamageHive(file_);
                break;
            case HiveFault::Busy:
                break;
            case HiveFault::Unopenable:
                std::filesystem::remove(file_);
                std::filesystem::create_directory(file_);
                break;
            case HiveFault::FolderIsAFile:
                aside_ = folder.string() + ".aside";
                std::filesystem::rename(folder, aside_);
                std::ofstream(folder, std::ios::binary) << "a file, not the registry folder\n";
                break;
        }
        bytes_ = std::filesystem::is_regular_file(watched()) ? FileBytes(watched()) : std::string();
        // Locked last: closing any descriptor of the file in this process (reading its bytes)
        // gives up the lock that other processes would wait for.
        if (fault == HiveFault::Busy) {
            lock_.emplace(file_);
        }
    }

    ~SpoiledHive() {
        if (fault_ == HiveFault::FolderIsAFile) {
            std::error_code ignored;
            std::filesystem::remove(watched(), ignored);
            std::filesystem::rename(aside_, watched(), ignored);
        }
    }
    SpoiledHive(const SpoiledHive&) = delete;
    SpoiledHive& operator=(const SpoiledHive&) = delete;

    // What every report of the fault says: the file, and whether it is damaged or cannot be
    // used (read or written); for FolderIsAFile, that the folder is not one (either hive's file
    // may be the one named: neither can be used).
    std::string Report() const {
        const std::string named = "The registry store file \"" + file_.string() + "\"";
        switch (fault_) {
            case HiveFault::Damaged:
                return named + " is damaged";
            case HiveFault::FolderIsAFile:
                return ".sqlite\" cannot be used: \"" + watched().string() + "\" is not a folder.";
            default:
                return named + " cannot be";
        }
    }
    // Whether the file (for FolderIsAFile, the file in the folder's place) holds what the fault
    // left in it: nothing wrote over it. Reading the file gives up a Busy lock towards other
    // processes: ask last.
    bool Untouched() const {
        return std::filesystem::is_regular_file(watched()) ? FileBytes(watched()) == bytes_
                                                           : fault_ == HiveFault::Unopenable;
    }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path watched() const {
        return fault_ == HiveFault::FolderIsAFile ? file_.parent_path() : file_;
    }

    std::filesystem::path file_;
    std::filesystem::path aside_;  // FolderIsAFile: where the folder is kept meanwhile
    HiveFault fault_;
    std::optional<HiveLock> lock_;
    std::string bytes_;
};

}  // namespace vpx::registry::testing
