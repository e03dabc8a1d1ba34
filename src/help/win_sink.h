// Rendered output into a text window: the output-stream sink that stores
// lines in the record's buffer and follows them, collects a Viewer page's
// link lists and pauses the Results window at --more--; and clearing the
// Results window.
#pragma once
#include <cstdint>

#include "help/text_window.h"

// The output-stream callback; user is the window's wininfodf.
int32_t win_sink(void* user, const uint8_t* data, int op);
// Schedules the view's scroll check after seconds.
void win_schedule_scroll(wininfodf* w, double seconds);
// The view's scroll check ran: no check is pending any more.
void win_scroll_check(wininfodf* w);
// The interval the sink uses: shorter while commands are typed than while
// a do-file runs.
double win_scroll_interval();
// Empties the Results window (a new ring).
void win_clear_results();
// Called when a --more-- wait should end at once (a clearmore link).
void win_clear_more();

// Re-evaluates the link under the pointer after the last line was redrawn;
// filled by the module that keeps links under the pointer (empty: nothing).
extern void (*win_hover_hook)(wininfodf* w, int x, int y);
