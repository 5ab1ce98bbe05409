/*
 * Keeps the most-recently-used file list and mirrors it in the current user's registry as values
 * File1 to FileN under the profile key. Load replaces the list from the registry, Add and Remove
 * edit it in memory, and Save writes it back. A failed Load marks the list unread, so Save cannot
 * overwrite entries it never saw.
 */
#include "vpx/app/recent_files.h"

#include <algorithm>

#include "vpx/registry.h"

namespace vpx::app {
namespace {

std::string EntryName(int n) {
    return "File" + std::to_string(n);
}

}  // namespace

std::string RecentFileListKey() {
    return "Software\\" + std::string(ProfileKey) + "\\statewright\\Recent File List";
}

registry::Status RecentFileList::Load(std::string* problem) {
    files_.clear();
    unread_ = false;
    for (int n = 1; n <= RecentFileCount; ++n) {
        auto value =
            registry::ReadString(registry::Hive::CurrentUser, RecentFileListKey(), EntryName(n));
        if (value.failed()) {
            files_.clear();
            unread_ = true;
            if (problem != nullptr) {
                *problem = value.problem();
            }
            return value.status();
        }
        // Missing or empty values are skipped, so gaps close up: with only File1 and File3 set,
        // two entries load.
        if (value.found() && !value->empty()) {
            files_.push_back(*value);
        }
    }
    return registry::Status::Ok;
}

bool RecentFileList::Save() const {
    if (unread_) {
        return false;  // what it holds was never read: writing would lose it
    }
    registry::Key key;
    if (registry::CreateKey(registry::Hive::CurrentUser, RecentFileListKey(), &key) !=
        registry::Status::Ok) {
        return false;
    }
    bool ok = true;
    for (int n = 1; n <= RecentFileCount; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        if (i < files_.size()) {
            const std::string& f = files_[i];
            // The size counts the terminating NUL; a failed write makes the result false, but
            // later entries are still written.
            ok = registry::SetValue(key, EntryName(n), registry::REG_SZ,
                                    reinterpret_cast<const std::uint8_t*>(f.c_str()),
                                    static_cast<std::uint32_t>(f.size() + 1)) ==
                     registry::Status::Ok &&
                 ok;
        } else {
            // Slots past the list's end are deleted, so names from an earlier, longer list do not
            // come back.
            registry::DeleteValue(key, EntryName(n));
        }
    }
    registry::CloseKey(&key);
    return ok;
}

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // A repeated path moves to the front: [a, b, c] with Add(b) becomes [b, a, c], and anything
    // past RecentFileCount is then dropped.
    std::erase(files_, path);
    files_.insert(files_.begin(), path);
    if (files_.size() > static_cast<std::size_t>(RecentFileCount)) {
        files_.resize(RecentFileCount);
    }
}

void RecentFileList::Remove(std::size_t index) {
    if (index < files_.size()) {
        files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace vpx::app
