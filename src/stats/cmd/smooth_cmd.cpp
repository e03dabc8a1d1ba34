/*
 * Runs the density and lowess commands: the sample is copied into vectors, an engine computes on
 * them, and the results go to a variable named in the options. kde_command serves both density
 * commands, which differ only in the squared flag. Options are read and leftovers refused before
 * the result variable is written, so a syntax error leaves it alone. Index vectors (where, obs,
 * ord) carry each result back to its observation.
 */
#include "stats/cmd/smooth_cmd.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "stats/sample.h"
#include "stats/smooth.h"
#include "stats/cmd/line_checks.h"
#include "stats/stats_common.h"

namespace {

bool sm_is_string(int32_t v) { return ds_is_string(ds_current->var.typ.p[v - 1]); }

// Prints the message itself and returns 7 for the caller to pass on. Names lie in fixed-width
// slots and v counts from 1, so variable 3 starts at 2 * DS_NAME_SIZE.
int32_t sm_not_numeric(int32_t v)
{
    out_set_level(OUT_ERROR);
    out_textf("'%s' found where numeric variable expected\n", ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
    out_flush();
    return 7;
}

// One numeric variable from a varname option; 0 when it is not that.
int32_t sm_opt_var(syn_block* b, const char* name, int min)
{
    // Room for two, so that a second name makes the count differ from 1 and the option is refused
    // instead of its first name being taken.
    int32_t v[2];
    if (syn_opt_varlist(b, name, min, v, 2) != 1 || sm_is_string(v[0])) return 0;
    return v[0];
}

// The sample is marked with an empty sample allowed: the commands report
// that themselves, after their options.
bool sm_in_sample(const est_sample& s, uint32_t o)
{
    return ds_get_num(ds_current, static_cast<uint32_t>(s.marker), o) == 1;
}

int32_t kde_command(cmd_ctx& ctx, bool squared)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (int32_t rc = stat_varlist_count(b, 1)) return rc;
    const int32_t xv = b->vl_vr[0];
    if (sm_is_string(xv)) return sm_not_numeric(xv);
    if (b->has_wexp) syn_weight_assumed(b, SYN_WT_F);
    est_sample smp;
    // The weights are asked for as a work variable, since the loop below reads them from the
    // dataset through smp.weight.
    if (int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b), {.work_vars = true, .allow_empty = true}, smp))
        return rc;
    const bool weighted = smp.weighted();

    static const struct {
        const char* name;
        int min;
        stat_kernel k;
    } kernels[] = {{"epanechnikov", 2, STAT_KERN_EPANECHNIKOV}, {"biweight", 2, STAT_KERN_BIWEIGHT},
                   {"cosine", 3, STAT_KERN_COSINE},             {"gaussian", 3, STAT_KERN_GAUSSIAN},
                   {"parzen", 3, STAT_KERN_PARZEN},             {"rectangle", 3, STAT_KERN_RECTANGLE},
                   {"triangle", 3, STAT_KERN_TRIANGLE},         {"epan2", 5, STAT_KERN_EPAN2}};
    stat_kernel kern = STAT_KERN_EPANECHNIKOV;
    int nk = 0;
    // The loop goes on after a match so that a second kernel is counted and refused; with none
    // given, Epanechnikov stays.
    for (const auto& k : kernels)
        if (syn_opt_onoff(b, k.name, k.min, 0) == 1) {
            kern = k.k;
            ++nk;
        }
    if (nk > 1) {
        out_set_level(OUT_ERROR);
        out_text("only one kernel may be specified\n");
        return 198;
    }
    const int32_t atv = sm_opt_var(b, "at", 2);
    if (!atv) return err_invalid("at()");
    const int32_t kdev = sm_opt_var(b, "kde", 3);
    if (!kdev) return err_invalid("kde()");
    double hv[2];
    if (syn_opt_numbers(b, "width", 1, hv, 2) != 1) return err_invalid("width()");
    const double h = hv[0];
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    // The sample in observation order.
    const int64_t first = std::max<int64_t>(1, smp.first), last = std::min<int64_t>(ds_N, smp.last);
    std::vector<double> x, w;
    double W = 0;
    for (int64_t o = first; o <= last; ++o) {
        const auto ob = static_cast<uint32_t>(o);
        if (!sm_in_sample(smp, ob)) continue;
        x.push_back(ds_get_num(ds_current, static_cast<uint32_t>(xv), ob));
        const double wt = weighted ? ds_get_num(ds_current, static_cast<uint32_t>(smp.weight), ob) : 1.0;
        if (weighted) w.push_back(wt);
        W += wt;
    }
    if (x.empty()) return stat_no_obs();
    // Importance weights are not divided by their total: only the width enters the divisor.
    if (smp.wt_kind == SYN_WT_I) W = 1;
    if (h < 0) {
        out_set_level(OUT_ERROR);
        out_text("option width() requires positive values\n");
        return 198;
    }
    // For 50 unweighted observations and width 2, W becomes 100, or 200 when squared. A width of 0
    // leaves W as it is and goes to stat_kde_sums as 0.
    if (h > 0) W *= squared ? h * h : h;

    std::vector<double> at;
    std::vector<uint32_t> where;
    // The points come from the whole dataset, whatever if or in say; those limit only the data
    // summed. A missing point gets a missing result. The x values are already copied, so these
    // writes cannot disturb them.
    for (uint32_t u = 1; u <= ds_N; ++u) {
        const double a = ds_get_num(ds_current, static_cast<uint32_t>(atv), u);
        if (a >= MV_SYS) {
            ds_set_num(ds_current, static_cast<uint32_t>(kdev), u, MV_SYS);
            continue;
        }
        at.push_back(a);
        where.push_back(u);
    }
    // Filled with missing so that, after a Break, points not yet computed can be told from
    // finished ones.
    std::vector<double> out(at.size(), MV_SYS);
    const int32_t rc = stat_kde_sums(kern, squared, x.data(), weighted ? w.data() : nullptr,
                                     static_cast<int64_t>(x.size()), h, W, at.data(), static_cast<int64_t>(at.size()),
                                     out.data());
    // On Break the points done so far are stored, the others left as they were.
    for (size_t p = 0; p < at.size(); ++p)
        if (!rc || out[p] < MV_SYS) ds_set_num(ds_current, static_cast<uint32_t>(kdev), where[p], out[p]);
    return rc;
}

}  // namespace

