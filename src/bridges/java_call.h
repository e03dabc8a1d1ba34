// Running a static Java method int m(String[]) of any class on the class
// path, with an argument text cut into tokens as the command language cuts
// its lines.
#pragma once
#include <cstdint>

// The call on the calling thread, or with ui on a new worker thread while
// the calling (main) thread serves the engine work the Java side posts.
// The method's integer, or the code of a failure (5100 after a Java
// exception, its trace printed).
int32_t java_call_main(const char* cls, const char* method, const char* args, int ui);
// The call itself, on the calling thread.
int32_t java_call_main_now(const char* cls, const char* method, const char* args);
