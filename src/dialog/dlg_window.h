// The window of a dialog: what the window layer builds from a loaded
// resource object and takes down again. Building gives the objects their
// handles (the resource's `_dlg_hwnd`, each page's `_dlg_dwnd`, each
// control's `cwnd`); closing removes them, so a dialog without
// `_dlg_hwnd` has no window.
#pragma once
#include <cstdint>

#include "interp/class_node.h"

// Builds the window of the resource object (opener: the window it opens
// from, or null; centre: centred on the screen). 0 or a code; *made tells
// whether a window now exists.
int32_t dlg_window_build(cls_key resource, void* opener, bool centre, bool* made);
// Takes the window down and removes the handles the build gave out.
void dlg_window_close(cls_key resource);
