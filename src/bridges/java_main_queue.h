// The engine's work asked for by Java code on another thread. The engine
// lives on the main thread; a Java method started with `javacall ..., ui`
// runs on a worker, and whatever it needs of the engine (printing, data,
// macros) is posted here and waited for, while the main thread, waiting
// for the call to end, runs what was posted.
#pragma once
#include <functional>

// Records the calling thread as the engine's main thread (at start-up).
void java_main_mark();
bool java_on_main_thread();
// Runs work on the main thread: at once when called there, else posted to
// the queue and waited for.
void java_run_on_main(const std::function<void()>& work);
// On the main thread: runs what is posted, until *done turns true (which
// another thread sets through java_main_finish).
void java_main_serve_until(const bool* done);
// On the main thread: runs what is posted now, without waiting for more.
void java_main_serve_pending();
// On a worker: sets *done and wakes the main thread's java_main_serve_until.
void java_main_finish(bool* done);
