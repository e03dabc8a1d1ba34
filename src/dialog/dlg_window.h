// The dialog window builder: turns a loaded dialog resource into a window
// with one page per d_dialog member, every control's widget and the row of
// push and icon buttons, runs its initialisation messages around the build
// and places it on the screen.
#pragma once
#include "interp/class_node.h"

// The window controller of the built dialog (stored in the resource's
// _dlg_hwnd), or null when it could not be built; opener is the view or
// controller that asked for the dialog (may be null), centre asks for a
// centred window.
void* dlg_window_build(cls_key resource, void* opener, bool centre);

// Releases a controller dlg_window_build returned, with its window and
// every widget in it; null does nothing.
void dlg_window_release(void* controller);

class dlg_widget;

// The maker of one control kind's widget: called with the page's view,
// the control object and the build counter; true when the widget was made
// (a false answer stops the rest of that page). Each control class
// installs its own (dlg_ctl_install); a kind without one ends the page.
using dlg_control_creator = bool (*)(dlg_widget* page, cls_key control, int32_t counter);
void dlg_set_control_creator(int32_t kind, dlg_control_creator creator);

