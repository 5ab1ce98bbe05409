// The native methods of jwinregistry.jWinregistry, all working on the one process-wide instance.
#include <jni.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>

#include "Halvern.h"
#include "halvern_results.h"

namespace {

// The version string that getDllVersion returns and displayRegistry prints.
constexpr char kVersion[] = "1.0.1";

// The instance lives from load to unload: creating and deleting it is exclusive, and every call
// uses it under a shared hold, so calls from the server's threads run side by side. The base key
// inside has a lock of its own (in the class).
std::shared_mutex& instanceLock() {
    // A function-local static is built on first use, so attach() can lock it at load time whatever
    // order this library's other static objects are initialised in.
    static std::shared_mutex m;
    return m;
}

// Returned by reference so attach() and detach() can set it. It stays null when the allocation in
// attach() fails or after detach(), and every entry point below that uses it checks for null and
// falls back instead of calling through it.
CHalvern*& instance() {
    static CHalvern* p = nullptr;
    return p;
}

// The GCC/Clang constructor attribute runs this when the library is loaded, before any JNI call
// can arrive.
__attribute__((constructor)) void attach() {
    std::printf("DLL_PROCESS_ATTACH!\n");
    std::fflush(stdout);
    std::unique_lock lock(instanceLock());
    // nothrow new gives null instead of throwing out of a load-time function that has no caller to
    // catch the exception.
    instance() = new (std::nothrow) CHalvern();
}

// Runs at unload. The exclusive lock waits for every call still holding the shared lock, so none
// of them has the instance deleted under it.
__attribute__((destructor)) void detach() {
    std::printf("DLL_PROCESS_DETACH!\n");
    std::fflush(stdout);
    std::unique_lock lock(instanceLock());
    delete instance();
    // Reset so that a call arriving after unload takes the null fallback.
    instance() = nullptr;
}

// A Java string as a modified-UTF-8 byte string, released when it goes out of scope.
// A null Java string converts to nothing (ok() is false).
class JavaChars {
  public:
    // GetStringUTFChars may also return null when the JVM is out of memory; ok() reports that case
    // the same way as a null Java string.
    JavaChars(JNIEnv* env, jstring s) : env_(env), s_(s) {
        if (s != nullptr) {
            chars_ = env->GetStringUTFChars(s, nullptr);
        }
    }
    // Only a buffer that was actually obtained is released, and it is released against the same
    // jstring.
    ~JavaChars() {
        if (chars_ != nullptr) {
            env_->ReleaseStringUTFChars(s_, chars_);
        }
    }
    // A copy would release the same buffer twice.
    JavaChars(const JavaChars&) = delete;
    JavaChars& operator=(const JavaChars&) = delete;

    bool ok() const { return chars_ != nullptr; }
    // CHalvern takes char*; the buffer still belongs to the JVM until the destructor releases it.
    char* get() const { return const_cast<char*>(chars_); }

  private:
    JNIEnv* env_;
    jstring s_;
    const char* chars_ = nullptr;
};

using StringGetter = char* (CHalvern::*)(char*, char*, char*, unsigned long);

// Shared path of the two string getters. If the instance or any of the three strings is missing,
// it hands back the caller's def jstring itself. size arrives as a Java double: a positive value
// is truncated, so 255.9 gives 255, while 0, negatives and NaN (for which size > 0 is false) give
// 0. The C string result is copied into a new Java string and then passed to ReleaseResult, which
// frees heap copies but not the library's empty string.
jstring getString(JNIEnv* env, jstring section, jstring key, jstring def, jdouble size,
                  StringGetter getter) {
    std::shared_lock lock(instanceLock());
    // Declared after the lock, so these buffers are released before the lock is.
    JavaChars s(env, section);
    JavaChars k(env, key);
    JavaChars d(env, def);
    if (instance() == nullptr || !s.ok() || !k.ok() || !d.ok()) {
        return def;
    }
    const auto n = size > 0 ? static_cast<unsigned long>(size) : 0UL;
    char* text = (instance()->*getter)(s.get(), k.get(), d.get(), n);
    // A null result, such as a failed allocation, reaches Java as null.
    jstring result = text != nullptr ? env->NewStringUTF(text) : nullptr;
    halvern::ReleaseResult(text);
    return result;
}

using IntGetter = int (CHalvern::*)(char*, char*, int);
using IntWriter = bool (CHalvern::*)(char*, char*, int);

// Returns 0, not def, when the instance or a string is missing. The tests show CHalvern itself
// returning that same value when the store cannot be used.
jint getInt(JNIEnv* env, jstring section, jstring key, jint def, IntGetter getter) {
    std::shared_lock lock(instanceLock());
    JavaChars s(env, section);
    JavaChars k(env, key);
    if (instance() == nullptr || !s.ok() || !k.ok()) {
        return 0;
    }
    return (instance()->*getter)(s.get(), k.get(), def);
}

// Maps the member's bool onto JNI_TRUE/JNI_FALSE; a missing instance or string counts as a failed
// write.
jboolean writeInt(JNIEnv* env, jstring section, jstring key, jint value, IntWriter writer) {
    std::shared_lock lock(instanceLock());
    JavaChars s(env, section);
    JavaChars k(env, key);
    if (instance() == nullptr || !s.ok() || !k.ok()) {
        return JNI_FALSE;
    }
    return (instance()->*writer)(s.get(), k.get(), value) ? JNI_TRUE : JNI_FALSE;
}

}  // namespace

