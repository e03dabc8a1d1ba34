// What leaves the text window: the Help and Viewer menus' fixed topics,
// the lookup and keyword dialogs, the program's PDF manuals and URLs or
// files opened with the desktop's applications.
#pragma once
#include <cstdint>

// The Help and Viewer menus' topics by menu code (5, 1000 to 1012, 1050).
void view_open_topic(int code);

// The lookup dialog on buf (cap bytes, at most 255 used): 0 on OK with the
// trimmed text back in buf, 1 on Cancel.
int view_lookup_dialog(char* buf, int cap, const char* title, const char* label, bool path);
// The keyword dialog: 14 on OK with "keywords[, local|net]" in result
// (cap bytes), 0 on Cancel. The keywords and the scope are remembered.
int view_keyword_dialog(char* result, int cap, int scope_flag);
// The remembered keywords and scope (5 local, 6 net, 7 both) as a search
// argument; 14, or 0 for a scope the search does not know.
int view_keyword_again(char* result, int cap);
// The help-search fields share the dialog's memory: a text typed there
// (null keeps the one remembered; cut to 255 bytes between characters)
// and the scope their menus choose (anything but 5 to 7 keeps it).
void view_keyword_set(const char* text, int scope);
int view_keyword_scope();

// Opens a manual of the docs folder at a page (mode 1) or a named
// destination (mode 2; destination "nameddest=..." or "page=...", or
// empty for the start).
void view_open_pdf(const char* file, const char* destination);
// Opens a link's URL or path: web addresses at once, anything else only
// after the user agrees to it.
void view_browse(const char* text);

// The address of the page on PDF documentation that the no-reader alert
// points to.
extern const char VIEW_PDF_HELP_URL[];
