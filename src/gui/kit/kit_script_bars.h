// Session verbs that read where the windows stand from the X server
// itself and what the menu bar shows: a window's bars covered by a window
// in front of it, the bar's menu titles.
#pragma once
#include <string>

// `xbars`: the shown windows from the back to the front, as the X server
// stacks them, then each bar (menu bar, toolbar) of another window that
// the window in front covers, by the frames the server holds (a window
// manager's border and title included); "front covers no bar" when none.
std::string kit_script_xbars();
// `barmenus`: the titles of the menus the bar shows, in its order; with
// keys, a line for each: its object name and the keys that open it
// ("none").
std::string kit_script_bar_menus(bool keys = false);
