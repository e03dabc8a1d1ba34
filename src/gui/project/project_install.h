// Start-up of the project pane: every editor window gets its pane, the
// projmanager command reaches the project windows, quitting asks about
// edited projects, and a session reads the tree as text.
#pragma once
#include <string>

class OVProjectManagerViewController;

void project_install();
// What the session's state verb shows of the pane's tree: one line per
// shown row, indented two blanks a level, "+" before a closed and "-"
// before an open container, "!" before a file that is gone; then the
// selected rows, "no results" while the filter matches nothing and
// "edited" while the project has unsaved changes.
std::string project_outline_state(const OVProjectManagerViewController* pane);
