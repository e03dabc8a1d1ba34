// The File menu's recent files: the files that use and save (and the
// window command) opened, newest first, at most 20, then a separator and
// the Clear item. They are kept in the preference group "Recent_Files"
// under the keys "0" (the newest) to "19", each path in double quotes.
#pragma once

class QAction;
class QMenu;
class QWidget;

constexpr int GUI_RECENT_FILES_MAX = 20;
constexpr const char* GUI_RECENT_FILES_GROUP = "Recent_Files";

// The submenu "OpenRecent" (holding only its Clear item) under the parent;
// it becomes the menu the engine's list goes to.
QMenu* gui_recent_files_make_menu(QWidget* parent);
QMenu* gui_recent_files_menu();

// Puts the path at the top of the menu's list: nothing in batch mode, for
// level -2, or for a level of 0 or more while a do-file or program runs
// (or the level is below their depth); a path already listed moves up.
void gui_recent_files_add(QMenu* m, const char* path, int level);
// The list from the preferences (key "0" ends at the top) and back.
void gui_recent_files_load(QMenu* m, const char* group);
void gui_recent_files_save(QMenu* m, const char* group);
// One closing and one opening double quote taken off; made absolute
// unless it is a web address. dst holds ORVEL_PATH_BUFFER bytes.
void gui_recent_path_normalize(char* dst, const char* path);
// At start-up: the File menu's list from the preferences.
void gui_init_recent_files();
// The engine's slot: the File menu's list.
void gui_recent_files_add_qt(const char* path, int level);

// The menu's actions: a file entry opens its file through the Command
// pane's opener (a file gone away is reported); Clear keeps only itself.
void openRecentFilesAction(QAction* item);
void clearRecentFilesMenuAction(QMenu* m);
