// The Viewer's two small modal panels: the lookup panel (a command, a
// site, a file: one field, with a Browse button for a path) and the
// keyword panel (keywords and where to search them). Their OK button is
// enabled while the field holds more than blanks, and the text the field
// opens with is selected, so that typing replaces it. A script answers a
// panel inside its run (`panel TEXT [SCOPE]`, `panel cancel`): the text is
// typed into its field and OK pressed, which does nothing while it is off;
// `panel user TEXT KEY` gives real keys instead. The panel is kept
// afterwards as the window "lookupPanel" or "searchPanel", so that a
// session can read what it showed.
#pragma once

// true on OK, with the field's text in buf (cap bytes); the buffer's text
// is the field's first text.
bool ov_lookup_panel(const char* title, const char* label, bool path_control, char* buf, int cap);
// true on OK, with the keywords in buf and the scope (5 local, 6 net,
// 7 both) in *scope, which also gives the scope the panel starts at.
bool ov_search_panel(const char* title, const char* label, int* scope, char* buf, int cap);
