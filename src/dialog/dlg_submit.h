// The six standard buttons of a dialog and its closing: running a button's
// u-action, delivering the command it built, and settling what the next
// opening shows (the values of the last OK, or the backup after Cancel).
#pragma once
#include <cstdint>

#include "dialog/dlg_rsrc.h"
#include "interp/class/class_node.h"

// A button kind is its dlg_btn_index.

// The member of the resource that names the kind's button ("_dlg_btnok" ...).
const char* dlg_button_member(int32_t kind);
// Runs the kind's u-action and delivers its command; 0 or the program's code.
int32_t process_btn(cls_key resource, int32_t kind);
// The action of every standard button's widget (the dialog is its window
// controller's): the button control (a d_rsrcbtn) is matched with the
// dialog's six buttons in the order OK, Cancel, Submit, Reset, Help, Copy
// and pressed; an OK while one is being settled is ignored. false when the
// control is no button of the dialog.
bool dlg_push_button(cls_key resource, cls_key button);
// The window's close box: Cancel when the dialog has a Cancel button with
// a widget, else OK likewise, else the window just closes. Always true.
bool dlg_window_should_close(cls_key resource);
// A press of the kind's button; 0 when an OK was refused because a child
// dialog is still open, else 1.
int32_t dlg_button_press(cls_key resource, int32_t kind);
// Closes the dialog's window and settles its saved state by _dlg_CLSTODO.
int32_t dlg_close_window(cls_key resource);
// The Cancel processing: children cancelled, Cancel's u-action, closing.
int32_t dlg_close(cls_key resource);
void dlg_cancel_children(cls_key resource, bool drop);
void dlg_restore_backup(cls_key resource);
