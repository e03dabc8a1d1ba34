// A loaded dialog on screen: showing it (its window and the backup copy
// that Cancel returns to), copies of a dialog's objects, the clicks that
// wait for the command that asked for them, and the ON_DOTPROMPT programs
// run whenever the engine returns to its prompt.
#pragma once
#include <cstdint>
#include <string>

#include "interp/class/class_node.h"

// 111 when no object of that name exists; raises a dialog already shown.
int32_t dlg_show(const char* name, bool reset, void* opener, bool centre);

// A free backup name "_dlg__N" (N from 0 to 100000); false when none.
// The search starts after the last name handed out, so that many backups
// alive cost one look-up, not one per backup.
bool dlg_backup_name(std::string* out);
// Binds a copy of source, without the window's handles and with its
// password fields empty, to the global name (replacing what held it); 0
// or the class system's code.
int32_t dlg_copy_object(cls_key source, const char* name);
// Copies into dest the members of source that are instances of class_name
// (replacing dest's members of the same names).
void dlg_copy_members_of_class(cls_key source, cls_key dest, const char* class_name);
// Removes a member from an object's own members; nothing when missing.
void dlg_drop_member(cls_key obj, const char* name);

// A button click asked for while a command runs happens once the command
// that asked has ended (kind as dlg_button_press's, or DLG_CLOSE_DIALOG for
// a program's close: the Cancel processing without a button).
constexpr int32_t DLG_CLOSE_DIALOG = -1;
void dlg_defer_click(const char* resource, int32_t kind);
// The engine is about to wait for the next top-level line: the waiting
// clicks, then every shown dialog's ON_DOTPROMPT program (unless blocked).
void dlg_at_prompt();
void dlg_on_dotprompt();
void dlg_ondot_set_blocked(bool blocked);

// The busy message box: a dialog that must not open while a command runs
// was asked for during one.
void dlg_busy_alert(void* parent);
// The interface's way into a dialog by name (menus, the Viewer's links,
// the Data Editor): the generic names predict, estat, mfx, sem_p and gsem_p
// open the dialog fitting the current estimation results (301 after a
// message box when none does); instance, when not empty, names the object
// base. A dialog refused because a command runs gives the busy box and 0.
// With window given, the shown dialog's window handle is stored there.
int32_t dlg_open_postest(const char* name, const char* instance, bool check, const char* message, void* parent,
                         bool centre, void** window);
// The interface's way into a dialog by file name (the Data Editor's data
// dialogs, a project's methods): as dlg_open_postest, handing the dialog
// the argument text; a dialog file that is not found is reported as
// "dialog file FILE.dlg not found" with 601, any other failure by its code
// (301 after its message box goes unreported).
int32_t dlg_open_named(const char* file, const char* instance, bool check, const char* argument, void* parent,
                       bool centre, void** window);
// The dialogs the interface builds itself (about_dlg, do_dlg and their kin)
// are opened by the desktop's opener; 0 when name is one of them and it was
// opened, 1 otherwise (always 1 without an opener).
using dlg_builtin_opener = void (*)(const char* name);
void dlg_set_builtin_opener(dlg_builtin_opener opener);
bool dlg_has_builtin_opener();
int dlg_builtin_dialog(const char* name);
// Whether name is one of those dialogs (with an opener set), and whether
// it is a generic name whose file the estimation results choose.
bool dlg_is_builtin_dialog(const char* name);
bool dlg_is_results_dialog(const char* name);
