/*
 * Hands out getter results: heap copies that the caller frees, or one shared static empty string.
 * ReleaseResult tells the two apart by address, so only heap copies reach free.
 */
#include "halvern_results.h"

#include <cstdlib>
#include <cstring>

namespace halvern {

namespace {

char emptyString[1] = "";

}  // namespace

char* LibraryEmptyString() {
    return emptyString;
}

char* ResultString(const char* bytes, std::size_t size) {
    if (size == 0 || bytes[0] == '\0') {
        return emptyString;
    }
    auto* p = static_cast<char*>(std::malloc(size + 1));
    if (p != nullptr) {
        std::memcpy(p, bytes, size);
        p[size] = '\0';
    }
    return p;
}

void ReleaseResult(char* result) {
    if (result != emptyString) {
        std::free(result);
    }
}

}  // namespace halvern
