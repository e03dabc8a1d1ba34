/*
 * Starts the Java machine on the first request for an environment, attaches later callers to it,
 * and turns Java failures into printed text and return codes. The first java_env_get picks a
 * runtime library, loads it, builds the options and registers the natives; later calls find the
 * machine in the shared state and only attach the calling thread. Messages are handed to the main
 * thread whichever thread fails, so a worker's report waits until the main thread serves its
 * queue. Exceptions are cleared before further lookups, since JNI forbids most calls while one is
 * pending.
 */
#include "bridges/java_host.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "bridges/java_main_queue.h"
#include "bridges/java_natives.h"
#include "bridges/java_text.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/sandbox.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "interp/sys/searchpath.h"

namespace {

constexpr size_t OPTION_TEXT_SIZE = 512100;
constexpr char SYSTEM_JVM[] = "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so";
constexpr char TRACE_MISSING[] = "stacktrace not available\n";

using create_vm_fn = jint (*)(JavaVM**, void**, void*);

struct java_host_state {
    JavaVM* vm = nullptr;  // never destroyed while the program runs
};
java_host_state jh;

// Error text printed on the main thread, whichever thread asks.
void say_error(const char* text)
{
    // The hand-over returns only after the work has run, so capturing text by reference is enough
    // even when the caller frees it right afterwards.
    java_run_on_main([&] {
        out_level_scope lv(OUT_ERROR);
        out_text(text);
    });
}

void say_debug_level(int level)
{
    if (!set_debug) return;
    // The longest line needs 25 bytes: 12 for the words and blanks, 11 for the lowest int, the
    // line feed and the terminator.
    char line[32];
    snprintf(line, sizeof line, "error level %d\n", level);
    say_error(line);
}

bool is_dir(const std::string& p)
{
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Anything that exists and is not a folder counts, and stat follows symbolic links, so a link to a
// library passes too.
bool is_file(const std::string& p)
{
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Opens the runtime and takes its creation function: 0, or 5004 (nothing
// there), 5002 (not loadable), 5003 (no creation function).
int32_t load_runtime(create_vm_fn* create)
{
    std::string path = java_vm_path();
    // A symbolic link stands for its target, followed to its end.
    char real[PATH_MAX];
    // The resolved path is what the folder test and the loader see. A path that does not exist
    // fails here already, with the same code as a missing library file below.
    if (path.empty() || !realpath(path.c_str(), real)) return 5004;
    std::string target = real;
    // A folder is a Java home: its server runtime is the library.
    if (is_dir(target)) target += "/lib/server/libjvm.so";
    if (!is_file(target)) return 5004;
    // The library stays loaded for the run: a machine cannot outlive it.
    void* lib = dlopen(target.c_str(), RTLD_NOW);
    // RTLD_NOW resolves the library's function references during loading, so a library with
    // unresolved ones is reported here as 5002 and not at some later call.
    if (!lib) return 5002;
    *create = reinterpret_cast<create_vm_fn>(dlsym(lib, "JNI_CreateJavaVM"));
    return *create ? 0 : 5003;
}

int32_t create_vm(JNIEnv** env)
{
    // No Java machine starts in a harness's sandbox unless it asked for one.
    if (sandbox_java_refused()) return java_err_main(5004);
    std::unique_ptr<char[]> classpath(new (std::nothrow) char[JAVA_CLASSPATH_SIZE]);
    std::unique_ptr<char[]> option_text(new (std::nothrow) char[OPTION_TEXT_SIZE]);
    if (!classpath || !option_text) {
        say_error("Unable to allocate memory for classpath\n");
        return 909;
    }
    // The last argument 0 keeps a LANG that the user has set; the value is only a default, put in
    // place before the machine starts.
    setenv("LANG", "en_US.UTF-8", 0);
    if (int32_t rc = path_java_classpath(classpath.get(), JAVA_CLASSPATH_SIZE)) return java_err_main(rc);
    create_vm_fn create = nullptr;
    if (int32_t rc = load_runtime(&create)) return java_err_main(rc);

    std::vector<std::string> texts = java_vm_options(classpath.get());
    std::vector<JavaVMOption> options(texts.size());
    // Each option points into the string held by texts, so texts must stay alive and unchanged
    // until the creation call returns.
    for (size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_TRUE;
    JavaVM* vm = nullptr;
    // The machine takes the interrupt, termination and hang-up signals for
    // its own shutdown, which would end the program on Break: the engine's
    // handlers are put back once it is made.
    constexpr int kept_signals[] = {SIGINT, SIGTERM, SIGHUP};
    // The array size and the loop bounds below must match the number of entries in kept_signals.
    struct sigaction kept[3];
    // A null new action only reads the present handler; nothing is changed before the machine is
    // made.
    for (int i = 0; i < 3; ++i) sigaction(kept_signals[i], nullptr, &kept[i]);
    const jint made = create(&vm, reinterpret_cast<void**>(env), &args);
    // This comes before the result is tested, so the handlers are put back after a failed creation
    // as well.
    for (int i = 0; i < 3; ++i) sigaction(kept_signals[i], &kept[i], nullptr);
    // On failure jh.vm stays null, so the next java_env_get tries again from the start.
    if (made < 0) return java_err_main(5003);
    jh.vm = vm;
    return java_register_natives(*env);
}

void print_trace_text(JNIEnv* env, jstring trace)
{
    // An environment belongs to its own thread, so the Java text is converted here on the calling
    // thread; only the plain C text crosses to the main thread.
    char* text = java_str_to_c(env, trace);
    if (text) {
        java_run_on_main([&] {
            java_print_lines(text, out_error);
            out_flush();
        });
        free(text);
    }
}

}  // namespace

// Megabytes, at least 16: a setting of 8 gives -Xms16M.
int32_t java_heap_init() { return set_java_heapinit < 16 ? 16 : set_java_heapinit; }

int32_t java_heap_max()
{
    // The maximum is never below the initial heap, then raised to the floor if still smaller. An
    // initial heap of 2048 with a maximum setting of 1024 gives 2048, provided the floor is no
    // higher.
    int32_t m = set_java_heapmax > java_heap_init() ? set_java_heapmax : java_heap_init();
    return m < java_heap_max_floor() ? java_heap_max_floor() : m;
}

std::string java_vm_path()
{
    std::string path = set_java_vmpath;
    if (path.empty()) {
        const char* orvel = path_sysdir_by_id(SYSDIR_ORVEL);
        // The folder text is joined without a separator, so it has to end in a slash of its own.
        std::string shipped = std::string(orvel ? orvel : "") + "utilities/java/lib/server/libjvm.so";
        // The test for an empty folder keeps a relative path from being used when the installation
        // folder is unknown.
        return orvel && *orvel && is_file(shipped) ? shipped : SYSTEM_JVM;
    }
    return path;
}

std::vector<std::string> java_vm_options(const char* classpath)
{
    std::vector<std::string> o;
    o.push_back(std::string("-Djava.class.path=") + classpath);
    o.push_back("-Xms" + std::to_string(java_heap_init()) + "M");
    o.push_back("-Xmx" + std::to_string(java_heap_max()) + "M");
    o.push_back("-Xss2M");
    // Collectors that newer runtimes no longer have: with unrecognised
    // options ignored they are passed over silently.
    o.push_back("-XX:+UseParNewGC");
    o.push_back("-XX:+UseConcMarkSweepGC");
    o.push_back("-XX:MinHeapFreeRatio=40");
    o.push_back("-XX:MaxHeapFreeRatio=70");
    o.push_back("-XX:ErrorFile=/dev/null");
    // The debugging agent listens on the loopback interface only.
    if (set_java_debugger) o.push_back("-agentlib:jdwp=transport=dt_socket,server=y,suspend=n,address=127.0.0.1:8001");
    if (set_java_jconsole) o.push_back("-Dcom.sun.management.jmxremote");
    return o;
}

int java_vm_exists() { return jh.vm != nullptr; }

int32_t java_env_get(JNIEnv** env)
{
    // Attaching a thread that is already attached just returns its environment, so callers need
    // not track whether they have called before.
    if (jh.vm) {
        if (jh.vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr) < 0) return java_err_main(5005);
        return 0;
    }
    return create_vm(env);
}

void java_thread_detach()
{
    if (jh.vm) jh.vm->DetachCurrentThread();
}

int32_t java_err_main(int32_t rc)
{
    java_run_on_main([&] { err_rc(rc); });
    // Handing rc back lets a caller print the message and return the code in one statement.
    return rc;
}

void java_print_lines(const char* text, int32_t (*printer)(const char*))
{
    // As an example, a carriage return and line feed between "a" and "b" gives printer("a"), a
    // newline, then printer("b") with no newline after it. Empty lines in the middle still reach
    // printer, as empty text.
    std::string line;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            printer(line.c_str());
            out_newline();
            line.clear();
        } else {
            line += *p;
        }
    }
    if (!line.empty()) printer(line.c_str());
    out_flush();
}

// Whatever a failed step leaves pending is cleared, never described: Java
// would describe it on the process's own error stream, outside the Results
// and the logs.
void java_exc_print(JNIEnv* env)
{
    jthrowable exc = env->ExceptionOccurred();
    if (!exc) return;
    // The reference in exc keeps the exception object usable after this; without the clearing, the
    // class and method lookups below could not be made.
    env->ExceptionClear();
    jclass exc_class = env->GetObjectClass(exc);
    if (!exc_class) {
        say_error(TRACE_MISSING);
        // The levels 1, 2 and 3 tell which step failed: the exception's class, the toolkit class
        // or its trace method.
        say_debug_level(1);
        env->DeleteLocalRef(exc);
        env->ExceptionClear();
        return;
    }
    env->DeleteLocalRef(exc_class);
    jclass toolkit = env->FindClass("com/orvel/xpi/XPIToolkit");
    if (!toolkit) {
        say_error(TRACE_MISSING);
        say_debug_level(2);
        env->ExceptionClear();
        env->DeleteLocalRef(exc);
        return;
    }
    jmethodID m = env->GetStaticMethodID(toolkit, "stackTraceToString", "(Ljava/lang/Exception;)Ljava/lang/String;");
    if (!m) {
        say_error(TRACE_MISSING);
        say_debug_level(3);
        env->DeleteLocalRef(toolkit);
        env->DeleteLocalRef(exc);
        env->ExceptionClear();
        return;
    }
    auto trace = static_cast<jstring>(env->CallStaticObjectMethod(toolkit, m, exc));
    env->DeleteLocalRef(toolkit);
    env->DeleteLocalRef(exc);
    // Drops an exception that the trace method itself may have thrown, so reporting one failure
    // does not leave another pending.
    env->ExceptionClear();
    if (trace) {
        print_trace_text(env, trace);
        env->DeleteLocalRef(trace);
    }
}

int32_t java_exc_check(JNIEnv* env, int32_t rc)
{
    // With nothing pending the caller's rc passes through; a pending exception replaces it with
    // 5100, even when rc was already an error.
    if (!env->ExceptionCheck()) return rc;
    java_exc_print(env);
    env->ExceptionClear();
    return 5100;
}

int32_t java_gc_call(int request)
{
    JNIEnv* env = nullptr;
    if (int32_t rc = java_env_get(&env)) return rc;
    // With request 0 the call only makes sure that a machine exists and this thread is attached.
    if (request) {
        if (jclass toolkit = env->FindClass("com/orvel/xpi/XPIToolkit")) {
            if (jmethodID m = env->GetStaticMethodID(toolkit, "callGC", "()V")) env->CallStaticVoidMethod(toolkit, m);
            env->DeleteLocalRef(toolkit);
        }
    }
    if (env->ExceptionCheck()) {
        java_exc_print(env);
        env->ExceptionClear();
        return java_err_main(5100);
    }
    return 0;
}

int32_t java_gc() { return jh.vm ? java_gc_call(1) : 0; }

char* java_query_classpath(char* buf, int size)
{
    JNIEnv* env = nullptr;
    if (java_env_get(&env)) return buf;
    // Emptied only once an environment is at hand, so a lookup that fails later leaves an empty
    // text, not the old contents.
    buf[0] = 0;
    jclass system = env->FindClass("java/lang/System");
    // Each step runs only if the one before gave a result, so no lookup is made with an exception
    // pending; whatever failed is printed and cleared by the check at the end.
    jmethodID m = system ? env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;")
                         : nullptr;
    jstring key = m ? env->NewStringUTF("java.class.path") : nullptr;
    auto value = key ? static_cast<jstring>(env->CallStaticObjectMethod(system, m, key)) : nullptr;
    if (value) {
        const char* utf = env->GetStringUTFChars(value, nullptr);
        if (utf) {
            str_lcopy(buf, utf, static_cast<size_t>(size));
            env->ReleaseStringUTFChars(value, utf);
        }
        env->DeleteLocalRef(value);
    }
    if (key) env->DeleteLocalRef(key);
    if (system) env->DeleteLocalRef(system);
    java_exc_check(env, 0);
    return buf;
}

double java_query_heap_total()
{
    JNIEnv* env = nullptr;
    if (java_env_get(&env)) return 0;
    double total = 0;
    jclass runtime = env->FindClass("java/lang/Runtime");
    jmethodID get = runtime ? env->GetStaticMethodID(runtime, "getRuntime", "()Ljava/lang/Runtime;") : nullptr;
    jobject rt = get ? env->CallStaticObjectMethod(runtime, get) : nullptr;
    jmethodID m = rt ? env->GetMethodID(runtime, "totalMemory", "()J") : nullptr;
    // This is the heap Java holds at the moment, which can grow up to the maximum, and not the
    // maximum itself.
    if (m) total = static_cast<double>(env->CallLongMethod(rt, m));
    if (rt) env->DeleteLocalRef(rt);
    if (runtime) env->DeleteLocalRef(runtime);
    java_exc_check(env, 0);
    return total;
}
