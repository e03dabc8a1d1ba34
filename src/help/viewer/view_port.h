// What the Viewer code asks of the interface, in its own words: every
// request goes to the text-window port (text_port.h) but opening URLs and
// files with the desktop, which goes through the opener hook below.
// Without a port (the console) each call does nothing and answers as a
// window that was not there would.
#pragma once
#include <cstdint>

#include "help/text_port.h"

// Opens a URL (destination null) or a file at a destination ("page=3",
// "nameddest=uintro" or empty) with the desktop's application; false when
// no application could open it. Empty: nothing can be opened.
extern bool (*view_opener_hook)(const char* url_or_path, const char* destination);

// ---- The calls the Viewer code makes ----------------------------------------------

bool vp_console();
// A modal alert attached to w (or none): its type, message, informative
// text (or none) and up to two button keys (none: OK alone); the index of
// the button pressed (1 the second). Texts are the interface's keys; a key
// whose text takes arguments is followed by them, each after a tab.
int vp_alert(int type, wininfodf* w, const char* message, const char* informative, const char* button1,
             const char* button2);
bool vp_view_make(wininfodf* w, bool new_window);
void vp_view_destroy(wininfodf* w);
void vp_command_field(wininfodf* w, const char* text);
void vp_label(wininfodf* w, const char* label);
// The Viewer's Window-menu item made or retitled (title), or removed (null).
void vp_menu_item(wininfodf* w, const char* title);
void vp_toolbar(wininfodf* w, int tag, bool on);
void vp_redraw(wininfodf* w);
void vp_redraw_rect(wininfodf* w, win_rect r);
void vp_needs_refresh(wininfodf* w, bool on);
void vp_setup_scroll(wininfodf* w);
void vp_busy(wininfodf* w, bool busy);
void vp_status(wininfodf* w, const char* text, int pos);
int vp_cursor(wininfodf* w);
void vp_set_cursor(wininfodf* w, int cursor);
void vp_submit_command(const char* text);
// The record's window put in front (only_if_hidden: only when not visible).
void vp_show(wininfodf* w, bool only_if_hidden);
bool vp_modal_up();
// A view without a window attached to w for measuring it; false when none.
bool vp_measuring_view(wininfodf* w);
void vp_preferences(int index);
// The lookup and keyword panels (see textwin_port); false on Cancel or
// without a port.
bool vp_lookup_panel(const char* title, const char* label, bool path_control, char* buf, int cap);
bool vp_search_panel(const char* title, const char* label, int* scope, char* buf, int cap);
void vp_pump();
// 3 while the graph editor is active.
int vp_gui_state();
bool vp_default_bool(const char* key);
void vp_set_default_bool(const char* key, bool value);
