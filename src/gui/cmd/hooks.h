// The desktop's side of the window commands: what the commands ask of the
// windows, filled by the desktop program at start-up (src/gui/shell,
// shell_window_cmd_install). Without a desktop the slots stay empty and the
// commands answer as in a batch run.
#pragma once
#include <string>
#include <vector>

// A file panel the window command asks for.
struct gui_panel_request {
    bool save = false;
    std::string title;
    // Label and pattern list ("*.dta;*.gph") in turn.
    std::vector<std::string> filters;
    // The save panel's folder and proposed name (from the macro's value).
    std::string directory;
    std::string name;
};

// What the manage subcommands ask of the windows.
enum gui_manage_op : int {
    GUI_MANAGE_CLOSE_DOEDITOR,
    GUI_MANAGE_FORWARD_RESULTS,
    GUI_MANAGE_FORWARD_GRAPH,    // arg: the graph's name or ""
    GUI_MANAGE_FORWARD_COMMAND,
    GUI_MANAGE_FORWARD_REVIEW,
    GUI_MANAGE_FORWARD_VARIABLES,
    GUI_MANAGE_FORWARD_VIEWER,   // arg: the Viewer's name or ""
    GUI_MANAGE_FORWARD_DOEDITOR,
    GUI_MANAGE_MINIMIZE,
    GUI_MANAGE_RESTORE,
    GUI_MANAGE_UPDATE_VARIABLES,
    GUI_MANAGE_PREFS_LOAD,       // arg: the set's name; 0, 1 (not read) or 2 (there but damaged)
    GUI_MANAGE_PREFS_SAVE,       // arg: the set's name; 0 or 1 (not written)
    GUI_MANAGE_PREFS_DEFAULT,
    GUI_MANAGE_PRINT_GRAPH,
    GUI_MANAGE_PRINT_VIEWER,
    GUI_MANAGE_PRINT_RESULTS,
    GUI_MANAGE_DOCKLABEL,        // arg: the badge's text, "" to clear it
};

struct gui_cmd_hooks_t {
    // The stop box: kind 0 stop, 1 note, 3 are-you-sure, 4 abort; answers
    // 0 for OK, 1 for Cancel (stop and abort always 1).
    int (*stopbox)(int kind, const char* t1, const char* t2, const char* t3, const char* t4) = nullptr;
    // Runs the panel: 1 with the path chosen, 0 when cancelled.
    int (*file_panel)(const gui_panel_request& request, std::string* path) = nullptr;
    // The User menu's menus by normalised key ("ovUser", "ovUserData", a
    // submenu's name), null when none; a fixed submenu found loses its
    // placeholder.
    void* (*menu_find_user)(const char* key) = nullptr;
    // The User menu as at start: its three fixed submenus, each with the
    // placeholder, and nothing after them.
    void (*menu_clear_user)() = nullptr;
    // A submenu of that title and name appended to parent; its menu.
    void* (*menu_add_submenu)(const char* title, const char* name, void* parent) = nullptr;
    // An item appended to the menu (its title the text after the title
    // rule of wmenu_title, its name the text as given, its action what
    // choosing it does); with title and action null a separator. The item,
    // or null when it could not be made.
    void* (*menu_add_item)(const char* title, const char* name, const char* action, void* menu) = nullptr;
    void (*menu_set_checked)(void* item, int on) = nullptr;
    // One of the manage subcommands; 0 or 1 as the op says.
    int (*manage)(int op, const char* arg) = nullptr;
    // Opens the absolute path (null: a new untitled script) in the script
    // editor; an open file comes to the front. Answers 0.
    int (*doedit_open)(const char* path) = nullptr;
    // projmanager: opens the project file at path (absolute, with its
    // extension) in the project manager pane, or with create makes a new
    // project file there; 1 on success. Filled by: the project manager
    // pane (src/gui/project) once it exists.
    int (*project_open)(const char* path, int create) = nullptr;
};
extern gui_cmd_hooks_t gui_cmd_hooks;

// True when no desktop answers (the terminal program) or a batch run
// ignores the interface's requests.
bool gui_cmd_batch();
