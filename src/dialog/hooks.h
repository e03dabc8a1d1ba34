// The dialog engine's calls up to the layers above it: each slot says who
// fills it; an empty slot means the service is absent.
#pragma once
#include <cstdint>

// ---- The built-in lists --------------------------------------------------------
// Filled by the interface layer (layers_install), from the estimation
// commands' stores.
struct dlg_list_hooks_t {
    // The name of the stored estimation results in a slot (0 to 300), ""
    // for an empty slot. Empty, the estimates list has no items.
    const char* (*est_store_name)(int32_t slot) = nullptr;
};
extern dlg_list_hooks_t dlg_list_hooks;

// ---- The dialog windows ---------------------------------------------------------
// Filled by the desktop's dialog windows (src/gui/dialog) when they install
// their window layer.
struct dlg_window_hooks_t {
    // Puts text on the clipboard; false when the clipboard refuses it.
    bool (*clipboard_set)(const char* text) = nullptr;
};
extern dlg_window_hooks_t dlg_window_hooks;
