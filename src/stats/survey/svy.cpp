/*
 * Estimates means, totals and ratios with their design variance and, on request, the variance
 * under simple random sampling. svy_compute reads the sample once for the cell totals, sorts it by
 * stratum and PSU where the design has them, and walks it again for the variance. The totals must
 * be complete before that walk, since the linearised contributions are built from them. The
 * variance routines leave V unscaled in its lower triangle; svy_compute mirrors it, then
 * svy_estimates divides by the weights or denominators and drops the denominators' cells.
 */
#include "stats/survey/svy.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "stats/survey/rbst.h"

namespace {

// Holds the observation's number, not its values, which load fetches again on each pass. For the
// jackknife w is a multiplier between 0 and 1 and x stays 1.
struct svy_obs {
    uint32_t obs;
    int32_t c;      // category, 0 for none
    double x;       // accumulation weight
    double w;       // the weight as given
};

// State shared by the passes. y belongs to the last observation loaded, so load has to run before
// add or add_srs.
struct svy_run {
    svy_req* q;
    int32_t nv = 0;
    std::vector<svy_obs> sample;
    std::vector<double> Y;         // cell totals
    // Left at zero when nby is 1; the request's n_sub and N_subpop then hold these figures.
    std::vector<double> nc, Wc;    // per category (1-based)
    std::vector<double> y;         // the current observation's values
    std::vector<double> V, S;
    std::vector<double> acc, z;
    bool has_total = false;
    bool weighted = false;         // a weight was given
    size_t dim() const { return static_cast<size_t>(nv) * static_cast<size_t>(q->nby); }
    // Cells run by variable, then category: with nby = 3, v = 1 and c = 2 give 1 * 3 + 1 = 4. c
    // must be at least 1, so category 0 is screened out first.
    size_t cell(int32_t v, int32_t c) const { return static_cast<size_t>(v) * static_cast<size_t>(q->nby) + static_cast<size_t>(c - 1); }
    double W(int32_t c) const { return q->nby == 1 ? q->N_subpop : Wc[static_cast<size_t>(c)]; }
    void load(uint32_t o)
    {
        for (int32_t v = 0; v < nv; ++v) y[static_cast<size_t>(v)] = var_col_value(q->cols, v, o);
    }
    // The linearised contributions of the loaded observation of category c
    // with weight x added to a.
    void add(std::vector<double>& a, int32_t c, double x) const
    {
        if (c == 0) return;
        for (int32_t v = 0; v < nv; ++v) {
            const size_t k = cell(v, c);
            switch (q->kind[static_cast<size_t>(v)]) {
            // Weighted by x these sum to zero over a category, since Y is the sum of x y and W the
            // sum of x. Dividing by W is left to svy_estimates, which handles a zero W.
            case SVY_MEAN: a[k] += (y[static_cast<size_t>(v)] * W(c) - Y[k]) * x; break;
            case SVY_TOTAL: a[k] += y[static_cast<size_t>(v)] * x; break;
            default:
                // A ratio takes two neighbouring variables, numerator then denominator. The
                // contribution goes to the numerator's cell, and the extra step over v leaves the
                // denominator's at zero.
                a[k] += (y[static_cast<size_t>(v)] * Y[cell(v + 1, c)] - y[static_cast<size_t>(v) + 1] * Y[k]) * x;
                ++v;
            }
        }
    }
    // The observation's unweighted score for the variance under simple
    // random sampling, added as m z z'.
    void add_srs(int32_t c, double m)
    {
        if (!q->want_srs) return;
        std::fill(z.begin(), z.end(), 0.0);
        if (c == 0) {
            if (q->srssubpop || !has_total) return;
            // Outside the categories the value is 0 for each total, so the score is 0 - Y. Storing
            // +Y flips the sign of the whole vector, which leaves z z' unchanged.
            for (int32_t v = 0; v < nv; ++v)
                if (q->kind[static_cast<size_t>(v)] == SVY_TOTAL)
                    for (int32_t k = 1; k <= q->nby; ++k) z[cell(v, k)] = Y[cell(v, k)];
        } else {
            for (int32_t v = 0; v < nv; ++v) {
                const size_t k = cell(v, c);
                const double yv = y[static_cast<size_t>(v)];
                switch (q->kind[static_cast<size_t>(v)]) {
                case SVY_MEAN: z[k] = yv * W(c) - Y[k]; break;
                case SVY_TOTAL: {
                    // svy_estimates divides by this same P, so the two choices must agree. With y
                    // = 5, P = 10 and Y = 30 the score is 20, and 20 / 10 = 2 is y less the mean
                    // 3.
                    const double P = q->srssubpop ? W(c) : q->N_pop;
                    z[k] = yv * P - Y[k];
                    if (!q->srssubpop)
                        for (int32_t o = 1; o <= q->nby; ++o)
                            if (o != c) z[cell(v, o)] = -Y[cell(v, o)];
                    break;
                }
                default:
                    z[k] = yv * Y[cell(v + 1, c)] - y[static_cast<size_t>(v) + 1] * Y[k];
                    ++v;
                }
            }
        }
        const size_t d = dim();
        for (size_t i = 0; i < d; ++i)
            for (size_t j = 0; j <= i; ++j) S[i * d + j] += m * z[i] * z[j];
    }
    void outer(const std::vector<double>& d, double m)
    {
        const size_t n = dim();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j <= i; ++j) V[i * n + j] += m * d[i] * d[j];
    }
};