int32_t cmd__KDE(cmd_ctx& ctx) { return kde_command(ctx, false); }
int32_t cmd__KDE2(cmd_ctx& ctx) { return kde_command(ctx, true); }

int32_t cmd__LOWESS(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    // The spec admits weights so that the line parses; they are then refused here with their own
    // message.
    if (b->has_wexp) return err_not_allowed("weights");
    if (int32_t rc = stat_varlist_count(b, 2)) return rc;
    const int32_t yv = b->vl_vr[0], xv = b->vl_vr[1];
    if (sm_is_string(yv)) return sm_not_numeric(yv);
    if (sm_is_string(xv)) return sm_not_numeric(xv);
    est_sample smp;
    if (int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b), {.allow_empty = true}, smp)) return rc;
    const int32_t sv = sm_opt_var(b, "lowess", 3);
    if (!sv) return err_invalid("lowess()");
    double bw[2];
    // Written as !(bw > 0) so that a NaN is refused along with zero and negative values; the last
    // test refuses missing.
    if (syn_opt_numbers(b, "bwidth", 2, bw, 2) != 1 || !(bw[0] > 0) || bw[0] >= MV_SYS) return err_invalid("bwidth()");
    // On unless noweight is given, while mean is off unless given.
    const bool weight = syn_opt_onoff(b, "weight", 1, 1) == 1;
    const bool mean = syn_opt_onoff(b, "mean", 1, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const int64_t first = std::max<int64_t>(1, smp.first), last = std::min<int64_t>(ds_N, smp.last);
    std::vector<uint32_t> obs;
    for (uint32_t o = 1; o <= ds_N; ++o) {
        // Observations outside the sample are set to missing at once; those inside keep their old
        // values until the smooth returns.
        if (o >= first && o <= last && sm_in_sample(smp, o))
            obs.push_back(o);
        else
            ds_set_num(ds_current, static_cast<uint32_t>(sv), o, MV_SYS);
    }
    const auto n = static_cast<int64_t>(obs.size());
    // An empty sample is no error here, unlike in kde_command: the result variable is simply all
    // missing.
    if (n == 0) return 0;
    std::vector<double> xs(obs.size()), ys(obs.size()), out(obs.size(), MV_SYS);
    for (size_t i = 0; i < obs.size(); ++i) xs[i] = ds_get_num(ds_current, static_cast<uint32_t>(xv), obs[i]);
    // By x, ties in observation order.
    std::vector<uint32_t> ord(obs.size());
    std::iota(ord.begin(), ord.end(), 0u);
    // Sorts positions in obs, not observation numbers. With obs {3, 5, 9} and xs {7, 2, 4}, ord
    // becomes {1, 2, 0}, so the first sorted point is observation 5.
    std::stable_sort(ord.begin(), ord.end(), [&](uint32_t a, uint32_t c) { return xs[a] < xs[c]; });
    std::vector<double> x(obs.size());
    // From here x, ys and out are indexed by rank in x, while xs keeps the order of obs.
    for (size_t i = 0; i < ord.size(); ++i) {
        x[i] = xs[ord[i]];
        ys[i] = ds_get_num(ds_current, static_cast<uint32_t>(yv), obs[ord[i]]);
    }
    // With n = 100 and bwidth .8 this is (80 - 0.5) / 2 = 39.75, cut to 39. A very small bandwidth
    // gives 0.
    const auto k = static_cast<int64_t>(std::trunc((static_cast<double>(n) * bw[0] - 0.5) / 2));
    const int32_t rc = stat_lowess_sorted(x.data(), ys.data(), n, std::max<int64_t>(0, k), weight, mean, out.data());
    // Goes back from rank to observation through ord and obs. After an error only the finished
    // points are stored.
    for (size_t i = 0; i < ord.size(); ++i)
        if (!rc || out[i] < MV_SYS) ds_set_num(ds_current, static_cast<uint32_t>(sv), obs[ord[i]], out[i]);
    return rc;
}
