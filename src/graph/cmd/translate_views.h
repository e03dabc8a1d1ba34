// With the desktop program, a text file prints through its print view (a
// PDF written by the window system's printing) rather than the pager's own
// PDF writer, which stays for sessions without one.
#pragma once
#include <cstdint>

struct trpsdf;

// Whether an interface's print view is there.
bool tr_views_print();
// Prints src (markup unless raw) with the translator's settings w to the
// PDF target; 0, or the return code after the message.
int32_t tr_prn_through_views(const trpsdf& w, const char* src, const char* target, bool replace, bool raw, bool report);
// The Results window printed the same way (its selection aside).
int32_t tr_results_through_views(const trpsdf& w, const char* target, bool replace, bool report);
