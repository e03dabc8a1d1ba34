// The sweep of invsym() in blocks of pivots, for large matrices: the same
// arithmetic as the pivot-by-pivot sweep, element for element and in the
// same order, so the result is the same bit for bit, but the update of the
// rows outside a block runs once per block, in register tiles and on the
// threads of core/par.
#pragma once
#include <cstdint>

#include "core/events.h"
#include "trelm/vm/tlv_vmstate.h"

// One unit of the sweep's work; true (with the Trelm error code 1) when the
// test is asked for and Break was found set.
inline bool sw_tick(bool test)
{
    if (++poll_counter >= poll_every_slow) util_poll_events();
    if (test && break_flag) {
        tl_errcode = 1;
        return true;
    }
    return false;
}

// The pivot of step k: the next entry of the order list while there is one
// (tol r not 0), then the unprocessed column of the largest current
// diagonal (diag[i * stride]), the lowest index winning ties; column k when
// tol r is 0.
inline int32_t sw_choose(int32_t k, int32_t n, bool use_order, const int32_t* list, int32_t nlist,
                         const uint8_t* state, const double* diag, int64_t stride)
{
    if (!use_order) return k;
    if (k < nlist) return list[k];
    int32_t c = -1;
    for (int32_t i = 0; i < n; ++i)
        if (state[i] == 0 && (c < 0 || diag[i * stride] > diag[c * stride])) c = i;
    return c < 0 ? k : c;
}

// Sweeps every column of the row-major n x n upper triangle S (tolerances
// set, states 0) in blocks of nb pivots, leaving the lower triangle to be
// mirrored. 0, or 1 with the Trelm error code set (Break, 3900).
int sw_sweep_blocked(double* S, int32_t n, const int32_t* list, int32_t nlist, bool use_order, const double* tol,
                     uint8_t* state, int32_t nb);
