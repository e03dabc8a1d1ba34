// The Viewer's link dispatcher: every request to show something in a
// Viewer (a link, view and _view, a menu topic, the dialog system) picks
// or makes its Viewer, is classified by kind or link word, and either runs
// a dialog, a manual, an external link or a command, or fills a new page,
// records it in the history and shows it at its "##" fragment.
#pragma once
#include <cstdint>

struct wininfodf;

// 1 when a page was shown, else 0; *w becomes the Viewer the request went
// to (a named one, or a new one).
int view_dispatch(wininfodf** w, const char* text, int kind);

// The remembered text of the file-to-view dialog: copies it into dst (cap
// bytes) when dst is given, and sets it from text when text is given.
void view_file_text(char* dst, int cap, const char* text);

// Opens a dialog of the dialog-box language by name, with its message and
// instance name: 0, or a return code that the dialog system reports. Empty
// until the dialog system comes: a dialog link then does nothing.
extern int32_t (*view_dialog_open_hook)(const char* name, const char* instance, const char* message);
