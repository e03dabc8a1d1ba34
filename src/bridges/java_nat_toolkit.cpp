// com/orvel/xpi/XPIToolkit: the engine's general services for Java code:
// printing to the Results, polling for Break while Java works, temporary
// names and files, the working directory, name checks, the caller's
// version and number formatting.
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <string>

#include "bridges/java_host.h"
#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/temp_names.h"
#include "interp/syntax/names.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_toolkit_local {
namespace {

// While set, polling does nothing but report the break flag: a caller
// whose own interface is locked runs Java on the main thread around it.
std::atomic<int> poll_suspended{0};

constexpr size_t NAME_MAX_BYTES = 128;
constexpr size_t TMPFILE_TEXT = 4400;

void JNICALL display(JNIEnv* env, jclass, jstring jtext)
{
    java_arg_text text(env, jtext);
    if (!text.ok()) return;
    java_on_main([&] {
        // The level scope lasts to the end of the lambda, so the flush below still runs at result
        // level.
        out_level_scope lv(OUT_RESULT);
        out_sync_class();
        java_print_lines(text.c_str(), out_ovtx);
        out_flush();
    });
}

void print_error(const char* text)
{
    java_on_main([&] {
        out_level_scope lv(OUT_ERROR);
        java_print_lines(text, out_error);
    });
}

void JNICALL error(JNIEnv* env, jclass, jstring jtext)
{
    java_arg_text text(env, jtext);
    if (text.ok()) print_error(text.c_str());
}

jboolean JNICALL error_debug(JNIEnv* env, jclass, jstring jtext)
{
    java_arg_text text(env, jtext);
    // The setting is read in one main-thread job and the text printed in a second. JNI_TRUE means
    // the text went to print_error; with debug off, or an argument that can't be read, nothing is
    // printed.
    if (!text.ok() || !java_on_main([] { return set_debug != 0; })) return JNI_FALSE;
    print_error(text.c_str());
    return JNI_TRUE;
}

jint JNICALL pollstd(JNIEnv*, jclass)
{
    return java_on_main([] {
        // The suspend flag is tested on the main thread, right before the work it guards. While it
        // is set the tick is skipped, but the break flag still goes back, so Java code can stop.
        if (!poll_suspended.load()) util_poll_tick();
        return break_flag;
    });
}

jint JNICALL pollnow(JNIEnv*, jclass)
{
    return java_on_main([] {
        // Same contract as pollstd, with util_pump_events in place of the tick.
        if (!poll_suspended.load()) util_pump_events();
        return break_flag;
    });
}

jstring JNICALL get_temp_name(JNIEnv* env, jclass)
{
    const std::string name = java_on_main([] {
        char buf[32] = {};
        util_tempname_new(buf);
        return std::string(buf);
    });
    return java_str_result(env, name.c_str());
}

jstring JNICALL get_temp_file(JNIEnv* env, jclass)
{
    const std::string path = java_on_main([] {
        // The buffer is sized before the call because util_tmpfile_new gets only a pointer, no
        // length; going through c_str() then drops the unused zeros.
        std::string buf(TMPFILE_TEXT, '\0');
        util_tmpfile_new(buf.data());
        return std::string(buf.c_str());
    });
    return java_str_result(env, path.c_str());
}

jstring JNICALL get_working_dir(JNIEnv* env, jclass)
{
    const std::string dir = java_on_main([] {
        char buf[PATH_MAX];
        // getcwd gives null when it fails; Java then gets an empty string, not null.
        return std::string(getcwd(buf, sizeof buf) ? buf : "");
    });
    return java_str_result(env, dir.c_str());
}

jboolean JNICALL is_valid_name(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return JNI_FALSE;
    return java_on_main([&] {
        // The limit is in bytes: 43 characters of three bytes each make 129 and are refused. The
        // length is tested first, so the name checks never see a longer text.
        return strlen(name.c_str()) <= NAME_MAX_BYTES && syn_check_name_sp(name.c_str(), 0) == 0 &&
               syn_is_reserved(name.c_str()) == 0;
    }) ? JNI_TRUE : JNI_FALSE;
}

// The setting holds hundredths: 1550 gives 15.5. The divisor is a double so that the fraction
// survives.
jdouble JNICALL get_caller_version(JNIEnv*, jclass) { return set_version / 100.0; }

jstring JNICALL format_value(JNIEnv* env, jclass, jdouble value, jstring jformat)
{
    java_arg_text format(env, jformat);
    if (!format.ok()) return nullptr;
    bool valid = false;
    const std::string text = java_on_main([&] {
        // A format longer than FMT_TEXT_MAX bytes is cut, and the parse below judges what remains.
        const std::string f = std::string(format.c_str()).substr(0, FMT_TEXT_MAX);
        // Only a format that passes this parse reaches fmt_to_str. The flag is set by reference
        // inside the job and read after it, which lets null mean a bad format while an empty text
        // stays a possible result.
        valid = syn_fmt_parse(f.c_str(), FMT_ALLOW_NUMERIC, nullptr) == 0;
        if (!valid) return std::string();
        std::string buf(OUT_FMTBUF_SIZE, '\0');
        fmt_to_str(buf.data(), f.c_str(), value);
        return std::string(buf.c_str());
    });
    return valid ? java_str_result(env, text.c_str()) : nullptr;
}

const JNINativeMethod methods[] = {
    java_native("display", "(Ljava/lang/String;)V", display),
    java_native("error", "(Ljava/lang/String;)V", error),
    java_native("errorDebug", "(Ljava/lang/String;)Z", error_debug),
    java_native("pollstd", "()I", pollstd),
    java_native("pollnow", "()I", pollnow),
    java_native("getTempName", "()Ljava/lang/String;", get_temp_name),
    java_native("getTempFile", "()Ljava/lang/String;", get_temp_file),
    java_native("getWorkingDir", "()Ljava/lang/String;", get_working_dir),
    java_native("isValidName", "(Ljava/lang/String;)Z", is_valid_name),
    java_native("getCallerVersion", "()D", get_caller_version),
    java_native("formatValue", "(DLjava/lang/String;)Ljava/lang/String;", format_value),
};

}  // namespace
}  // namespace java_nat_toolkit_local

// A flag, not a counter: nested suspends don't add up, and the first call with 0 resumes polling.
// Any nonzero value is stored as 1.
void java_poll_suspend(int flag) { java_nat_toolkit_local::poll_suspended.store(flag ? 1 : 0); }

// The table has static storage, so the span stays valid after the return.
std::span<const JNINativeMethod> java_nat_toolkit() { return java_nat_toolkit_local::methods; }
