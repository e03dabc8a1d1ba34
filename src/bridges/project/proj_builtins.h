// The project store built-ins of the matrix language (_proj_*), served
// from here into their rows of the built-in table.
#pragma once

// Installs every handler of the family (bridges_install).
void proj_install();
