#pragma once

// Registers the data-management commands in the interpreter's table and
// fills the data layer's hooks that they serve (data/hooks.h); called after
// interp_install.
void data_cmd_install();
