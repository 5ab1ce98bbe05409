// The archive reader over any bytes. The input's first byte gives the number of reads (1-16),
// the next bytes their kinds; the rest is the archive, read with those kinds in turn until it
// ends. A read past the end throws StorageError "archive ends early"; every value read, written
// again by the archive writer, reads back the same.
#include <bit>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "vpx/ole/archive.h"

using vpx::fuzz::Check;
using namespace vpx::ole;

namespace {

enum class Kind : std::uint8_t { Word, Dword, Long, Float, String };
constexpr int kKinds = 5;

// Floats are kept as their bits, so that a NaN compares equal to itself.
using Value = std::variant<std::uint16_t, std::uint32_t, std::int32_t, std::string>;

Value ReadOne(ArchiveReader& r, Kind kind) {
    switch (kind) {
        case Kind::Word:
            return r.Word();
        case Kind::Dword:
            return r.Dword();
        case Kind::Long:
            return r.Long();
        case Kind::Float:
            return std::bit_cast<std::uint32_t>(r.Float());
        case Kind::String:
            return r.String();
    }
    return {};
}

void WriteOne(ArchiveWriter& w, const Value& value, Kind kind) {
    switch (kind) {
        case Kind::Word:
            w.Word(std::get<std::uint16_t>(value));
            break;
        case Kind::Dword:
            w.Dword(std::get<std::uint32_t>(value));
            break;
        case Kind::Long:
            w.Long(std::get<std::int32_t>(value));
            break;
        case Kind::Float:
            w.Float(std::bit_cast<float>(std::get<std::uint32_t>(value)));
            break;
        case Kind::String:
            w.String(std::get<std::string>(value));
            break;
    }
}

// Reads with the kinds in turn until the archive ends; the kinds used are appended to `used`.
std::vector<Value> ReadAll(const Bytes& archive, const std::vector<Kind>& kinds,
                           std::vector<Kind>& used) {
    std::vector<Value> values;
    ArchiveReader r(archive);
    while (r.remaining() > 0) {
        const Kind kind = kinds[values.size() % kinds.size()];
        const std::size_t before = r.position();
        try {
            values.push_back(ReadOne(r, kind));
        } catch (const StorageError& e) {
            Check(std::string(e.what()).rfind("archive ends early", 0) == 0,
                  std::string("unexpected archive error: ") + e.what());
            break;
        }
        used.push_back(kind);
        Check(r.position() > before, "a read did not move the archive's position");
        Check(r.position() + r.remaining() == archive.size(), "position and remaining disagree");
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t count = (data[0] & 0x0F) + 1U;
    if (size < 1 + count) {
        return 0;
    }
    std::vector<Kind> kinds;
    for (std::size_t i = 0; i < count; ++i) {
        kinds.push_back(static_cast<Kind>(data[1 + i] % kKinds));
    }
    const Bytes archive(data + 1 + count, data + size);

    std::vector<Kind> used;
    const std::vector<Value> values = ReadAll(archive, kinds, used);

    ArchiveWriter w;
    for (std::size_t i = 0; i < values.size(); ++i) {
        WriteOne(w, values[i], used[i]);
    }
    std::vector<Kind> usedAgain;
    const std::vector<Value> again = ReadAll(w.bytes(), used, usedAgain);
    Check(again == values, "values written by the archive writer read back differently");
    return 0;
}
