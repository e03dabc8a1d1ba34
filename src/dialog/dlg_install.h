// Connects the dialog engine to the interpreter below it: the member
// functions of the built-in dialog classes and the closing of every dialog
// when discard clears the engine.
#pragma once
#include "interp/hooks.h"

// Fills the interpreter's slots the dialog engine serves; called once at
// start-up.
void dialog_install();
// The engine function of member for the built-in dialog class class_name,
// or null (the class system then tries the class's programs and parents).
cls_engine_fn dlg_class_member(const char* class_name, const char* member);
