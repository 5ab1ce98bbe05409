// The recent-file list of the designer's File menu: four entries, newest first, kept in the
// per-user profile of the registry store (key RecentFileListKey(), values "File1" to "File4").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vpx/registry.h"

namespace vpx::app {

inline constexpr std::string_view ProfileKey = "Local AppWizard-Generated Applications";
inline constexpr int RecentFileCount = 4;

std::string RecentFileListKey();

class RecentFileList {
  public:
    // Reads the list from the profile; missing or empty entries are skipped. When the store
    // cannot be read the list is left empty, *problem says why (naming the file), and Save
    // writes nothing over the list the store holds.
    registry::Status Load(std::string* problem = nullptr);
    // Writes the list to the profile ("File1".. in order; the rest deleted).
    bool Save() const;

    // Puts path first; an entry already there moves up; the oldest beyond four drops out.
    void Add(const std::string& path);
    void Remove(std::size_t index);

    const std::vector<std::string>& files() const { return files_; }

  private:
    std::vector<std::string> files_;
    bool unread_ = false;  // the last Load could not read the store
};

}  // namespace vpx::app
