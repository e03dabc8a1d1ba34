// The windows that the variable commands open: filled by the desktop
// program's main window (src/gui/main) when it is built; empty in the
// terminal program and before the window exists, so that the commands then
// only check their line.
#pragma once
#include <cstdint>

struct gui_vars_hooks_t {
    // Opens (or brings to the front) the Variables Manager.
    void (*open_manager)() = nullptr;
    // Opens the notes dialog of variable vidx (1-based), or of the dataset with 0.
    int32_t (*open_notes)(int32_t vidx) = nullptr;
    // Opens the value-label manager (or brings it to the front).
    void (*open_label_manager)() = nullptr;
};
extern gui_vars_hooks_t gui_vars_hooks;
