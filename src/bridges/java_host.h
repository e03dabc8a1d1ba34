// The one Java virtual machine of the run. The runtime library is opened
// at the first Java call, the machine created then and kept until the
// program ends, the program's native classes registered with it; every
// thread that calls Java later is attached to it. Every Java call follows
// one pattern: java_env_get, look classes and methods up, call, release
// the local references, return java_exc_check.
#pragma once
#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings.h"

// Room for the machine's class path.
constexpr size_t JAVA_CLASSPATH_SIZE = 512000;

// Creates the machine on first use, else attaches the calling thread;
// 0 with *env set, or 909, 5001 to 5005 (message printed) or 5100 (a
// native class could not be registered; its trace printed).
int32_t java_env_get(JNIEnv** env);
// Detaches the calling thread, for a worker thread that ends: a thread
// that lives on stays attached.
void java_thread_detach();
// When a Java exception is pending: its trace printed, cleared, 5100;
// else rc.
int32_t java_exc_check(JNIEnv* env, int32_t rc);
// Prints the pending exception's stack trace as error text.
void java_exc_print(JNIEnv* env);
// The standard message of rc, printed on the main thread; rc.
int32_t java_err_main(int32_t rc);
// Calls printer for each line of text, a newline after each line that
// ended with a line feed (a carriage return before it dropped); flushes.
void java_print_lines(const char* text, int32_t (*printer)(const char*));
// Asks Java to collect garbage; 0 without starting a machine when none runs.
int32_t java_gc();
// java_env_get, and with request the Java collector run.
int32_t java_gc_call(int request);
// 1 once the machine has been created.
int java_vm_exists();

int32_t java_heap_init();
int32_t java_heap_max();
// The settings' own bounds: set refuses a maximum below the floor and
// returns to the default when given no number.
constexpr int32_t java_heap_max_floor() { return SET_JAVA_HEAP_MIN; }
constexpr int32_t java_heap_max_default() { return SET_JAVA_HEAP_DEFAULT; }
// The runtime library to load: the preference, a Java home's library when
// it names a folder, else the one under the installation's utilities
// folder when present, else the system's OpenJDK 17.
std::string java_vm_path();
// The start options of the machine, in the order it is given them.
std::vector<std::string> java_vm_options(const char* classpath);
// The machine's "java.class.path" into buf (size bytes); buf unchanged
// when no machine can be had.
char* java_query_classpath(char* buf, int size);
// The machine's total heap in bytes; 0 when no machine can be had.
double java_query_heap_total();
