// Named notifications posted on the main thread: every window observes the
// engine's busy state and similar changes by name, without knowing who
// posts them. Posting calls the observers at once, in the order they
// registered; the names posted are also kept for a scripted session.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Calls fn whenever a notification of that name is posted, until the owner
// stops observing.
void kit_observe(const char* name, const void* owner, std::function<void()> fn);
// Ends every observation of the owner (of that name only when one is given).
void kit_unobserve(const void* owner, const char* name = nullptr);
void kit_post(const char* name);
// The names posted since the last call, oldest first.
std::vector<std::string> kit_posted_take();
