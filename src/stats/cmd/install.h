#pragma once

// Registers the statistical commands in the interpreter's table; called
// after interp_install.
void stats_cmd_install();
