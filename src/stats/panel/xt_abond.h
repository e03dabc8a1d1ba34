// The instrument sums of the dynamic-panel GMM command file: each panel's
// instrument matrix Z_i built from the GMM triples (variable, time, lag)
// and the plain instrument columns, and the sums Z'v, (Z'e)(Z'e)', W'e,
// Z'He, e'He, Z'W, Z'y and Z'HZ over the panels.
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

// which: 0 _xtzv, 1 _xta2, 2 _xtwhw, 3 _xtzw.
int32_t xt_abond_run(int which, tok_cursor* cur, syn_block* b);
// The entry points of an older command file: the message and 499.
int32_t xt_abond_outdated();
