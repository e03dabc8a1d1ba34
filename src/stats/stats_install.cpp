#include "stats/stats_install.h"

#include "interp/syntax.h"
#include "matrix/hooks.h"
#include "stats/anova/anova_model.h"
#include "stats/manova/manova_model.h"
#include "stats/fvinfo_h.h"
#include "stats/moments.h"
#include "stats/mv_dissim_matrix.h"
#include "stats/sample.h"

namespace {

// The moment matrix of matrix accum: the sample may be empty (an all-zero
// result) unless the moment routine says otherwise.
int32_t accum_moments(syn_block* b, stat_moments_req* req, double* out)
{
    stat_allow_empty = 1;
    int32_t rc = stat_moments_run(b, req, out);
    if (rc == 2000 && stat_allow_empty) rc = 0;
    stat_allow_empty = 0;
    return rc;
}

int32_t mark_sample(syn_block* b, int32_t extra1, int32_t extra2, int allow_empty, int32_t* marker, int32_t* weight)
{
    stat_allow_empty = static_cast<uint8_t>(allow_empty != 0);
    // Only a weighted line needs the weight variable beside the marker.
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    const int32_t rc = est_mark_sample(b, 0, weighted ? 3 : 1, extra1, 0, extra2);
    stat_allow_empty = 0;
    if (rc) return rc;
    *marker = est_marker;
    *weight = weighted ? est_weight_var : 0;
    return 0;
}

}  // namespace

void stats_install()
{
    matrix_hooks.moments = accum_moments;
    stat_moments_accum = acc_moments;
    matrix_hooks.mark_sample = mark_sample;
    matrix_hooks.build_fvinfo_h = stat_build_fvinfo_h;
    anova_install();
    manova_install();
    matrix_hooks.dissimilarity = mv_matrix_dissimilarity;
}
