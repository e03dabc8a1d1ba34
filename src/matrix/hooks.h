// The matrix layer's seam: the slots through which it reaches a layer
// above it. Each is filled at start-up by the layer that owns what it
// calls; an empty slot means that layer is not part of this build.
#pragma once
#include <cstdint>

struct syn_block;

struct matrix_hooks_t {
    // The factor-variable tables kept for the matrix language's views were
    // freed: every view must forget its table before it reads again.
    // Filled by: trelm_install; empty: no views exist.
    void (*fv_view_tables_freed)() = nullptr;
    // The sample statistics of the current coefficient stripe and the
    // matrix "H" of its equations over the block's sample (if-condition and
    // weights): all equations, or only eq (1-based) when it names one;
    // addcons borders a constant into equations without "_cons". 0 or rc.
    // Filled by: stats_install; empty: only the statistics are refreshed.
    int32_t (*build_fvinfo_h)(syn_block* b, int addcons, int32_t eq) = nullptr;
};
extern matrix_hooks_t matrix_hooks;