// The sample: observations passing if/in with complete design and
// variables, their by-group cell and weight, and the cells' totals.
int32_t svy_read_sample(svy_req& q, svy_run& r)
{
    const bool weighted = r.weighted;
    q.N_pop = q.N_subpop = 0;
    q.n_sub = 0;
    const obs_select& sel = q.sel;
    for (int64_t o = sel.first; o <= sel.last; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        const auto u = static_cast<uint32_t>(o);
        if (sel.has_cond() && !obs_meets_cond(sel, o)) continue;
        double w = 1, x = 1;
        if (weighted) {
            w = obs_weight_value(sel, o);
            if (w >= MV_SYS) continue;
            // Jackknife weights are checked here but never enter x, so the cell totals stay
            // unweighted; svy_strata_variance uses them as stratum multipliers.
            if (q.jknife) {
                if (w < 0 || w > 1) return out_error_rc("invalid jackknife weight detected\n", 459);
            } else {
                if (w < 0 && sel.wt_kind != SYN_WT_I) return err_rc(402);
                x = w;
            }
        }
        if (!svy_nonmissing(static_cast<int32_t>(q.strata_var), u, true) ||
            !svy_nonmissing(static_cast<int32_t>(q.psu_var), u, true) ||
            !svy_nonmissing(static_cast<int32_t>(q.fpc_var), u, false))
            continue;
        int32_t c = 1;
        // Category 0 is legal and means outside the subpopulation: the observation adds nothing to
        // Y but joins the sample, so its PSU still counts. A missing category drops the
        // observation; a negative, fractional or too large one is 198.
        if (q.by_var) {
            const double v = ds_get_num(ds_current, q.by_var, u);
            if (v >= MV_SYS) continue;
            if (v < 0 || v != std::floor(v) || v > q.nby) return err_rc(198);
            c = static_cast<int32_t>(v);
        }
        bool complete = true;
        for (int32_t v = 0; v < r.nv && complete; ++v) complete = var_col_value(q.cols, v, o) < MV_SYS;
        if (!complete) continue;
        if (c != 0) {
            r.load(u);
            for (int32_t v = 0; v < r.nv; ++v) r.Y[r.cell(v, c)] += x * r.y[static_cast<size_t>(v)];
            if (q.nby == 1) {
                ++q.n_sub;
                q.N_subpop += x;
            } else {
                r.nc[static_cast<size_t>(c)] += 1;
                r.Wc[static_cast<size_t>(c)] += x;
            }
        }
        r.sample.push_back({u, c, x, w});
        q.N_pop += weighted && !q.jknife ? w : 1;
    }
    return 0;
}

