// Compound files from any bytes: a damaged file throws StorageError naming the file, never
// crashes or allocates beyond its size. A file that reads is written again by the project's
// writer, and that copy reads back as the same tree.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "vpx/ole/storage.h"

using vpx::fuzz::Check;
using namespace vpx::ole;

namespace {

// The scratch folder is a function-local static, made on the first call and shared by every later
// run, so each input reuses the same input.cfb and copy.cfb paths.
const vpx::fuzz::ScratchFolder& Scratch() {
    static const vpx::fuzz::ScratchFolder folder;
    return folder;
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Truncating on open means a shorter input leaves no trailing bytes from an earlier, longer
    // one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(static_cast<bool>(out.flush()), "cannot write the input file " + path);
}

// Two trees match when their class ids, stream names and storage names are equal, each stream's
// bytes are equal, and each sub-storage matches when compared by recursion.
bool SameTree(const Storage& a, const Storage& b) {
    if (a.ClassId() != b.ClassId() || a.StreamNames() != b.StreamNames() ||
        a.StorageNames() != b.StorageNames()) {
        return false;
    }
    for (const std::string& name : a.StreamNames()) {
        if (a.ReadStream(name) != b.ReadStream(name)) {
            return false;
        }
    }
    for (const std::string& name : a.StorageNames()) {
        if (!SameTree(*a.OpenStorage(name), *b.OpenStorage(name))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = (Scratch().path() / "input.cfb").string();
    WriteBytes(input, data, size);
    std::unique_ptr<MemoryStorage> tree;
    try {
        tree = ReadCompoundFile(input);
    } catch (const StorageError& e) {
        // rfind with position 0 only checks whether the message starts with the prefix, so any
        // detail may follow the quoted path.
        const std::string prefix = "cannot read compound file \"" + input + "\": ";
        Check(std::string(e.what()).rfind(prefix, 0) == 0,
              std::string("the message does not name the file: ") + e.what());
        return 0;
    }

    const std::string copy = (Scratch().path() / "copy.cfb").string();
    // Any StorageError here fails the run, because a tree that was read must also write and read
    // back.
    try {
        WriteCompoundFile(copy, *tree);
        Check(SameTree(*tree, *ReadCompoundFile(copy)), "the written copy reads back differently");
    } catch (const StorageError& e) {
        Check(false,
              std::string("a tree read from a file cannot be written and read again: ") + e.what());
    }
    return 0;
}
