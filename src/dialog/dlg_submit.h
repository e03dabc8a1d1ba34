// The six standard buttons of a dialog and its closing: running a button's
// u-action, delivering the command it built, and settling what the next
// opening shows (the values of the last OK, or the backup after Cancel).
#pragma once
#include <cstdint>

#include "dialog/dlg_rsrc.h"
#include "interp/class_node.h"

// A button kind is its dlg_btn_index.

// The member of the resource that names the kind's button ("_dlg_btnok" ...).
const char* dlg_button_member(int32_t kind);
// Runs the kind's u-action and delivers its command; 0 or the program's code.
int32_t process_btn(cls_key resource, int32_t kind);
// A press of the kind's button; 0 when an OK was refused because a child
// dialog is still open, else 1.
int32_t dlg_button_press(cls_key resource, int32_t kind);
// Closes the dialog's window and settles its saved state by _dlg_CLSTODO.
int32_t dlg_close_window(cls_key resource);
// The Cancel processing: children cancelled, Cancel's u-action, closing.
int32_t dlg_close(cls_key resource);
void dlg_cancel_children(cls_key resource, bool drop);
void dlg_restore_backup(cls_key resource);
