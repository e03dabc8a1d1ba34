/*
 * Defines the two hook tables, whose slots stay null until filled.
 */
#include "dialog/hooks.h"

dlg_list_hooks_t dlg_list_hooks;
dlg_window_hooks_t dlg_window_hooks;
