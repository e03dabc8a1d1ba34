// The matrix layer's seam: the slots through which it reaches a layer
// above it. Each is filled at start-up by the layer that owns what it
// calls; an empty slot means that layer is not part of this build.
#pragma once

struct matrix_hooks_t {
    // The factor-variable tables kept for the matrix language's views were
    // freed: every view must forget its table before it reads again.
    // Filled by: trelm_install; empty: no views exist.
    void (*fv_view_tables_freed)() = nullptr;
};
extern matrix_hooks_t matrix_hooks;
