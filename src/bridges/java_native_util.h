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

// The machine calls a native by the signature it was registered with, not
// by the function's own parameters: a row whose signature names more,
// fewer or other arguments than its function takes would have the function
// read registers and stack the machine never filled. So each row's
// signature is checked against its function's type when the program is
// compiled: one descriptor per parameter after the JNIEnv* and the class or
// object, each of the function's kind (every reference, be it an object,
// a string, a class or an array, is one pointer, so those agree among
// themselves), and the result alike.
namespace java_sig_check {

template <class T>
consteval char kind_of()
{
    if constexpr (std::is_same_v<T, void>) return 'V';
    else if constexpr (std::is_same_v<T, jboolean>) return 'Z';
    else if constexpr (std::is_same_v<T, jbyte>) return 'B';
    else if constexpr (std::is_same_v<T, jchar>) return 'C';
    else if constexpr (std::is_same_v<T, jshort>) return 'S';
    else if constexpr (std::is_same_v<T, jint>) return 'I';
    else if constexpr (std::is_same_v<T, jlong>) return 'J';
    else if constexpr (std::is_same_v<T, jfloat>) return 'F';
    else if constexpr (std::is_same_v<T, jdouble>) return 'D';
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<_jobject, std::remove_cv_t<std::remove_pointer_t<T>>>)
        return 'L';
    else return 0;
}

// The kind of the descriptor at s[*at] ('L' for objects and arrays), *at
// moved past it; 0 when none starts there.
constexpr char next_kind(const char* s, int* at)
{
    const char c = s[*at];
    if (c == 0) return 0;
    ++*at;
    if (c == 'L') {
        while (s[*at] != 0 && s[*at] != ';') ++*at;
        if (s[*at] != ';') return 0;
        ++*at;
        return 'L';
    }
    if (c == '[') {
        const char e = next_kind(s, at);
        return e == 0 || e == 'V' ? 0 : 'L';
    }
    return c == 'Z' || c == 'B' || c == 'C' || c == 'S' || c == 'I' || c == 'J' || c == 'F' || c == 'D' ||
                   c == 'V'
               ? c
               : 0;
}

template <class F>
struct fn_shape {
    static constexpr bool native = false;
};
template <class R, class X, class... P>
struct fn_shape<R(JNIEnv*, X, P...)> {
    static constexpr bool native = std::is_same_v<X, jclass> || std::is_same_v<X, jobject>;
    static constexpr char result = kind_of<R>();
    static constexpr char params[] = {kind_of<P>()..., 0};
};

template <class F>
constexpr bool fits(const char* sig)
{
    using shape = fn_shape<F>;
    if constexpr (!shape::native) {
        return false;
    } else {
        if (sig[0] != '(') return false;
        int at = 1;
        for (const char* p = shape::params; *p; ++p) {
            if (sig[at] == ')') return false;  // the function takes more
            const char k = next_kind(sig, &at);
            if (k == 0 || k == 'V' || k != *p) return false;
        }
        if (sig[at] != ')') return false;  // the signature names more
        ++at;
        const char r = next_kind(sig, &at);
        return r != 0 && r == shape::result && sig[at] == 0;
    }
}

// Never defined: calling it where a constant is needed stops the build.
void signature_does_not_fit_its_function();

template <class F>
struct checked {
    const char* text;
    consteval checked(const char* s) : text(s)
    {
        if (!fits<F>(s)) signature_does_not_fit_its_function();
    }
};

}  // namespace java_sig_check

// One row of a class's table: the method's name, its JNI signature and
// the function that implements it (the signature checked as above).
template <class F>
JNINativeMethod java_native(const char* name, java_sig_check::checked<std::type_identity_t<F>> signature, F* fn)
{
    return {const_cast<char*>(name), const_cast<char*>(signature.text), reinterpret_cast<void*>(fn)};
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
    // Every byte of the text, those after a byte 0 (a U+0000 of the Java
    // string) included.
    size_t size() const { return n_; }

private:
    size_t n_ = 0;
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
