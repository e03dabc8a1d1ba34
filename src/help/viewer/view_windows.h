// Viewer windows: the records of the open Viewers, their numbers and
// names, opening and closing them, the history of up to 20 pages (back,
// forward, refresh), the menu and toolbar commands of a Viewer and the
// labels shown for its page. Showing a new page is view_dispatch's
// (view_dispatch.h); view_open is the door the rest of the program uses.
#pragma once
#include <cstdint>

#include "help/text_window.h"

// Set while one Viewer request runs: a second one is refused.
extern bool view_request_active;
// Whether the pointing hand shows (cleared whenever a request starts).
extern bool view_hand_state;
// Set while _view's own request runs: the engine is busy with that very
// request, which the Viewer's busy checks do not count (the window layer
// still sees a busy engine and keeps pumping without waiting).
extern bool view_own_request;
// The engine is busy with something else than the Viewer's own request.
bool view_engine_busy();

// Shows text (kind, or a link word for a negative kind) in *w, which
// view_dispatch may change to another Viewer. 1 when shown, else 0; a
// record left without a page or view is freed then.
int view_open(wininfodf** w, const char* text, int kind);
// The same in a new Viewer record.
int view_open_new(const char* text, int kind);

// The first open Viewer (the interface's order), or null.
wininfodf* view_first();
// view_first, or a new Viewer record when none is open.
wininfodf* view_target_window();
// Calls fn for every open Viewer (over a copy of the list) until it
// returns non-null: that result, or null.
wininfodf* view_each(wininfodf* (*fn)(wininfodf* w, void* data), void* data);
wininfodf* view_each_first_cb(wininfodf* w, void* data);
wininfodf* view_each_maxnum_cb(wininfodf* w, void* data);
wininfodf* view_match_name_cb(wininfodf* w, void* data);
// A named Viewer matches only its name; an unnamed one "#" and its number,
// or its label.
wininfodf* view_find_named(const char* name);
// Closes the Viewer of that name ("_all": every one).
void view_close_named(const char* name);

// The number of open Viewers (those with a view).
int view_open_count();

// Frees the page buffers of every history entry and then the record.
void view_destroy(wininfodf* w);
// The record's window goes: its Window-menu item, its view and its
// history; the record too unless it is the template or is kept.
void view_close_window(wininfodf* w);
// Frees the page buffers of every history entry, and the history.
void view_history_free(wininfodf* w);
// Makes the history (20 entries, none used); false after the alert.
bool view_history_make(wininfodf* w);

void view_show_window(int flag, wininfodf* w);
void view_setup(wininfodf* w);
// Sets the record up on a view made only to learn its size, which goes
// again at once (a page is filled before its window exists).
void view_measure(wininfodf* w);
void view_set_button(wininfodf* w, int n, int state);
void view_show_target(wininfodf* w);
void view_set_title(wininfodf* w);
void view_update_chrome(wininfodf* w);
void view_history_show(wininfodf* w, int n);
void view_back(wininfodf* w);
void view_forward(wininfodf* w);
void view_refresh(wininfodf* w);
int view_refresh_if_help(wininfodf* w);
void view_command(wininfodf* w, int code);
void view_busy_msg(wininfodf* w);

// The command a page stands for ("help regress##syntax"), and the label
// of the page's tab ("(mine) help regress"), into dst (cap bytes).
void view_page_command(int kind, const char* target, const char* fragment, char* dst, int cap);
void view_page_label(const wininfodf* w, char* dst, int cap);

// _view's request: the rest of the command line opened in the target
// Viewer with kind -2 ("contents" as help when empty). 1 when a request is
// already running (after the alert), else 0.
int view_open_text(const char* line);
// The Viewer menu's "open a file" item: the lookup dialog (kind 7) in a
// new Viewer, preset with the open log's file name.
void view_open_view_dialog();
