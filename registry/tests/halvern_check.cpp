// The native side of the Java round trip: "seed" writes values for the Java class to read,
// "check" verifies what the Java class wrote. Exit status 0 means everything matched.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Halvern.h"

namespace {

// The CHalvern methods take char*, so literals are cast in order to be passed.
char* s(const char* text) {
    return const_cast<char*>(text);
}

int fail(const char* what) {
    std::fprintf(stderr, "halvern_check: %s\n", what);
    return 1;
}

// Writes one string and one integer to each root. The string writes return nothing, so only the
// integer writes can fail the run, and the first that fails ends it with status 1.
int seed(CHalvern& h) {
    h.WriteLocalMachineStringValue(s("Application Manager"), s("FromNative"), s("native text"));
    if (!h.WriteLocalMachineInt(s("Application Manager"), s("NativeInt"), 1234)) {
        return fail("WriteLocalMachineInt");
    }
    h.WriteINIValue(s("Trace"), s("FromNative"), s("user text"));
    return h.WriteProfileInt(s("Trace"), s("NativeInt"), -77) ? 0 : fail("WriteProfileInt");
}

// Reads back what the Java side should have written. A missing string comes back as the default
// "?" and fails the comparison, and a missing integer comes back as its default 0, which is
// neither 4321 nor 99.
int check(CHalvern& h) {
    char* text = h.GetLocalMachineStringValue(s("Application Manager"), s("FromJava"), s("?"), 0);
    bool ok = text != nullptr && std::strcmp(text, "java text") == 0;
    std::free(text);
    if (!ok) {
        return fail("FromJava string");
    }
    text = h.GetINIValue(s("Trace"), s("FromJava"), s("?"), 0);
    ok = text != nullptr && std::strcmp(text, "secret value") == 0;
    std::free(text);
    if (!ok) {
        return fail("FromJava profile string");
    }
    if (h.GetLocalMachineInt(s("Application Manager"), s("JavaInt"), 0) != 4321) {
        return fail("JavaInt");
    }
    return h.GetProfileIntA(s("Trace"), s("JavaInt"), 0) == 99 ? 0 : fail("JavaInt profile");
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is needed; anything other than "seed" runs check.
    if (argc != 2) {
        return fail("usage: halvern_check seed|check");
    }
    CHalvern h;
    // Both modes work under this base key.
    h.SetRegistryKey(s("Varuno Plexim"));
    return std::string(argv[1]) == "seed" ? seed(h) : check(h);
}
