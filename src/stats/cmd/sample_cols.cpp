/*
 * Settles which columns an estimation reads: the sample is marked first, then any factor-variable
 * table is expanded over that marked sample. The order matters, because the expansion reads the
 * marker and the weight variable that marking leaves in the est_sample.
 */
#include "stats/cmd/sample_cols.h"

#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/fv/fv_varlist.h"
#include "stats/likelihood/ml_common.h"
#include "stats/moments.h"
#include "stats/regress/reg_fit.h"
#include "stats/sample.h"

int32_t stat_moments_mark_cols(syn_block* b, const stat_moments_req* req, int32_t reuse, est_sample& s)
{
    if (int32_t rc = stat_moments_mark(obs_select_of(b), var_cols_of(b), req, reuse, s)) return rc;
    if (!stat_moments_expands(req, s.cols)) return 0;
    return est_expand_cols(b, s, false);
}

void est_sample_cols(const syn_block* b, est_sample& s) { s.cols = var_cols_of(b); }

int32_t est_expand_cols(syn_block* b, est_sample& s, bool depvar_check)
{
    if (!b->fvtab) return 0;
    const int32_t rc = fvl::fv_varlist_expand(b, s.marker, s.weight_var(), 0);
    // Taken before the return code is looked at, so that s follows the parse's varlist even when
    // the expansion fails.
    est_sample_cols(b, s);
    if (rc) return rc;
    return depvar_check ? reg_fv_depvar_check(s.cols) : 0;
}

int32_t ml_mark_cols(syn_block* b, int32_t& var_mark, int32_t keep_var, int32_t offset_var, int32_t* esample,
                     est_sample& s, bool expand)
{
    if (int32_t rc = ml_mark_sample(obs_select_of(b), var_cols_of(b), var_mark, keep_var, offset_var, esample, s))
        return rc;
    return expand ? est_expand_cols(b, s, true) : 0;
}
