// GsmService.cfg: the GSM modem page read from any text keeps its rules (a known baud rate, an
// SMS centre number or nothing), and what the writer makes of it reads back the same.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "vpx/servercfg/config_text.h"

using namespace vpx::servercfg;

namespace {

GsmSettings Read(std::string_view bytes) {
    return ParseGsmText(TextBeforeZero(bytes));
}

bool KnownBaudRate(const std::string& rate) {
    static constexpr std::array<std::string_view, 5> kRates = {"2400", "4800", "9600", "19200",
                                                               "38400"};
    return std::ranges::find(kRates, rate) != kRates.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GsmSettings first = Read(vpx::fuzz::AsText(data, size));
    vpx::fuzz::Check(KnownBaudRate(first.baudRate), "baud rate read as \"" + first.baudRate + "\"");
    vpx::fuzz::Check(first.smscAddress != "+" && IsSmscAddressText(first.smscAddress),
                     "SMS centre number read as \"" + first.smscAddress + "\"");

    const std::string written = FormatGsmLines(first);
    // The writer puts the default port in place of an empty one.
    GsmSettings expected = first;
    if (expected.serialPort.empty()) {
        expected.serialPort = GsmSettings::Defaults().serialPort;
    }
    vpx::fuzz::Check(Read(written) == expected,
                     "the GSM modem page reads back differently:\n" + written);
    return 0;
}