// The variance of a stratified design (also the jackknife's, and the
// counts alone without variance): each stratum's PSU totals about its
// mean, with its factor and fpc.
int32_t svy_strata_variance(svy_req& q, svy_run& r, const svy_key_reader& sk, const svy_key_reader& pk, double* fkind)
{
    const bool weighted = r.weighted;
    const int64_t n = q.N;
    // Compares neighbours only, so a PSU's observations must lie together. The end test closes a
    // PSU at the stratum's edge even if the next stratum reuses its code.
    auto psu_ends = [&](int64_t i, int64_t end) {
        // Without a PSU variable each observation is its own PSU.
        return i + 1 == end || !q.psu_var || !pk.same(r.sample[static_cast<size_t>(i)].obs, r.sample[static_cast<size_t>(i + 1)].obs);
    };
    const size_t dim = r.dim();
    std::vector<double> T(dim), d(dim);
    int64_t s0 = 0;
    while (s0 < n) {
        int64_t s1 = s0;
        const uint32_t head = r.sample[static_cast<size_t>(s0)].obs;
        while (s1 < n && sk.same(head, r.sample[static_cast<size_t>(s1)].obs)) ++s1;
        ++q.n_strata;
        std::fill(T.begin(), T.end(), 0.0);
        double nh = 0, fprev = -1;
        // First pass: T, the number of PSUs and the fpc's agreement. No deviation can be formed
        // until nh and T are final, hence the second pass below.
        for (int64_t i = s0; i < s1; ++i) {
            const svy_obs& so = r.sample[static_cast<size_t>(i)];
            if (int32_t rc = svy_fpc_check(&fprev, static_cast<int32_t>(q.fpc_var), so.obs)) return rc;
            if (!q.novariance && so.c != 0) {
                r.load(so.obs);
                r.add(T, so.c, q.jknife ? 1 : so.x);
            }
            if (psu_ends(i, s1)) nh += 1;
        }
        // Tested before novariance, so a run for the counts alone also returns 460. It keeps nh -
        // 1 from being zero in the factor.
        if (nh < 2) return out_error_rc("stratum with only one PSU detected\n", 460);
        q.n_psu += static_cast<int32_t>(nh);
        if (!q.novariance) {
            double m;
            if (q.jknife)
                m = weighted ? r.sample[static_cast<size_t>(s0)].w / (nh * nh) : (nh - 1) / (nh * nh * nh);
            else
                m = 1 / ((nh - 1) * nh);
            if (q.fpc_var)
                if (int32_t rc = svy_fpc_apply(&m, fkind, fprev, nh)) return rc;
            std::fill(r.acc.begin(), r.acc.end(), 0.0);
            for (int64_t i = s0; i < s1; ++i) {
                const svy_obs& so = r.sample[static_cast<size_t>(i)];
                r.load(so.obs);
                r.add(r.acc, so.c, q.jknife ? 1 : so.x);
                r.add_srs(so.c, q.jknife ? m : so.x);
                if (psu_ends(i, s1)) {
                    // A PSU wholly outside the subpopulation has acc at zero and still adds its
                    // deviation -T.
                    for (size_t k = 0; k < dim; ++k) d[k] = nh * r.acc[k] - T[k];
                    r.outer(d, m);
                    std::fill(r.acc.begin(), r.acc.end(), 0.0);
                }
                util_poll_tick();
                if (break_flag) return 1;
            }
        } else if (q.want_srs) {
            for (int64_t i = s0; i < s1; ++i) {
                const svy_obs& so = r.sample[static_cast<size_t>(i)];
                r.load(so.obs);
                r.add_srs(so.c, so.x);
            }
        }
        s0 = s1;
    }
    return 0;
}

