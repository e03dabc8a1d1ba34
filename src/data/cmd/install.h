#pragma once

// Registers the data-management commands in the interpreter's table; called
// after interp_install.
void datacmd_install();
