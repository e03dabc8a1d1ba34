// Small pieces every native method of the data interface uses: engine work
// run on the main thread with its result carried back, a converted Java
// text that frees itself, a java.lang.Double, and the messages that only
// the debug setting shows.
#pragma once
#include <jni.h>

#include <cstdlib>
#include <type_traits>
#include <utility>

#include "bridges/java_main_queue.h"
#include "bridges/java_text.h"
#include "core/output.h"
#include "core/settings.h"

// Runs f on the main thread and returns its result: at once when called
// there (no posting, nothing allocated: the common case of a Java loop
// over cells), else posted and waited for.
template <class F>
auto java_main_do(F&& f) -> decltype(f())
{
    using R = decltype(f());
    if (java_on_main_thread()) return f();
    if constexpr (std::is_void_v<R>) {
        java_run_on_main([&f] { f(); });
    } else {
        R r{};
        java_run_on_main([&r, &f] { r = f(); });
        return r;
    }
}

// A Java string argument as an engine text, freed when it goes; null when
// the string could not be converted (the method then does nothing).
class java_text_arg {
public:
    java_text_arg(JNIEnv* env, jstring s) : text_(java_str_to_c(env, s)) {}
    ~java_text_arg() { free(text_); }
    java_text_arg(const java_text_arg&) = delete;
    java_text_arg& operator=(const java_text_arg&) = delete;
    bool ok() const { return text_ != nullptr; }
    char* get() const { return text_; }

private:
    char* text_;
};

// A new java.lang.Double holding x, or null (its exception pending).
inline jobject java_new_double(JNIEnv* env, double x)
{
    jclass c = env->FindClass("java/lang/Double");
    if (!c) return nullptr;
    jobject made = nullptr;
    if (jmethodID ctor = env->GetMethodID(c, "<init>", "(D)V")) made = env->NewObject(c, ctor, static_cast<jdouble>(x));
    env->DeleteLocalRef(c);
    return made;
}

// Error text shown only with debug on: the natives' failures are silent
// otherwise, their codes going back to Java. Call on the main thread.
inline void java_debug_error(const char* text)
{
    if (set_debug) out_error(text);
}
