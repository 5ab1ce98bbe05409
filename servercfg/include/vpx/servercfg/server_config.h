// The readers and writers of the server's three configuration files, over the four pages that
// the program keeps for its whole run.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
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

    // Fills the four pages from the three files. A file larger than any configuration file is
    // refused: a message names it, its pages are read as for a file that cannot be opened, and
    // it is not written again.
    void LoadAllConfig();
    // Writes all three files from the pages; true when every one was written. A file that
    // cannot be written is reported and does not keep the next one from being written.
    bool SaveAllConfig();

    // A file that cannot be opened leaves its page as it is; only the push page then takes
    // its defaults.
    void LoadAppManConfig(AppManSettings& page);
    void LoadGsmConfig(GsmSettings& page);
    void LoadTraceConfig(TraceSettings& page);
    void LoadSmsPushConfig(SmsPushSettings& page);

    // Whether the file (kAppManFile, kGsmFile or kTraceFile) was refused when it was read.
    bool Refused(const std::string& file) const { return refused_.contains(file); }

    // Appman.cfg holds the application manager's lines, then the push page's.
    bool SaveAppManConfig(const AppManSettings& page) const;
    bool SaveGsmConfig(const GsmSettings& page) const;
    bool SaveTraceConfig(const TraceSettings& page) const;

  private:
    // Appends the push page's lines to the application manager's file text.
    void SaveSmsPushConfig(const SmsPushSettings& page, std::string& file) const;
    // The file's text up to its first zero byte; none when it cannot be opened or is refused.
    std::optional<std::string> ReadText(const char* file);

    std::filesystem::path folder_;
    ConfigPages pages_;
    std::set<std::string> refused_;
};

}  // namespace vpx::servercfg
