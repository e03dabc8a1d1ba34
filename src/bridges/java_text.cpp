#include "bridges/java_text.h"

#include <atomic>
#include <cstring>

#include "core/memory.h"
#include "core/settings.h"

namespace {

// Filled on first use by whichever thread gets there first; a racing
// second thread makes an equal global reference, and one of the two is
// kept for the run.
struct text_cache {
    std::atomic<jclass> string_class{nullptr};
    std::atomic<jmethodID> get_bytes{nullptr};
};
text_cache tc;

jstring charset_string(JNIEnv* env) { return env->NewStringUTF(java_charset_name(set_version, set_charset)); }

}  // namespace

const char* java_charset_name(int32_t version, int32_t charset)
{
    if (version >= 1400) return "UTF-8";
    return charset == 1 ? "iso-8859-1" : "MacRoman";
}

jclass java_string_class(JNIEnv* env)
{
    jclass c = tc.string_class.load();
    if (c) return c;
    if (env->EnsureLocalCapacity(2) != 0) return nullptr;
    jclass local = env->FindClass("java/lang/String");
    if (!local) return nullptr;
    c = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    jclass expected = nullptr;
    if (!tc.string_class.compare_exchange_strong(expected, c)) {
        env->DeleteGlobalRef(c);
        c = expected;
    }
    return c;
}

jstring java_str_from_c(JNIEnv* env, const char* text)
{
    const jsize n = static_cast<jsize>(strlen(text));
    jbyteArray bytes = env->NewByteArray(n);
    if (!bytes) return nullptr;
    env->SetByteArrayRegion(bytes, 0, n, reinterpret_cast<const jbyte*>(text));
    jstring made = nullptr;
    jclass sc = java_string_class(env);
    jmethodID ctor = sc ? env->GetMethodID(sc, "<init>", "([BLjava/lang/String;)V") : nullptr;
    if (ctor) {
        jstring cs = charset_string(env);
        if (cs) {
            made = static_cast<jstring>(env->NewObject(sc, ctor, bytes, cs));
            env->DeleteLocalRef(cs);
        }
    }
    env->DeleteLocalRef(bytes);
    return made;
}

char* java_str_to_c(JNIEnv* env, jstring s, size_t* len)
{
    if (!s) return nullptr;
    jstring cs = charset_string(env);
    if (!cs) return nullptr;
    jmethodID get_bytes = tc.get_bytes.load();
    if (!get_bytes) {
        jclass sc = java_string_class(env);
        get_bytes = sc ? env->GetMethodID(sc, "getBytes", "(Ljava/lang/String;)[B") : nullptr;
        if (!get_bytes) {
            env->DeleteLocalRef(cs);
            return nullptr;
        }
        tc.get_bytes.store(get_bytes);
    }
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, get_bytes, cs));
    env->DeleteLocalRef(cs);
    if (jthrowable exc = env->ExceptionOccurred()) {
        env->ExceptionClear();
        env->DeleteLocalRef(exc);
        if (bytes) env->DeleteLocalRef(bytes);
        return nullptr;
    }
    if (!bytes) return nullptr;
    const jsize n = env->GetArrayLength(bytes);
    auto* out = static_cast<char*>(mem_alloc(static_cast<size_t>(n) + 1));
    if (!out) {
        if (jclass oom = env->FindClass("java/lang/OutOfMemoryError")) {
            env->ThrowNew(oom, nullptr);
            env->DeleteLocalRef(oom);
        }
        env->DeleteLocalRef(bytes);
        return nullptr;
    }
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out));
    out[n] = 0;
    if (len) *len = static_cast<size_t>(n);
    env->DeleteLocalRef(bytes);
    return out;
}
