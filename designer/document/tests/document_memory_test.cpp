// Opening a document whose "Contents" stream is far larger than its items can fill: refused
// before the stream is held a second time, so within one and a half times the file's size plus a
// fixed margin on the address space of the process that opens it; an ordinary document opens
// within twice its size plus the margin.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/ole/archive.h"
#include "vpx/ole/storage.h"
#include "vpx/registry/testing/temp_dir.h"

namespace vpx::document {
namespace {

constexpr std::size_t kMargin = 48U << 20;

// A document of the application "Big" with `items` items and no item storages, its stream padded
// to `size` bytes.
void WriteBigDocument(const std::string& path, std::size_t size, std::uint32_t items) {
    ole::ArchiveWriter out;
    out.Dword(FormatVersion30Bits);
    out.String(DocumentSignature);
    out.String("Big");
    out.Long(0);
    out.Long(0);
    out.Dword(items);
    ole::Bytes contents = out.Take();
    contents.resize(size, 0xAB);
    ole::MemoryStorage root;
    root.WriteStream(ContentsStreamName, std::move(contents));
    ole::WriteCompoundFile(path, root);
}

// The process's address space now, in bytes.
std::size_t AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

enum Outcome { Refused = 0, OutOfMemory = 2, OtherError = 3, Opened = 4, LimitNotSet = 5 };

// Opens the file in a child process whose address space may grow by `allowance` bytes.
int OpenWithLimit(const std::string& path, std::size_t allowance) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{AddressSpace() + allowance, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(LimitNotSet);
        }
        int outcome = Opened;
        try {
            CStatewrightDoc doc;
            doc.ReadFile(path);
        } catch (const DocumentFormatError&) {
            outcome = Refused;
        } catch (const std::bad_alloc&) {
            outcome = OutOfMemory;
        } catch (...) {
            outcome = OtherError;
        }
        ::_exit(outcome);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DocumentMemory, OversizedContentsIsRefusedWithoutASecondCopy) {
    registry::testing::TempDir files;
    const std::string path = (files.path() / "big.sdg").string();
    WriteBigDocument(path, 160U << 20, 1);
    const std::size_t fileSize = std::filesystem::file_size(path);
    EXPECT_EQ(OpenWithLimit(path, fileSize + fileSize / 2 + kMargin), Refused);
    ResetAppState();
}

TEST(DocumentMemory, OrdinaryDocumentOpensUnderTheSameLimit) {
    registry::testing::TempDir files;
    const std::string path = (files.path() / "small.sdg").string();
    WriteBigDocument(path, 40, 0);
    EXPECT_EQ(OpenWithLimit(path, 2 * std::filesystem::file_size(path) + kMargin), Opened);
    ResetAppState();
}

}  // namespace
}  // namespace vpx::document