extern "C" {

// Needs no instance, so it takes no lock and works even if the allocation in attach() failed.
JNIEXPORT jstring JNICALL Java_jwinregistry_jWinregistry_getDllVersion(JNIEnv* env, jobject) {
    return env->NewStringUTF(kVersion);
}

JNIEXPORT void JNICALL Java_jwinregistry_jWinregistry_displayRegistry(JNIEnv*, jobject) {
    std::printf("Method has not been implemented for version %s\n", kVersion);
    std::fflush(stdout);
}

// Only a shared hold is taken here; a null name leaves the base key as it was.
JNIEXPORT void JNICALL Java_jwinregistry_jWinregistry_SetRegistryKey(JNIEnv* env, jobject,
                                                                     jstring name) {
    std::shared_lock lock(instanceLock());
    JavaChars n(env, name);
    if (instance() != nullptr && n.ok()) {
        instance()->SetRegistryKey(n.get());
    }
}

// The strings are checked before the instance, so the section and key are still printed when the
// instance is null; the write itself is then skipped.
JNIEXPORT void JNICALL Java_jwinregistry_jWinregistry_WriteINIValue(JNIEnv* env, jobject,
                                                                    jstring section, jstring key,
                                                                    jstring value) {
    std::shared_lock lock(instanceLock());
    JavaChars s(env, section);
    JavaChars k(env, key);
    JavaChars v(env, value);
    if (!s.ok() || !k.ok() || !v.ok()) {
        return;
    }
    // The value may be a secret: it is never printed.
    std::printf(" Section : %s\n Key : %s \n Value : %s, \n", s.get(), k.get(), "(not shown)");
    std::fflush(stdout);
    if (instance() != nullptr) {
        instance()->WriteINIValue(s.get(), k.get(), v.get());
    }
}

JNIEXPORT jstring JNICALL Java_jwinregistry_jWinregistry_GetINIValue(JNIEnv* env, jobject,
                                                                     jstring section, jstring key,
                                                                     jstring def, jdouble size) {
    return getString(env, section, key, def, size, &CHalvern::GetINIValue);
}

JNIEXPORT jstring JNICALL Java_jwinregistry_jWinregistry_GetLocalMachineStringValue(
    JNIEnv* env, jobject, jstring section, jstring key, jstring def, jdouble size) {
    return getString(env, section, key, def, size, &CHalvern::GetLocalMachineStringValue);
}

// No failure is reported back to Java, including a missing instance.
JNIEXPORT void JNICALL Java_jwinregistry_jWinregistry_WriteLocalMachineStringValue(
    JNIEnv* env, jobject, jstring section, jstring key, jstring value) {
    std::shared_lock lock(instanceLock());
    JavaChars s(env, section);
    JavaChars k(env, key);
    JavaChars v(env, value);
    if (instance() != nullptr && s.ok() && k.ok() && v.ok()) {
        instance()->WriteLocalMachineStringValue(s.get(), k.get(), v.get());
    }
}

JNIEXPORT jint JNICALL Java_jwinregistry_jWinregistry_GetLocalMachineInt(JNIEnv* env, jobject,
                                                                         jstring section,
                                                                         jstring key, jint def) {
    return getInt(env, section, key, def, &CHalvern::GetLocalMachineInt);
}

JNIEXPORT jboolean JNICALL Java_jwinregistry_jWinregistry_WriteLocalMachineInt(JNIEnv* env, jobject,
                                                                               jstring section,
                                                                               jstring key,
                                                                               jint value) {
    return writeInt(env, section, key, value, &CHalvern::WriteLocalMachineInt);
}

JNIEXPORT jboolean JNICALL Java_jwinregistry_jWinregistry_WriteProfileInt(JNIEnv* env, jobject,
                                                                          jstring section,
                                                                          jstring key, jint value) {
    return writeInt(env, section, key, value, &CHalvern::WriteProfileInt);
}

JNIEXPORT jint JNICALL Java_jwinregistry_jWinregistry_GetProfileInt(JNIEnv* env, jobject,
                                                                    jstring section, jstring key,
                                                                    jint def) {
    // The current-user integer getter, under the member name the class gives it.
    return getInt(env, section, key, def, &CHalvern::GetProfileIntA);
}

}  // extern "C"
