// The interpreter's utility commands.
#pragma once

// Registers the commands of this layer in the dispatcher's table; called
// after interp_install.
void interp_cmd_install();
