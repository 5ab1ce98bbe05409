// Trace.cfg: the tracing switch read from any text is written and read back unchanged.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "vpx/servercfg/config_text.h"

using namespace vpx::servercfg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TraceSettings first = ParseTraceText(TextBeforeZero(vpx::fuzz::AsText(data, size)));
    const std::string written = FormatTraceLines(first);
    vpx::fuzz::Check(ParseTraceText(written) == first,
                     "the tracing page reads back differently:\n" + written);
    return 0;
}
