// The window command's manage requests that the main window's panes, the
// Viewers and printing answer; the rest go on to the shell's answers
// (shell_window_cmd). Installed after the shell's.
#pragma once

void mw_manage_install();
