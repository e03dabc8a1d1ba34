// The desktop's dialog windows: orvel-gui installs them at start-up.
#pragma once

// The Qt window layer, the script's verbs and states, the built-in dialogs.
void dw_install();
void dw_builtin_install();
void dw_script_install();
