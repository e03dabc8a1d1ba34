// Controls off by a rule: every menu item, toolbar button, chooser entry
// and pane of the desktop that can work only with something the program
// may lack follows one rule. The commonest need is a dialog file: such an
// item is on only while the engine finds FILE.dlg where it looks for
// dialog files (looked up each time the item is validated, since `adopath`
// and `cd` change that). Others need what is loaded at run time (the SEM
// builder's model) or a kind of graph only the graph programs draw (the
// graph editor). While its need is not met the control is off, and its
// tool tip, status tip and "unavailable" property give the reason, so that
// a control that is on does what it shows and never only says afterwards
// that it cannot.
#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

// What a control needs at the moment, as the listing names it ("t.dlg",
// "sg__global"; empty when it needs nothing now), and why it is off while
// that is missing (empty when it is there).
struct kit_need {
    std::string what;
    QString missing;
};
using kit_need_fn = std::function<kit_need()>;

// Empty when FILE.dlg is found where the engine looks for dialog files;
// else the reason an item that opens it is off.
QString kit_dialog_file_missing(const std::string& file);

// Marks a as an item that opens the dialog file that file() names at the
// moment (without ".dlg"; empty when it opens none then, as for a window
// built into the program). kit_action_validate applies the rule to it.
void kit_action_opens_dialog(QAction* a, std::function<std::string()> file);
void kit_action_opens_dialog(QAction* a, const std::string& file);
// Marks a as an item with another need (a later mark replaces it).
void kit_action_needs(QAction* a, kit_need_fn need);
// The rule for a marked action: false, with the reason set on it, when
// its need is not met; true (its own tips back) otherwise and for an
// unmarked action.
bool kit_needs_rule(QAction* a);

// A control that is no action (a tool button of a strip, a canvas): the
// rule sets it off, with the reason as its tip, while its need is not met,
// and on again once it is; it is applied when the control is marked, after
// every command and whenever its owner asks. place names it within its
// window for a session ("modeToolbar/103", "canvas").
void kit_widget_needs(QWidget* w, const std::string& place, kit_need_fn need);
bool kit_widget_rule(QWidget* w);
// The rule for every marked control of the window (all windows for null).
void kit_widgets_rule(const QWidget* window);
// The marked controls of the window that are off, each as "PLACE (WHY)"
// with its tip when that is not the reason; for the dead-control walk.
struct kit_off_control {
    std::string place;
    QString why;
    bool tip_says_why = false;
};
std::vector<kit_off_control> kit_widgets_off(const QWidget* window);

// Entries that are not actions (a chooser's list rows) and open dialog
// files, for the `needs` verb: each row names where the entry is (a
// window's path and the entry's text), its file and its state.
struct kit_dialog_entry {
    std::string where;
    std::string text;
    std::string file;
    bool enabled = false;
    QString reason;
};
void kit_dialog_entries_add(std::function<std::vector<kit_dialog_entry>()> source);

// The `needs` verb: every control of the program that is off by a rule
// while its need is missing, with what it needs and whether it is on (and
// why not).
void kit_dialog_files_install();
