// The bridges' calls up to the layers above them: each slot says who fills
// it.
#pragma once
#include <cstdint>

struct bridges_hooks_t {
    // Opens a dialog of the dialog-box language by name, under an instance
    // name (empty: the dialog's own) with an argument text, for Java code
    // (UITools.showDialog): 0 or the opener's return code. Filled by:
    // dialog_cmd_install.
    int32_t (*open_dialog)(const char* name, const char* instance, const char* args) = nullptr;
};
extern bridges_hooks_t bridges_hooks;
