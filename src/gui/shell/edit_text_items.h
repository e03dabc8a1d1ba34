// The Edit menu's text items (Undo, Redo, Cut, Copy, Paste, Select All):
// in front of any window they work on the focused text view (a line or
// text field, a text or script view), enabled as its state allows; a
// window with commands of its own for them takes them over while it is
// the key window (kit_action_takeover).
#pragma once

class QMenu;
class QWidget;

// Puts the items, then a separator, at the head of the Edit menu.
void shell_edit_text_items_fill(QMenu* edit);

// What an item (by object name: undo, redo, cut, copy, paste, selectAll)
// can do on the widget, and doing it; false for a widget that is no text
// view and for an unknown name.
bool shell_edit_text_can(QWidget* view, const char* name);
bool shell_edit_text_run(QWidget* view, const char* name);
// The text view that has the keyboard focus in the key window, or null.
QWidget* shell_edit_text_focus();
