// Writes seed inputs for the compound-file and Message Box state targets with the project's own
// writers: valid files and states, and damaged copies of them (cut short, a stream claiming more
// than the file holds, storages nested past the reader's limit).
//
//   vpx-fuzz-seeds <folder>   makes <folder>/ole_compound and <folder>/messagebox_state
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "vpx/controls/messagebox.h"
#include "vpx/ole/storage.h"

namespace fs = std::filesystem;
using namespace vpx::ole;
using vpx::controls::MessageBoxState;

namespace {

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw StorageError("cannot write " + path.string());
    }
}

// A document as the designer saves one: a "Contents" stream and one sub-storage per item.
MemoryStorage Document() {
    MemoryStorage root;
    root.SetClassId(*Guid::Parse("{1C4A8F21-0000-4000-8000-00000000ABCD}"));
    root.WriteStream("Contents", Bytes{0x00, 0x00, 0x80, 0x3F, 3, 's', 'd', 'g'});
    Storage& box = root.CreateStorage("Embedding 1");
    box.SetClassId(vpx::controls::MessageBoxClassId());
    box.WriteStream("Contents", vpx::controls::SaveMessageBoxState({"Hello", "HI", "", "Hi!"}));
    root.CreateStorage("Embedding 2").CreateStorage("Nested").WriteStream("Deep", Bytes{1, 2, 3});
    return root;
}

MemoryStorage BigStream() {
    MemoryStorage root;
    root.WriteStream("Big", Bytes(5000, 0xAB));  // beyond the small-block limit
    return root;
}

MemoryStorage DeepStorages(int depth) {
    MemoryStorage root;
    Storage* at = &root;
    for (int i = 0; i < depth; ++i) {
        at = &at->CreateStorage("S");
    }
    at->WriteStream("Leaf", Bytes{7});
    return root;
}

// Sets the size field of the first directory entry named `name` (UTF-16) to `size`. The
// directory's first sector is named in the header; sectors are 512 bytes in these files.
void ClaimSize(Bytes& file, const std::string& name, std::uint32_t size) {
    const std::uint32_t dirSector =
        file[0x30] | (file[0x31] << 8) | (file[0x32] << 16) | (std::uint32_t{file[0x33]} << 24);
    const std::size_t dir = (std::size_t{dirSector} + 1) * 512;
    for (std::size_t entry = dir; entry + 128 <= file.size() && entry < dir + 512; entry += 128) {
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = file[entry + 2 * i] == static_cast<std::uint8_t>(name[i]);
        }
        if (same) {
            for (int i = 0; i < 4; ++i) {
                file[entry + 0x78 + i] = static_cast<std::uint8_t>(size >> (8 * i));
            }
            return;
        }
    }
    throw StorageError("no directory entry " + name);
}

void CompoundSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    WriteCompoundFile((folder / "document.cfb").string(), Document());
    WriteCompoundFile((folder / "empty.cfb").string(), MemoryStorage());
    WriteCompoundFile((folder / "big_stream.cfb").string(), BigStream());
    WriteCompoundFile((folder / "too_deep.cfb").string(), DeepStorages(40));

    const Bytes doc = ReadBytes(folder / "document.cfb");
    WriteBytes(folder / "cut_header.cfb", Bytes(doc.begin(), doc.begin() + 100));
    WriteBytes(folder / "cut_half.cfb", Bytes(doc.begin(), doc.begin() + doc.size() / 2));
    Bytes claims = ReadBytes(folder / "big_stream.cfb");
    ClaimSize(claims, "Big", 0x7FFFFFF0);
    WriteBytes(folder / "stream_claims_too_much.cfb", claims);
}

void MessageBoxSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    const MessageBoxState states[] = {
        {},
        {"Welcome", "WELCOME", "first box", "Welcome to the service", true},
        {std::string(300, 'L'), "K", "", "short", false},  // a 16-bit string length
    };
    int n = 0;
    for (const MessageBoxState& state : states) {
        const Bytes bytes = vpx::controls::SaveMessageBoxState(state);
        WriteBytes(folder / ("state_" + std::to_string(++n) + ".bin"), bytes);
        if (n == 2) {
            WriteBytes(folder / "cut_in_text.bin", Bytes(bytes.begin(), bytes.begin() + 15));
            Bytes version = bytes;
            version[2] = 0x00;  // 2.0
            version[3] = 0x40;
            WriteBytes(folder / "version_2.bin", version);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        CompoundSeeds(fs::path(argv[1]) / "ole_compound");
        MessageBoxSeeds(fs::path(argv[1]) / "messagebox_state");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
