// Work that must run on the main thread, asked for from any thread: the
// caller waits until a pump of the main thread has run it (the pump that
// holds user input runs it too). On the main thread it runs at once.
#pragma once
#include <functional>

void kit_main_call(const std::function<void()>& fn);
bool kit_is_main_thread();
