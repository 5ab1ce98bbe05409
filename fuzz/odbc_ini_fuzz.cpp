// The ODBC folder's ini files read directly, from any bytes. The input's first line names a
// section, its second a key; the rest is the file. A value is found only in a section the file
// has, and a value read has no blanks around it.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "ini_files.h"

using vpx::fuzz::Check;
using namespace vpx::odbc::detail;

namespace {

const vpx::fuzz::ScratchFolder& Scratch() {
    static const vpx::fuzz::ScratchFolder folder;
    return folder;
}

std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = vpx::fuzz::AsText(data, size);
    const std::string section(TakeLine(text));
    const std::string key(TakeLine(text));
    const std::string path = (Scratch().path() / "odbc.ini").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        Check(static_cast<bool>(out.flush()), "cannot write the input file");
    }
    const std::string value = IniValue(path, section, key);
    const bool hasSection = IniHasSection(path, section);
    if (!value.empty()) {
        // Lines before the first section header belong to the unnamed section.
        Check(hasSection || section.empty(), "a value was found in a section the file does not have");
        Check(!IsBlank(value.front()) && !IsBlank(value.back()), "a value keeps its blanks");
    }
    return 0;
}
