// The SEM window's text dialog, in which a text object of the diagram is
// written: modal over its window, a plain text view with OK (tag 1) and
// Cancel. For a new text (the text tool's click at x, y) it starts empty;
// to change the selected text it starts with the model's text, its line
// separators as lines. OK sends the model the text (AddText or
// SetTextSelected, then UpdateDlg); Cancel sends nothing.
#pragma once
#include <cstdint>

class QDialog;
class OVSEMWindowController;
struct ginfodf;

// The engine's slot: opens the dialog of the diagram's window; the engine
// waits until it closes.
void sem_run_text_dialog(ginfodf* c, int edit, int32_t x, int32_t y);
// The window's open text dialog, or none.
QDialog* sem_text_dialog_of(const OVSEMWindowController* w);
