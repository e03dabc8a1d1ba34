#pragma once

// Connects the matrix language to the engine's hooks; called after the
// interpreter installs.
void trelm_install();
