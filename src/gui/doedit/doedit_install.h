// What the script editor adds to the desktop program at start: the syntax
// theme's initial values among the preferences' defaults, the editor
// windows that `doedit` opens, the names a session reads them by, and the
// Open panel's opener of scripts.
#pragma once

void doedit_install();
// The Default theme's values and the scheme name "Default" as the initial
// values of their preferences.
void doedit_register_defaults();
