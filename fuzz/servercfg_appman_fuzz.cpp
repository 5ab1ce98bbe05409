// Appman.cfg: the application manager's lines and the push settings are read from the same
// file. Whatever the file holds, writing the pages back and reading that gives the same pages.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "vpx/servercfg/config_text.h"

using namespace vpx::servercfg;

namespace {

struct AppManFile {
    AppManSettings appMan;
    SmsPushSettings push;
};

// As the program loads the file: its text up to the first zero byte.
AppManFile Read(std::string_view bytes) {
    const std::string_view text = TextBeforeZero(bytes);
    return {ParseAppManText(text), ParseSmsPushText(text)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AppManFile first = Read(vpx::fuzz::AsText(data, size));
    vpx::fuzz::Check(IsNumericText(first.appMan.sessionTimeout) &&
                         IsNumericText(first.appMan.maxSessions) &&
                         IsNumericText(first.appMan.reloadPeriod),
                     "an application manager number holds more than digits");

    const std::string written = FormatAppManLines(first.appMan) + FormatSmsPushLines(first.push);
    const AppManFile again = Read(written);
    vpx::fuzz::Check(again.appMan == first.appMan,
                     "the application manager page reads back differently:\n" + written);
    vpx::fuzz::Check(again.push == first.push,
                     "the push settings read back differently:\n" + written);
    return 0;
}
