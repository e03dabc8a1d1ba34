/*
 * Accepts status-bar updates and ignores all three arguments, keeping no state.
 */
#include "help/view_status.h"

void view_set_status(const char*, int, int) {}
