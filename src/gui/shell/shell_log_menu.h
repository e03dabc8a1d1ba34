// The File menu's Print and Log submenus. Print keeps its three fixed items
// (the Results, the Data Editor, the Variables Manager) and is filled, each
// time it opens, with an item per open Viewer, graph and document, from
// the lists the windows above the shell hand in. Log begins, appends to,
// closes, suspends and resumes the session's log by submitting `log`
// commands as if typed, after checking the log's state.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QObject;

// One entry of a group of the Print submenu: its title, what it prints and
// the kind handed to the printer.
struct shell_print_entry {
    QString title;
    QObject* target = nullptr;
    int kind = 0;
    // When set, what prints the entry in place of the printer.
    std::function<void()> run = {};
    // The entry prints the key window's document (one with no target).
    bool key_window = false;
};
enum : int { SHELL_PRINT_VIEWERS = 0, SHELL_PRINT_GRAPHS = 1, SHELL_PRINT_DOCUMENTS = 2 };
using shell_print_lister = std::function<std::vector<shell_print_entry>()>;
// The lister of a group (viewers, graphs, documents), in the order shown.
void shell_print_menu_set_group(int group, shell_print_lister list);
// Who prints an entry chosen from the submenu.
void shell_print_menu_set_printer(std::function<void(QObject* target, int kind)> print);

// Puts the Print submenu where the File menu's "printResults" item is (the
// item moves into it as its first fixed item) and the Log submenu after it.
void shell_install_print_log_menus(QMenu* file_menu);

class OVPrintMenuDelegate {
public:
    // Drops every item after the three fixed ones, then appends each
    // non-empty group after a separator.
    static void menuNeedsUpdate(QMenu* menu);
};

class OVLogMenuDelegate {
public:
    static void logBegin();
    static void logAppend();
    static void logClose();
    static void logSuspend();
    static void logResume();
    static void logTranslate();
    static bool validateMenuItem(QAction* a);
};
