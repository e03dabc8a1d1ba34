// Delayed calls on the main run loop: a call scheduled by an owner under a
// name runs from inside a later event pump, once its delay has passed;
// the owner can cancel its pending calls of a name before they run.
#pragma once
#include <functional>

void kit_delay(const void* owner, const char* what, int ms, std::function<void()> fn);
// Cancels the owner's pending calls of that name (of every name when none).
void kit_delay_cancel(const void* owner, const char* what = nullptr);
bool kit_delay_pending(const void* owner, const char* what);
