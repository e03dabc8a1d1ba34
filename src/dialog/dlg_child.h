// Child dialogs: a dialog's script opens another dialog as its child,
// whose OK or Submit hands the built command back to the parent (an exit
// string and actions), and the child talks back through its PARENT.
#pragma once
#include <cstdint>
#include <string>

#include "dialog/dlg_rsrc.h"
#include "interp/class/class_path.h"

struct tok_cursor;

// The CHILD form of a dialog's create: CHILD name [AS designation]
// [, allowsubmit allowcopy nomodal message(text)], read from the cursor.
int32_t dlg_create_child(tok_cursor* cur);
// Loads the dialog file as a child of parent under the designation and
// shows it; the load's code, 4009 when the designation names another kind
// of member.
int32_t dlg_load_child(dlg_rsrc& r, cls_key parent, const char* file, const char* designation, const char* message,
                       bool modal);
cls_engine_fn dlg_child_resolve(const char* member);
cls_engine_fn dlg_parent_resolve(const char* member);

// The "..." button of a variable list with terms (factor variables, time
// series): opens the helper dialog that builds one term as a child of the
// list's dialog, its OK text going into the list's field. 1 when it opened
// and knows its field, else 0.
struct dlg_ctrlinfo;
int32_t dlg_fv_button(const dlg_ctrlinfo& info);
