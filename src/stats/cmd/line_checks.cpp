/*
 * Screens a parsed line's variable count and its per-observation weights, turning violations into
 * error codes.
 */
#include "stats/cmd/line_checks.h"

#include <cmath>

#include "core/errors.h"
#include "core/missing.h"
#include "interp/expr/expr.h"
#include "interp/syntax/syntax.h"

int stat_obs_weight(const syn_block* b, double* w, int64_t obs)
{
    const double v = expr_eval_num(b, b->wepgm, obs);
    *w = v;
    // *w is already set here, so the caller sees the raw value even when the observation is
    // skipped.
    if (v >= MV_SYS || v == 0) return -1;
    if (b->wt_kind != SYN_WT_I && v < 0) return err_rc(402);
    if (b->wt_kind == SYN_WT_F && v != std::floor(v)) return err_rc(401);
    return 0;
}

int32_t stat_varlist_count(const syn_block* b, int32_t n)
{
    if (!b->has_vl || b->vl_n < n) return err_rc(102);
    if (b->vl_n > n) return err_rc(103);
    return 0;
}
