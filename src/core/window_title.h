// The window title that follows the dataset's file: the engine records the
// current dataset's name (the global S_FN) as commands change it, and the
// desktop's title shows it. Names arriving in quick succession during a
// long command update the title at most every 5 seconds; the refresh
// around each command line shows the latest name at once.
#pragma once
#include <cstddef>
#include <string>

constexpr size_t GUI_TITLE_NAME_MAX = 5286;  // bytes of a name kept

// Records the current dataset name (null or "" for none; cut at the
// limit on a character boundary).
void gui_set_dataset_name(const char* name);
// Shows the current name when it changed since the last shown; without
// force not within 5 seconds of the last title change.
void gui_refresh_title(int force);
// A path as the title and the recent files keep it: one closing and one
// opening double quote taken off, then made absolute against the working
// directory unless it is a web address.
std::string gui_recent_path_normalize(const char* path);
// The title's path (normalised as shown), "" when none.
const char* gui_title_path();
// Puts the title state back as start-up leaves it, with the clock the
// 5-second rule reads (seconds; null for the steady clock). For tests.
void gui_title_reset(double (*clock)());
