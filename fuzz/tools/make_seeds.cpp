// Writes seed inputs for the compound-file and control state targets with the project's own
// writers: valid files and states, and damaged copies of them (cut short, a stream or a list
// claiming more than the file holds, storages nested past the reader's limit).
//
//   vpx-fuzz-seeds <folder>   makes <folder>/ole_compound, <folder>/messagebox_state,
//                             <folder>/link_state and <folder>/querybox_state
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "vpx/controls/link.h"
#include "vpx/controls/messagebox.h"
#include "vpx/ole/storage.h"
#include "vpx/querybox/inquiret_ctrl.h"
#include "vpx/querybox/run_state.h"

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

void PutDword(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void LinkSeeds(const fs::path& folder) {
    using namespace vpx::controls;
    fs::create_directories(folder);
    LinkState route;
    route.transitionValue = "12";
    route.startSide = vpx::kSideRight;
    route.endSide = vpx::kSideLeft;
    route.segments = {{200, 130, 250, 130, vpx::kHorizontal, 1},
                      {250, 130, 250, 280, vpx::kVertical, 0},
                      {250, 280, 300, 280, vpx::kHorizontal, 1}};
    LinkState far = route;
    far.transitionValue = std::string(300, '9');  // a 16-bit string length
    // The middle segment, beside which the value is drawn, at the edge of the coordinate range.
    far.segments[1] = {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1, vpx::kVertical, 0};
    WriteBytes(folder / "empty.bin", SaveLinkState({}));
    const Bytes bytes = SaveLinkState(route);
    WriteBytes(folder / "route.bin", bytes);
    WriteBytes(folder / "far_and_long.bin", SaveLinkState(far));

    // Offsets in route.bin: version 0, value 4 (3 bytes), sides 7 and 11, count 15, segments 19.
    Bytes v30(bytes.begin(), bytes.begin() + 7);
    v30.insert(v30.end(), bytes.begin() + 15, bytes.end());
    PutDword(v30, 0, 0x40400000);  // 3.0: no side codes
    WriteBytes(folder / "version_30.bin", v30);
    Bytes v2(bytes.begin(), bytes.begin() + 7);
    PutDword(v2, 0, 0x40000000);  // 2.0: the value only
    WriteBytes(folder / "version_2.bin", v2);
    WriteBytes(folder / "cut_in_segment.bin", Bytes(bytes.begin(), bytes.end() - 5));
    Bytes claims = bytes;
    PutDword(claims, 15, 0x7FFFFFFF);
    WriteBytes(folder / "count_claims_too_many.bin", claims);
    Bytes flag = bytes;
    PutDword(flag, 19 + 4 * 4, 2);  // an orientation of 2
    WriteBytes(folder / "bad_orientation.bin", flag);
}

void QueryBoxSeeds(const fs::path& folder) {
    using namespace vpx::querybox;
    fs::create_directories(folder);
    QueryAppDsn = "shop";
    QueryAppUser = "clerk";
    QueryAppPassword = "pw";
    CInquiretCtrl box(nullptr);
    WriteBytes(folder / "new_box.bin", box.Serialize());

    box.m_strLabel = "Query_Box_1";
    box.m_strComment = "stock level";
    box.m_strInitialState = "TRUE";
    box.m_bTested = 1;
    box.m_bStoreColumns = 1;
    box.m_strKeyword = "STOCK";
    box.m_strQueryForControl = "SELECT qty, name FROM stock WHERE code = '<%code%>'";
    box.m_strQueryForDB = "SELECT qty, name FROM stock WHERE code = '%s'";
    box.m_strNavMsgForControl = box.m_strNavMsgForDB = "MORE";
    box.m_strResFormatForControl = box.m_strResFormatForDB = "<qty> of <name>";
    box.m_IndexInfoList = {{"qty", "0", "Qty", 1, 1}, {"name", "1", "ItemName", 0, 1}};
    const Bytes bytes = box.Serialize();
    WriteBytes(folder / "with_records.bin", bytes);
    // A record whose identifier was saved with capitals: the control saves it back in lower case.
    Bytes upper = bytes;
    const std::string id = "itemname";
    const auto at = std::search(upper.begin(), upper.end(), id.begin(), id.end());
    std::transform(at, at + 4, at,
                   [](std::uint8_t c) { return static_cast<std::uint8_t>(c - 32); });
    WriteBytes(folder / "capital_identifier.bin", upper);

    WriteBytes(folder / "cut_in_record.bin", Bytes(bytes.begin(), bytes.end() - 6));
    // The record count sits just before the keyword, which ends a state without records.
    const vpx::IndexInfoList kept = box.m_IndexInfoList;
    box.m_IndexInfoList.clear();
    const std::size_t count = box.Serialize().size() - (1 + box.m_strKeyword.size()) - 4;
    box.m_IndexInfoList = kept;
    Bytes claims = bytes;
    PutDword(claims, count, 0x10000000);
    WriteBytes(folder / "count_claims_too_many.bin", claims);
    Bytes negative = bytes;
    PutDword(negative, count, 0xFFFFFFFF);
    WriteBytes(folder / "negative_count.bin", negative);

    box.m_strQueryForControl = std::string(400, 'Q');  // a 16-bit string length
    WriteBytes(folder / "long_query.bin", box.Serialize());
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
        LinkSeeds(fs::path(argv[1]) / "link_state");
        QueryBoxSeeds(fs::path(argv[1]) / "querybox_state");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
