// The main window's status bar as the log layer sees it: slot 1 shows the
// unnamed log's state, slot 2 the command log's.
#pragma once

// Shows text in a slot of the status bar (kind -1: as given; an empty text
// clears the slot). The terminal front end has no status bar, so nothing is
// shown; the calls stay so that a windowed interface has one place to fill.
void view_set_status(const char* text, int kind, int slot);