// The variance of a design of one stratum: PSU (or observation) totals
// about the total, and the multiplier applied to the whole of V.
int32_t svy_one_stratum_variance(svy_req& q, svy_run& r, const svy_key_reader& pk, double* fkind, double* global)
{
    const int64_t n = q.N;
    auto psu_ends = [&](int64_t i, int64_t end) {
        // Without a PSU variable each observation is its own PSU.
        return i + 1 == end || !q.psu_var || !pk.same(r.sample[static_cast<size_t>(i)].obs, r.sample[static_cast<size_t>(i + 1)].obs);
    };
    const size_t dim = r.dim();
    std::vector<double> T(dim), d(dim);
    // One stratum: the total cells' totals are its total.
    std::fill(T.begin(), T.end(), 0.0);
    // Only totals need centring here: the contributions of means and ratios sum to zero over the
    // sample, so their T stays zero.
    for (int32_t v = 0; v < r.nv; ++v)
        if (q.kind[static_cast<size_t>(v)] == SVY_TOTAL)
            for (int32_t c = 1; c <= q.nby; ++c) T[r.cell(v, c)] = r.Y[r.cell(v, c)];
    double fprev = -1;
    double K = 0;
    for (int64_t i = 0; i < n; ++i)
        if (psu_ends(i, n)) K += 1;
    if (q.psu_var && K < 2) return out_error_rc("only one PSU detected\n", 460);
    if (!q.psu_var && n < 2) return out_error_rc("only one observation detected\n", 460);
    // Without totals T is zero throughout and nn can be 1. *global then becomes K / (K - 1), which
    // is 1 / (K (K - 1)) times the K squared that d no longer carries.
    const double nn = q.psu_var ? (r.has_total ? K : 1) : static_cast<double>(n);
    std::fill(r.acc.begin(), r.acc.end(), 0.0);
    for (int64_t i = 0; i < n; ++i) {
        const svy_obs& so = r.sample[static_cast<size_t>(i)];
        if (int32_t rc = svy_fpc_check(&fprev, static_cast<int32_t>(q.fpc_var), so.obs)) return rc;
        r.load(so.obs);
        r.add(r.acc, so.c, so.x);
        r.add_srs(so.c, so.x);
        if (psu_ends(i, n)) {
            for (size_t k = 0; k < dim; ++k) d[k] = nn * r.acc[k] - T[k];
            r.outer(d, 1);
            std::fill(r.acc.begin(), r.acc.end(), 0.0);
        }
        util_poll_tick();
        if (break_flag) return 1;
    }
    if (q.psu_var)
        *global = r.has_total ? 1 / (K * (K - 1)) : K / (K - 1);
    else
        *global = 1 / ((static_cast<double>(n) - 1) * static_cast<double>(n));
    if (q.fpc_var)
        if (int32_t rc = svy_fpc_apply(global, fkind, fprev, q.psu_var ? K : static_cast<double>(n))) return rc;
    q.n_strata = 1;
    q.n_psu = static_cast<int32_t>(q.psu_var ? K : static_cast<double>(n));
    return 0;
}

