#pragma once

// Registers the log, help and search commands in the interpreter's table;
// called after interp_install.
void help_cmd_install();
