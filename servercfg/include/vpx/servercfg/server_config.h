// The readers and writers of the server's three configuration files, over the four pages that
// the program keeps for its whole run.
#pragma once

#include <filesystem>
#include <string>

#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

// The files' folder, relative to the program's current folder.
inline constexpr const char* kDefaultConfigFolder = "../working/cfg/";
inline constexpr const char* kAppManFile = "Appman.cfg";
inline constexpr const char* kGsmFile = "GsmService.cfg";
inline constexpr const char* kTraceFile = "Trace.cfg";
// Caption of the writers' messages: the program's title.
inline constexpr const char* kProgramTitle = "Tunewell";

class ServerConfig {
  public:
    explicit ServerConfig(std::filesystem::path folder = kDefaultConfigFolder);

    ConfigPages& pages() { return pages_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Fills the four pages from the three files.
    void LoadAllConfig();
    // Writes all three files from the pages; true when every one was written. A file that
    // cannot be written is reported and does not keep the next one from being written.
    bool SaveAllConfig();

    // A missing file gives the page the same defaults as a file too short to use.
    void LoadAppManConfig(AppManSettings& page) const;
    void LoadGsmConfig(GsmSettings& page) const;
    void LoadTraceConfig(TraceSettings& page) const;
    void LoadSmsPushConfig(SmsPushSettings& page) const;

    // Appman.cfg holds the application manager's lines, then the push page's.
    bool SaveAppManConfig(const AppManSettings& page) const;
    bool SaveGsmConfig(const GsmSettings& page) const;
    bool SaveTraceConfig(const TraceSettings& page) const;

  private:
    // Appends the push page's lines to the application manager's file text.
    void SaveSmsPushConfig(const SmsPushSettings& page, std::string& file) const;
    std::string ReadText(const char* file) const;

    std::filesystem::path folder_;
    ConfigPages pages_;
};

}  // namespace vpx::servercfg
