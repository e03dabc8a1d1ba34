// What every native method of the Java classes shares. Each follows one
// pattern: its Java texts are converted on the calling thread, its engine
// work runs on the main thread (java_on_main), and its Java results are
// made back on the calling thread.
#pragma once
#include <jni.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "bridges/java_main_queue.h"

// One row of a class's table: the method's name, its JNI signature and
// the function that implements it.
template <class F>
JNINativeMethod java_native(const char* name, const char* signature, F* fn)
{
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(fn)};
}

// A Java string argument as an engine text (by the caller's version),
// freed with the holder; ok() is false for a null argument or a text that
// could not be converted, when a method does no engine work.
class java_arg_text {
public:
    java_arg_text(JNIEnv* env, jstring s);
    ~java_arg_text() { free(p_); }
    java_arg_text(const java_arg_text&) = delete;
    java_arg_text& operator=(const java_arg_text&) = delete;
    bool ok() const { return p_ != nullptr; }
    const char* c_str() const { return p_; }

private:
    char* p_;
};

// Runs f on the main thread and gives its result: at once when called
// there (nothing posted or allocated: the common case of a Java loop over
// cells), else posted while the worker waits for it.
template <class F>
auto java_on_main(F&& f) -> std::invoke_result_t<F&>
{
    using R = std::invoke_result_t<F&>;
    if (java_on_main_thread()) return f();
    if constexpr (std::is_void_v<R>) {
        java_run_on_main([&] { f(); });
    } else {
        R r{};
        java_run_on_main([&] { r = f(); });
        return r;
    }
}

// A new String array of the texts; null when Java cannot make it (its
// exception cleared).
jobjectArray java_str_array(JNIEnv* env, const std::vector<std::string>& texts);
// A new double array of the values; null when Java cannot make it (its
// exception cleared).
jdoubleArray java_double_array(JNIEnv* env, const std::vector<double>& values);
// A new java.lang.Double; null when Java cannot make it.
jobject java_new_double(JNIEnv* env, double x);
// A Java string of the text, or null (a failed conversion clears its
// exception).
jstring java_str_result(JNIEnv* env, const char* text);

// Output hidden for the life of the scope: engine look-ups that report
// their failures stay silent for the native methods, which answer through
// their results. The work counts as the interface's own command while it
// runs: a bus request the events it polls bring in waits for its end
// instead of running inside it, its echo and output hidden.
struct java_quiet_scope {
    uint8_t old;
    uint8_t gui_was;
    java_quiet_scope();
    ~java_quiet_scope();
    java_quiet_scope(const java_quiet_scope&) = delete;
    java_quiet_scope& operator=(const java_quiet_scope&) = delete;
};

// Error text shown only with debug on: the natives' failures are silent
// otherwise, their codes going back to Java. Call on the main thread.
void java_debug_error(const char* text);
