// The line editor of the terminal: GNU readline in its callback form, so
// that the engine's event loop keeps running while a line is typed.
//
// Keys are readline's own (Up/Down recall, Ctrl-A/E/K/U/W, Ctrl-R search,
// and whatever ~/.inputrc binds under the name "orvel"); Tab completes the
// names of the variables of the dataset in memory and, when none fits, file
// names. The recall list is the review ring's: every line the engine
// records comes here (le_history_add) and is kept in the user's data folder
// for the next session.
#pragma once

#include <string>

// Shows the prompt on the current screen line (erasing what is there) and
// starts reading a line into the editor, with text already typed. When the
// line is complete the editor stops and calls done with it (null for the end
// of input on an empty line).
void le_start(const std::string& prompt, const std::string& text, void (*done)(const char* line));
bool le_active();
// Keys read from the terminal; the editor acts on them in le_read_keys
// while a line is being typed, and keeps the rest for the next line.
void le_add_keys(const char* bytes, size_t n);
bool le_has_keys();
void le_read_keys();
// Stops editing and erases the line from the screen; returns what was typed.
std::string le_suspend();
// Break: keys typed ahead are dropped; at the prompt the line too, and the
// cursor goes to a new line.
void le_discard();
// The terminal changed its size.
void le_resized();

// The recall list: loads the saved history at the first call (also into
// the review ring through add_to_ring), adds a line, saves.
void le_history_load(void (*add_to_ring)(const char* line));
void le_history_add(const char* line);
// Stops editing and writes what is not yet saved; before the process ends.
void le_shutdown();
