// The strings that the getters return: the caller's heap strings, and the library's own empty
// string, which nobody frees.
#pragma once

#include <cstddef>

namespace halvern {

// The library's empty string: every empty result is this one.
char* LibraryEmptyString();
// A malloc'ed copy of `size` bytes with a NUL after them; the library's empty string when the
// text is empty; null when the allocation fails.
char* ResultString(const char* bytes, std::size_t size);
// Frees a result unless it is the library's own.
void ReleaseResult(char* result);

}  // namespace halvern
