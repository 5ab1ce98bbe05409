// Writes seed inputs for the fuzz targets with the project's own writers: valid files, states,
// statements and strings, and damaged copies of them (cut short, a stream or a list claiming
// more than the file holds, storages nested past the reader's limit).
//
//   vpx-fuzz-seeds <folder>   makes <folder>/<target> for each target named in main()
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document_sample.h"
#include "vpx/controls/link.h"
#include "vpx/odbc/connection_string.h"
#include "vpx/querybox/query_variables.h"
#include "vpx/setup/demo_statements.h"
#include "vpx/setup/schema_statements.h"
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
    // The middle segment, beside which the value is drawn, at the edge of the coordinates a
    // state may hold, and once beyond it.
    const std::int32_t limit = vpx::kCoordinateLimit;
    far.segments[1] = {limit, -limit, limit, -limit, vpx::kVertical, 0};
    LinkState beyond = route;
    beyond.segments[1] = {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1,
                          vpx::kVertical, 0};
    WriteBytes(folder / "empty.bin", SaveLinkState({}));
    const Bytes bytes = SaveLinkState(route);
    WriteBytes(folder / "route.bin", bytes);
    WriteBytes(folder / "far_and_long.bin", SaveLinkState(far));
    WriteBytes(folder / "beyond_the_limit.bin", SaveLinkState(beyond));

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

void WriteText(const fs::path& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

void DocumentSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    int n = 0;
    for (float version : {3.0F, 3.1F}) {
        const Bytes contents = *vpx::fuzz::SampleDocument("Shop", version)->ReadStream("Contents");
        const std::string name = "document_" + std::to_string(++n);
        WriteBytes(folder / (name + ".bin"), contents);
        WriteBytes(folder / (name + "_cut.bin"),
                   Bytes(contents.begin(), contents.begin() + contents.size() * 2 / 3));
    }
    WriteBytes(folder / "no_application.bin",
               *vpx::fuzz::SampleDocument("", 3.1F)->ReadStream("Contents"));
}

// Statements the set-up program runs on each engine, led by the byte that picks the mode
// (odbc_rewrite_fuzz.cpp): 0 "Oracle", 1 "SQL Server", 2 "Access"; 4 adds backslash escapes and
// 8 known primary keys.
void RewriteSeeds(const fs::path& folder) {
    using namespace vpx::setup;
    fs::create_directories(folder);
    int n = 0;
    const auto write = [&](std::uint8_t mode, std::uint8_t params, const std::string& sql) {
        std::string input{static_cast<char>(mode), static_cast<char>(params)};
        WriteText(folder / ("statement_" + std::to_string(++n) + ".sql"), input + sql);
    };
    for (const SchemaStatement& s : OracleSchemaStatements()) {
        write(0 | 8, 0, s.sql);
    }
    for (const SchemaStatement& s : SqlServerSchemaStatements()) {
        write(1 | 4 | 8, 0, s.sql);
    }
    for (const DemoStatement& s : DemoStatements(Engine::Oracle)) {
        write(0, s.bindsDataSource ? 3 | (1 << 2) | (1 << 4) | (1 << 6) : 0, s.sql);
    }
    for (const DemoStatement& s : DemoStatements(Engine::SqlServer)) {
        write(1, s.bindsDataSource ? 3 | (1 << 2) | (1 << 4) | (1 << 6) : 0, s.sql);
        write(2, 0, s.sql);
    }
    // Statements far longer than any written by hand (the set-up program writes the account
    // password into some), so that fuzzing reaches every rule with long texts and long spacing.
    const std::string x(100000, 'x');
    const std::string blanks(100000, ' ');
    write(1, 0, "EXEC sp_addlogin 'bob', '" + x + "'");
    write(0, 0, "create user bob identified by \"" + x + "\"");
    write(0, 0, "grant connect" + blanks + "to bob");
    write(0 | 8, 0, "alter table t add foreign key (a) references" + blanks + "t2");
    write(0, 0, "select to_date(" + x + ", 'mm') from dual");
    write(1, 0, "create table t (a int" + blanks + "identity)" + blanks + "on primary");
    write(1, 0, "insert into t values ('8:05" + blanks + "PM')");
    write(2, 0, "update t set t.a = '" + x + "'" + blanks + "where t.b = 1");
}

// Connection strings as the programs build them, cut into the fields of
// odbc_connection_string_fuzz.cpp: data source, account, password, a string held.
void ConnectionStringSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string fields[][3] = {{"shop", "clerk", "secret"},
                                     {"my dsn", "a;b", "p}w{=d"},
                                     {"", "", ""}};
    int n = 0;
    for (const auto& f : fields) {
        const std::string built = vpx::odbc::MakeConnectionString(f[0], f[1], f[2]);
        std::string input = f[0] + '\0' + f[1] + '\0' + f[2] + '\0' + built;
        WriteText(folder / ("built_" + std::to_string(++n) + ".txt"), input);
    }
}

// ini files as the ODBC installer writes them, led by the section and key looked up.
void IniSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string file =
        "[ODBC Data Sources]\nshop = MariaDB\n\n[shop]\nDriver      = MariaDB\n"
        "SERVER      = localhost\nPORT        = 3306\nDATABASE    = vpx\n"
        "INITSTMT    = SET SESSION sql_mode=ORACLE\n\n";
    WriteText(folder / "driver.ini", "shop\nDriver\n" + file);
    WriteText(folder / "section.ini", "ODBC Data Sources\n\n" + file);
    WriteText(folder / "missing.ini", "none\nPORT\n" + file);
}

// Statements as typed into the Query Box and their stored form, each followed by values.
void VariableSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string statements[] = {
        "select NAME from ITEMS where ID = &id",
        "select qty from stock where code = '&code' and who = &&PHONE&&",
        "select * from t where a = &&session&& and b like '&%pattern' and c = &x, &y)",
        "update t set name = &&FirstName&& where n = &&lastname&& and k = &&key&&",
        "select 'it''s' from t where x = '&v'",
    };
    int n = 0;
    for (const std::string& statement : statements) {
        const std::string stored = vpx::querybox::BuildQueryForDBText(statement);
        const std::string values = std::string(1, '\0') + "12" + '\0' + "ab" + '\0' + "x y";
        WriteText(folder / ("typed_" + std::to_string(++n) + ".txt"), statement + values);
        WriteText(folder / ("stored_" + std::to_string(n) + ".txt"), stored + values);
    }
}

// Result messages and records, in the layout of querybox_result_page_fuzz.cpp.
void ResultPageSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    const auto write = [&](const std::string& name, std::string header, const std::string& rest) {
        WriteText(folder / name, header + rest);
    };
    write("two_values.txt", std::string{2, 2, 0, 0, 0}, "& of &\x01qty\x01" "5\x01name\x01pen");
    write("escaped.txt", std::string{3, 3, 0, 0, 0},
          "\\& costs &\\&\x01price\x01" "3\x01n\x01\x02\x01m\x01z");
    write("stored_not_sent.txt", std::string{2, 3, 7, 2, 3},
          "& and &\x01" "a\x01" "1\x01" "b\x01" "2\x01" "c\x01" "3");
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
        DocumentSeeds(fs::path(argv[1]) / "document_contents");
        RewriteSeeds(fs::path(argv[1]) / "odbc_rewrite");
        ConnectionStringSeeds(fs::path(argv[1]) / "odbc_connection_string");
        IniSeeds(fs::path(argv[1]) / "odbc_ini");
        VariableSeeds(fs::path(argv[1]) / "querybox_variables");
        ResultPageSeeds(fs::path(argv[1]) / "querybox_result_page");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
