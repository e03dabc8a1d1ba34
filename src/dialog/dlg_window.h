// The window of a dialog: the builder turns a loaded dialog resource into a
// window with one page per d_dialog member, every control's widget and the
// row of push and icon buttons, runs its initialisation messages around the
// build and places it on the screen. Building gives the objects their
// handles (the resource's `_dlg_hwnd`, each page's `_dlg_dwnd`, each
// control's `cwnd`); closing removes them, so a dialog without `_dlg_hwnd`
// has no window.
#pragma once
#include <cstdint>

#include "interp/class/class_node.h"

// Builds the window of the resource object (opener: the view or controller
// that asked for the dialog, or null; centre: centred on the screen). 0 or
// a code; *made tells whether a window now exists.
int32_t dlg_window_build(cls_key resource, void* opener, bool centre, bool* made);
// Takes the window down and removes the handles the build gave out.
void dlg_window_close(cls_key resource);
// Empties every radio group of the dialog's pages and takes each button
// out of its group, so that no group keeps buttons about to be released.
void dlg_window_empty_radio_groups(cls_key resource);

// The window controller of the built dialog (stored in the resource's
// _dlg_hwnd), or null when it could not be built.
void* dlg_window_make(cls_key resource, void* opener, bool centre);
// Releases a controller dlg_window_make returned, with its window and
// every widget in it; null does nothing. The handle members stay, reading
// null.
void dlg_window_release(void* controller);

class dlg_widget;

// The maker of one control kind's widget: called with the page's view,
// the control object and the build counter; true when the widget was made
// (a false answer stops the rest of that page). Each control class
// installs its own (dlg_ctl_install); a kind without one ends the page.
using dlg_control_creator = bool (*)(dlg_widget* page, cls_key control, int32_t counter);
void dlg_set_control_creator(int32_t kind, dlg_control_creator creator);
