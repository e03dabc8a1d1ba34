#pragma once

// Registers the core's commands (set, query, creturn, erase, rm, touch,
// _datatest, error, sleep) in the interpreter's table; called after
// interp_install.
void core_cmd_install();
