// The desktop's side of the window commands (src/gui/cmd): the stop box,
// the file panels that fopen and fsave run, the User menu's slots, window
// management, and the Translate dialog the File menu opens.
#pragma once

// Fills the window commands' slots (gui_cmd_hooks).
void shell_window_cmd_install();

// The Translate window: run with the current line size; OK with both
// names submits translate of the two files at the line size entered.
void gui_translate_dialog();
