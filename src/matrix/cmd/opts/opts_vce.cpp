/*
 * Fills the variance record in a fixed order: the cluster variable and the weights are settled
 * before robust, which both can switch on, and the score variable comes last.
 */
#include "matrix/cmd/opts/opts_vce.h"

#include "core/errors.h"
#include "core/events.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

int32_t est_parse_vce_opts(syn_block* b, est_vce_opts* vce, int robust_min, int cluster_min, int score_min,
                           const char* score_name, bool later_by_group)
{
    *vce = est_vce_opts{};
    if (cluster_min > 0) {
        int32_t vars[2];
        const int n = syn_opt_varlist(b, "cluster", cluster_min, vars, 1);
        if (n == 1) vce->cluster_var = vars[0];
    }
    vce->pweights = b->has_wexp && b->wt_kind == SYN_WT_P;
    // 2 means not given, which keeps an explicit norobust (0) distinct, since only that clashes
    // with pweights.
    int robust = robust_min > 0 ? syn_opt_onoff(b, "robust", robust_min, 2) : 2;
    if (vce->pweights) {
        if (robust == 0) return err_rc(403);
        robust = 1;
        // Changed only after vce->pweights has noted the original kind.
        b->wt_kind = SYN_WT_A;
    }
    vce->robust = robust == 1 || vce->cluster_var ? 1 : 0;
    if (score_min > 0) {
        char name[130] = "";
        syn_opt_string(b, score_name ? score_name : "score", score_min, name, sizeof name);
        if (name[0] && !later_by_group) {
            if (int32_t rc = syn_newvar(name, ST_DOUBLE)) return rc;
            // The variable just made is the last one, so the count is its index.
            vce->score_var = static_cast<int32_t>(ds_K);
            vce->score_made = 1;
        } else if (name[0]) {
            // A later by group fills the variable the first group made.
            const int32_t v = syn_var_index(name);
            if (v > 0) vce->score_var = v;
        }
    }
    return break_flag;
}
