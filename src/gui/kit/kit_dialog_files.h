// Items that open a dialog file: every menu item, toolbar button and
// chooser entry of the desktop that opens one follows one rule. It is on
// only while the engine finds FILE.dlg where it looks for dialog files
// (looked up each time the item is validated, since `adopath` and `cd`
// change that); otherwise it is off, and its tool tip, status tip and
// "unavailable" property give the reason, so that the item never only
// says afterwards that the file is missing.
#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAction;

// Empty when FILE.dlg is found where the engine looks for dialog files;
// else the reason an item that opens it is off.
QString kit_dialog_file_missing(const std::string& file);

// Marks a as an item that opens the dialog file that file() names at the
// moment (without ".dlg"; empty when it opens none then, as for a window
// built into the program). kit_action_validate applies the rule to it.
void kit_action_opens_dialog(QAction* a, std::function<std::string()> file);
void kit_action_opens_dialog(QAction* a, const std::string& file);
// The rule for a marked action: false, with the reason set on it, when
// its dialog file is missing; true (its own tips back) otherwise and for
// an unmarked action.
bool kit_dialog_rule(QAction* a);

// Entries that are not actions (a chooser's list rows) and open dialog
// files, for the `dialogfiles` verb: each row names where the entry is
// (a window's path and the entry's text), its file and its state.
struct kit_dialog_entry {
    std::string where;
    std::string text;
    std::string file;
    bool enabled = false;
    QString reason;
};
void kit_dialog_entries_add(std::function<std::vector<kit_dialog_entry>()> source);

// The `dialogfiles` verb: every item of the program that opens a dialog
// file, with the file and whether it is offered (and why not).
void kit_dialog_files_install();
