// Dialog messages: the texts a control's events, a button's action or a
// SCRIPT hold, interpreted for one dialog. A message runs a member function
// of a control or of the dialog, a SCRIPT (a list of further messages), a
// PROGRAM for its effects, or opens something in the Viewer.
//
// SCRIPT and PROGRAM messages and named programs share one nesting level;
// past 20 no further one starts, so a script that runs itself ends.
#pragma once
#include <cstdint>

#include "dialog/dlg_bridge.h"

constexpr int32_t DLG_NEST_MAX = 20;
constexpr size_t DLG_MESSAGE_MAX = 4095;  // bytes of a message after its leading blanks

// true when the message was handled.
bool dlg_send_message(const dlg_ctrlinfo* info, const char* text);
// As dlg_send_message, guarded by the control's msgcount: a third nested
// message of one control is refused (and counts as handled).
bool dlg_send_guarded(const dlg_ctrlinfo* info, const char* text, const char* name);
// Runs the dialog's program of that name into out (DLG_PGM_BUF bytes):
// its code, 9996 when nested too deeply, 9016 when there is none.
int32_t dlg_run_named_program(cls_key resource, const char* name, char* out, char* errname);
// The message sent to the dialog object of that name.
bool dlg_send_to_dialog(const char* dialog, const char* text);
int32_t dlg_nesting_level();
