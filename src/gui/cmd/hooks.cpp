/*
 * Holds the hook table; an empty stopbox slot means no desktop.
 */
#include "gui/cmd/hooks.h"

#include "core/startup.h"

gui_cmd_hooks_t gui_cmd_hooks;

bool gui_cmd_batch() { return batch_marker != 0 || !gui_cmd_hooks.stopbox; }
