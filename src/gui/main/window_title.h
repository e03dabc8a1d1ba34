// The main window's title follows the dataset's file: the name is
// recorded after every command and whenever data are loaded, saved or
// cleared, and shown when it changed; inside a long command (no force) at
// most once in five seconds, so that a loop of loads does not flicker.
#pragma once

// Records the current dataset name (at most 5286 bytes) as changed.
void gui_set_dataset_name(const char* name);
// Shows the recorded name when it changed: at once with force, else once
// five seconds have passed since the last change of title.
void mw_title_refresh(int force);
// The title from a path (normalised; none: the program's name alone).
void gui_set_title_path(const char* path);
const char* gui_title_path();
// The clock of the five-second rule, in seconds; a unit sets its own
// (null: the steady clock).
void mw_title_set_clock(double (*now)());
