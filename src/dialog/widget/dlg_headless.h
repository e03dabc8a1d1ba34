// The window layer without a window: every widget keeps its text,
// selection, state, frame, items and tree in memory and follows the rules
// the engine relies on (one selected button per radio group, list boxes
// never left without a selection once they have one, tree items refused
// without their parent). Tests and the console program drive it with the
// user's actions below.
#pragma once
#include <string>
#include <vector>

#include "dialog/widget/dlg_widget.h"

dlg_window_layer* dlg_headless_layer();

// The user's actions; each reports what the widget reports.
// A click: buttons push, check boxes toggle, radio buttons select
// themselves (nothing when already selected), push and icon buttons press.
void dlg_hl_click(dlg_widget* w);
// Typing replaces a text field's text; reported only inside a window.
void dlg_hl_type(dlg_widget* w, const std::string& text);
// Picking rows of a list (or a tree item by index, or a drop-down entry);
// false when the widget refuses the pick.
bool dlg_hl_pick(dlg_widget* w, const std::vector<int32_t>& rows);
void dlg_hl_double_click(dlg_widget* w, int32_t row);
// The close box of a window.
void dlg_hl_close(dlg_widget* window);
// The answer a file panel of a browse field gives next (empty: cancelled).
void dlg_hl_set_panel_answer(const std::string& path);
std::string dlg_hl_take_panel_answer();
// The window that holds a widget (null outside one).
dlg_widget* dlg_hl_window_of(dlg_widget* w);
