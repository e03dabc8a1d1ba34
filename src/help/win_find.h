// Find in a text window: the next, previous or current occurrence of the
// find field's text becomes the selection.
#pragma once
#include <cstdint>

#include "help/text_window.h"

enum : int { WIN_FIND_NEXT = 0, WIN_FIND_PREVIOUS = 1, WIN_FIND_AGAIN = 2 };

// Always 0; the outcome is the record's selection and the find status.
int32_t win_find(const char* text, int direction, int match_case, wininfodf* w);
// Scrolls the selection into view.
void win_show_selection(wininfodf* w);