// Estimates, the variance scaled to them, the simple-random-sampling
// variance, and the results without the ratios' denominator cells.
void svy_estimates(svy_req& q, svy_run& r)
{
    const size_t dim = r.dim();
    // Estimates, and the rows and columns of the variance scaled to them.
    q.b.assign(dim, 0);
    // The diagonal element is reached by both statements and takes f twice, as a variance must;
    // any other element takes one factor from each of its two cells.
    auto scale = [&](std::vector<double>& M, size_t k, double f) {
        for (size_t j = 0; j < dim; ++j) {
            M[k * dim + j] *= f;
            M[j * dim + k] *= f;
        }
    };
    q.errcode = 0;
    // The second variable of each ratio pair is its denominator.
    std::vector<bool> den(static_cast<size_t>(r.nv), false);
    for (int32_t v = 0; v + 1 < r.nv; ++v)
        if (q.kind[static_cast<size_t>(v)] == SVY_RATIO) den[static_cast<size_t>(++v)] = true;
    for (int32_t v = 0; v < r.nv; ++v)
        for (int32_t c = 1; c <= q.nby && !den[static_cast<size_t>(v)]; ++c) {
            const size_t k = r.cell(v, c);
            const uint8_t kind = q.kind[static_cast<size_t>(v)];
            double f = 1;
            if (kind == SVY_TOTAL) {
                // A total's contributions have no divisor, so its part of V is already final; its
                // part of S is scaled further down.
                q.b[k] = r.Y[k];
                continue;
            }
            const double h = kind == SVY_MEAN ? r.W(c) : r.Y[r.cell(v + 1, c)];
            if (h != 0) {
                q.b[k] = r.Y[k] / h;
                // A linearised mean is (y - b) / W, which is y W - Y over W squared. The jackknife
                // needs just y - b, so it divides once.
                f = kind == SVY_MEAN && q.jknife ? 1 / h : 1 / (h * h);
            } else {
                // With a zero divisor the cell gets 1e99 and f = 0 clears its row and column. The
                // other cells are still computed, and errcode keeps the kind of the last such
                // cell.
                q.b[k] = 1e99;
                f = 0;
                q.errcode = kind == SVY_MEAN ? 3 : 4;
            }
            scale(r.V, k, f);
            if (q.want_srs) scale(r.S, k, f);
        }
    // The SRS variance: totals per unit of population, then its factor.
    if (q.want_srs) {
        for (int32_t v = 0; v < r.nv; ++v) {
            if (q.kind[static_cast<size_t>(v)] != SVY_TOTAL) continue;
            for (int32_t c = 1; c <= q.nby; ++c) {
                const double A = q.srssubpop ? r.W(c) : q.N_pop;
                scale(r.S, r.cell(v, c), A == 0 ? 0 : 1 / A);
            }
        }
        double fpc_rate = q.fpc_var != 0;
        if (q.srssubpop) {
            for (int32_t c = 1; c <= q.nby; ++c) {
                const double Ac = r.W(c), ncv = q.nby == 1 ? q.n_sub : r.nc[static_cast<size_t>(c)];
                // With Ac = 50 and ncv = 11 the factor is 50 / 10 = 5; an fpc makes it 5 * (1 - 11
                // / 50) = 3.9. One observation or none gives 0.
                double qc = ncv > 1 ? Ac / (ncv - 1) : 0;
                if (fpc_rate && qc != 0) qc = Ac == 0 ? 0 : qc * (1 - ncv / Ac);
                // Under srssubpop a score touches its own category's cells only, so elements
                // across categories are already zero and need no factor.
                for (int32_t v1 = 0; v1 < r.nv; ++v1)
                    for (int32_t v2 = 0; v2 < r.nv; ++v2) r.S[r.cell(v1, c) * dim + r.cell(v2, c)] *= qc;
            }
        } else {
            double f = q.N <= 1 ? 0 : q.jknife ? (q.N_pop - 1) / q.N_pop : q.N_pop / (q.N - 1);
            if (fpc_rate && f != 0) f = q.N_pop == 0 ? 0 : f * (1 - q.N / q.N_pop);
            for (double& e : r.S) e *= f;
        }
    }
    // The ratios' denominator cells leave the results.
    std::vector<size_t> keep;
    for (int32_t v = 0; v < r.nv; ++v) {
        for (int32_t c = 1; c <= q.nby; ++c)
            if (!den[static_cast<size_t>(v)]) keep.push_back(r.cell(v, c));
    }
    const size_t kd = keep.size();
    q.dim = static_cast<int32_t>(kd);
    std::vector<double> b2(kd), V2(kd * kd), S2(q.want_srs ? kd * kd : 0);
    q.cell_n.assign(kd, 0);
    q.cell_w.assign(kd, 0);
    for (size_t i = 0; i < kd; ++i) {
        b2[i] = q.b[keep[i]];
        // Undoes the cell numbering: with nby = 3, cell 4 gives 4 % 3 + 1 = 2.
        const int32_t c = static_cast<int32_t>(keep[i] % static_cast<size_t>(q.nby)) + 1;
        q.cell_n[i] = q.nby == 1 ? q.n_sub : r.nc[static_cast<size_t>(c)];
        q.cell_w[i] = r.W(c);
        for (size_t j = 0; j < kd; ++j) {
            V2[i * kd + j] = r.V[keep[i] * dim + keep[j]];
            if (q.want_srs) S2[i * kd + j] = r.S[keep[i] * dim + keep[j]];
        }
    }
    q.b = std::move(b2);
    q.V = std::move(V2);
    q.S = std::move(S2);
}

}  // namespace

