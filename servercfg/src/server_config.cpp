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
    ui::ShowMessage(std::string("The File ") + shownName + problem +
                        "\n\nFolder: " + ShownFolder(folder) + "\n" + reason,
                    kProgramTitle);
    return false;
}

}  // namespace

ServerConfig::ServerConfig(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ServerConfig::ReadText(const char* file) const {
    const auto bytes = ReadConfigFile(folder_ / file);
    return bytes ? std::string(TextBeforeZero(*bytes)) : std::string();
}

void ServerConfig::LoadAllConfig() {
    LoadAppManConfig(pages_.appMan);
    LoadGsmConfig(pages_.gsm);
    LoadTraceConfig(pages_.trace);
    LoadSmsPushConfig(pages_.smsPush);
}

bool ServerConfig::SaveAllConfig() {
    const bool appMan = SaveAppManConfig(pages_.appMan);
    const bool gsm = SaveGsmConfig(pages_.gsm);
    const bool trace = SaveTraceConfig(pages_.trace);
    return appMan && gsm && trace;
}

void ServerConfig::LoadAppManConfig(AppManSettings& page) const {
    page = ParseAppManText(ReadText(kAppManFile));
}

void ServerConfig::LoadGsmConfig(GsmSettings& page) const {
    page = ParseGsmText(ReadText(kGsmFile));
}

void ServerConfig::LoadTraceConfig(TraceSettings& page) const {
    page = ParseTraceText(ReadText(kTraceFile));
}

void ServerConfig::LoadSmsPushConfig(SmsPushSettings& page) const {
    page = ParseSmsPushText(ReadText(kAppManFile));
}

bool ServerConfig::SaveAppManConfig(const AppManSettings& page) const {
    std::string file = FormatAppManLines(page);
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
