/*
 * Carries out a correlation request from the typed line to labelled results. The options go into
 * one struct, the engine computes over the selected observations and columns, and it hands back in
 * kept the varlist positions that survived. Both stripes of the r() matrix C are then built from
 * that same list, so rows and columns carry the same names in the same order. With _coef the
 * command ends before any labelling.
 */
#include "stats/cmd/correlate_cmd.h"

#include <vector>

#include "core/errors.h"
#include "core/results.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"
#include "matrix/stripes/stripes.h"
#include "stats/tables/tab_correlate.h"

namespace {

// The row (row 1) or column stripe of the r() matrix name: the varlist's
// elements kept, with their operators.
int32_t correlate_stripe(const char* name, int row, syn_block* b, const std::vector<int32_t>& kept)
{
    // The stripe argument is the reverse of row: 0 selects the row stripe and 1 the column stripe.
    ms_stripe* s = ms_reset(name, RES_K_R_MATRIX, row ? 0 : 1, static_cast<int32_t>(kept.size()));
    if (!s) return 950;
    // Elements go in one at a time because kept may have gaps that a single range would fill in.
    for (int32_t e : kept)
        if (ms_append_varlist(b, s, "", e, e + 1, 0)) return 950;
    return ms_finish(s) ? 950 : 0;
}

}  // namespace

int32_t cmd_correlate(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 0,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    stat_corr_opts o;
    o.covariance = syn_opt_onoff(b, "covariance", 1, 0) == 1;
    o.coef = syn_opt_onoff(b, "_coef", 2, 0) == 1;
    o.wrap = syn_opt_onoff(b, "wrap", 1, 0) == 1;
    // With _coef, format and means are not read here, so if typed they are still unread when
    // syn_opts_leftover runs.
    if (!o.coef) {
        o.format = syn_opt_onoff(b, "format", 1, 1) == 1;
        o.means = syn_opt_onoff(b, "means", 1, 0) == 1;
        if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_A);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Without a varlist the parser has listed every variable (but the
    // estimation-sample marker) already.
    if (b->ts_n)
        if (int32_t rc = syn_tsvars_make(b)) return rc;
    std::vector<int32_t> kept;
    if (int32_t rc = stat_correlate(obs_select_of(b), var_cols_of(b), o, kept)) return rc;
    if (o.coef) return 0;
    if (int32_t rc = correlate_stripe("C", 1, b, kept)) return rc;
    return correlate_stripe("C", 0, b, kept);
}
