/*
 * Connects the pages with the files: loads read a file through ReadText and parse it into a page,
 * and saves format a page and write it through WriteAndReport. refused_ records the files that the
 * last LoadAllConfig found too large, and saves skip them. Appman.cfg carries two pages, so each
 * load reads it twice and each save writes it once with both pages' lines.
 */
#include "vpx/servercfg/server_config.h"

#include <string>
#include <utility>

#include "vpx/servercfg/config_file.h"
#include "vpx/servercfg/config_text.h"
#include "vpx/ui/message.h"

namespace vpx::servercfg {
namespace {

// The folder as the user would look for it: absolute, without "..".
std::string ShownFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    // If absolute fails, the folder is shown as given; "../working/cfg/" run from /srv/bin shows
    // as /srv/working/cfg/.
    return (ec ? folder : absolute).lexically_normal().string();
}

// Writes one file and reports a failure under the program's title. `shownName` is the name
// the messages give the file; the message then names the folder where it was looked for and
// what kept the file from being written.
bool WriteAndReport(const std::filesystem::path& folder, const char* file, const std::string& bytes,
                    const char* shownName) {
    const char* problem = nullptr;
    std::string reason;
    switch (WriteConfigFile(folder / file, bytes, &reason)) {
        case WriteOutcome::Written:
            return true;
        case WriteOutcome::OpenFailed:
            problem = " could not be opened. Please rectify the problem.";
            break;
        case WriteOutcome::WriteFailed:
            problem = " could not be written. Please rectify the problem.";
            break;
    }
    // The writer's message ends the text, after the folder.
    ui::ShowMessage(std::string("The File ") + shownName + problem +
                        "\n\nFolder: " + ShownFolder(folder) + "\n" + reason,
                    kProgramTitle);
    return false;
}

}  // namespace

ServerConfig::ServerConfig(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::string> ServerConfig::ReadText(const char* file) {
    const ConfigFileBytes read = ReadConfigFile(folder_ / file);
    // insert is true only on a file's first refusal in a load, so Appman.cfg, read twice, is
    // reported once.
    if (read.outcome == ReadOutcome::TooLarge && refused_.insert(file).second) {
        ui::ShowMessage(std::string("The File ") + file +
                            " is too large to be a configuration file (more than " +
                            std::to_string(kMaxConfigFileBytes / (1024 * 1024)) +
                            " MB). It is left as it is. Please rectify the problem.\n\nFolder: " +
                            ShownFolder(folder_),
                        kProgramTitle);
    }
    if (read.outcome != ReadOutcome::Read) {
        return std::nullopt;
    }
    return std::string(TextBeforeZero(read.bytes));
}

void ServerConfig::LoadAllConfig() {
    // Cleared first, so a file refused on an earlier load and now within the limit is written
    // again.
    refused_.clear();
    LoadAppManConfig(pages_.appMan);
    LoadGsmConfig(pages_.gsm);
    LoadTraceConfig(pages_.trace);
    LoadSmsPushConfig(pages_.smsPush);
}

bool ServerConfig::SaveAllConfig() {
    // A refused file was never read, so nothing the pages hold may replace it.
    const bool appMan = Refused(kAppManFile) || SaveAppManConfig(pages_.appMan);
    const bool gsm = Refused(kGsmFile) || SaveGsmConfig(pages_.gsm);
    const bool trace = Refused(kTraceFile) || SaveTraceConfig(pages_.trace);
    return appMan && gsm && trace;
}

void ServerConfig::LoadAppManConfig(AppManSettings& page) {
    if (const auto text = ReadText(kAppManFile)) {
        page = ParseAppManText(*text);
    }
}

void ServerConfig::LoadGsmConfig(GsmSettings& page) {
    if (const auto text = ReadText(kGsmFile)) {
        page = ParseGsmText(*text);
    }
}

void ServerConfig::LoadTraceConfig(TraceSettings& page) {
    if (const auto text = ReadText(kTraceFile)) {
        page = ParseTraceText(*text);
    }
}

void ServerConfig::LoadSmsPushConfig(SmsPushSettings& page) {
    // Appman.cfg is read again here, not shared with LoadAppManConfig.
    const auto text = ReadText(kAppManFile);
    page = text ? ParseSmsPushText(*text) : SmsPushSettings::Defaults();
}

bool ServerConfig::SaveAppManConfig(const AppManSettings& page) const {
    std::string file = FormatAppManLines(page);
    // The push lines come from pages_, not from a parameter, and follow the six positional lines,
    // so both readers find theirs.
    SaveSmsPushConfig(pages_.smsPush, file);
    return WriteAndReport(folder_, kAppManFile, file, "AppMan.cfg");
}

void ServerConfig::SaveSmsPushConfig(const SmsPushSettings& page, std::string& file) const {
    file += FormatSmsPushLines(page);
}

bool ServerConfig::SaveGsmConfig(const GsmSettings& page) const {
    return WriteAndReport(folder_, kGsmFile, FormatGsmLines(page), "GsmService.cfg");
}

bool ServerConfig::SaveTraceConfig(const TraceSettings& page) const {
    return WriteAndReport(folder_, kTraceFile, FormatTraceLines(page), "Trace.cfg");
}

}  // namespace vpx::servercfg
