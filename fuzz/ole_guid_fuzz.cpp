// Class ids as text (from the registry store and from callers) and as the 16 bytes a compound
// file stores. Text that parses prints back as itself in upper case with braces, and prints and
// parses to the same id; any 16 bytes convert to an id and back unchanged.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "vpx/ole/guid.h"

using vpx::fuzz::Check;
using vpx::ole::Guid;

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

void CheckRoundTrips(const Guid& id) {
    const std::string text = id.ToString();
    Check(Guid::Parse(text) == id, "the printed id " + text + " parses to another id");
    Check(Guid::FromBytes(id.ToBytes()) == id, "the id " + text + " changes through its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = vpx::fuzz::AsText(data, size);
    if (const std::optional<Guid> id = Guid::Parse(text)) {
        const std::string braced =
            text.front() == '{' ? std::string(text) : "{" + Upper(text) + "}";
        Check(id->ToString() == Upper(braced),
              "\"" + std::string(text) + "\" parses to " + id->ToString());
        CheckRoundTrips(*id);
    }
    if (size >= 16) {
        std::array<std::uint8_t, 16> bytes{};
        std::copy_n(data, bytes.size(), bytes.begin());
        const Guid id = Guid::FromBytes(bytes);
        Check(id.ToBytes() == bytes, "16 bytes change through an id");
        CheckRoundTrips(id);
    }
    return 0;
}