// An error or an empty sample returns before svy_estimates, so b, V and S keep whatever the caller
// had in them; a caller tests N before reading them.
int32_t svy_compute(svy_req& q)
{
    svy_run r;
    r.q = &q;
    r.nv = q.cols.n;
    const size_t dim = r.dim();
    r.Y.assign(dim, 0);
    r.nc.assign(static_cast<size_t>(q.nby) + 1, 0);
    r.Wc.assign(static_cast<size_t>(q.nby) + 1, 0);
    r.y.assign(static_cast<size_t>(r.nv), 0);
    r.V.assign(dim * dim, 0);
    r.S.assign(q.want_srs ? dim * dim : 0, 0);
    r.acc.assign(dim, 0);
    r.z.assign(dim, 0);
    for (uint8_t k : q.kind) r.has_total = r.has_total || k == SVY_TOTAL;
    r.weighted = q.sel.has_weight() && q.sel.wt_kind != 0;
    if (int32_t rc = svy_read_sample(q, r)) return rc;
    q.N = static_cast<int32_t>(r.sample.size());
    if (q.N == 0) {
        err_note_no_obs();
        return 0;
    }
    svy_key_reader sk, pk;
    sk.set(static_cast<int32_t>(q.strata_var));
    pk.set(static_cast<int32_t>(q.psu_var));
    // The variance routines find strata and PSUs by comparing neighbours, so PSUs must be sorted
    // within strata. An absent design variable compares equal throughout.
    if (q.strata_var || q.psu_var)
        std::stable_sort(r.sample.begin(), r.sample.end(), [&](const svy_obs& a, const svy_obs& c) {
            const int s = sk.cmp(a.obs, c.obs);
            if (s) return s < 0;
            return pk.cmp(a.obs, c.obs) < 0;
        });
    // Carried across all strata, so that rates in one stratum and totals in another are caught as
    // a mixture.
    double fkind = -1;
    double global = 1;  // the multiplier applied to the whole of V at the end
    q.n_strata = 0;
    q.n_psu = 0;
    // The jackknife and the counts alone take the stratum routine even without a strata variable;
    // the whole sample then forms one stratum.
    const bool strata_design = q.strata_var != 0 || q.jknife || q.novariance;
    if (int32_t rc = strata_design ? svy_strata_variance(q, r, sk, pk, &fkind)
                                   : svy_one_stratum_variance(q, r, pk, &fkind, &global))
        return rc;
    // Symmetric V and S.
    for (size_t i = 0; i < dim; ++i)
        for (size_t j = 0; j <= i; ++j) {
            r.V[i * dim + j] *= global;
            r.V[j * dim + i] = r.V[i * dim + j];
            if (q.want_srs) r.S[j * dim + i] = r.S[i * dim + j];
        }
    svy_estimates(q, r);
    return 0;
}
