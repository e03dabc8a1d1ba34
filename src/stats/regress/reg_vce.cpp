/*
 * Turns the model variance of a least-squares fit into its robust one, or writes the fit's scores
 * alone. rbst_vce_sandwich reads the sample in slices, forms a residual and a regressor row for
 * each weighted observation, and gathers their products into M, directly or through cluster
 * totals. V is an input while the slices run, because the leverages come from it, and is
 * overwritten only once M is complete. The results are posted last, after df_r, count and
 * leverage_one have been set in the request. rbst_write_scores walks the same slices one after
 * another and leaves V out of it.
 */
#include "stats/regress/reg_vce.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events.h"
#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "matrix/accum/acc_slices.h"
#include "matrix/est/est_book.h"
#include "stats/stats_common.h"
#include "stats/survey/rbst.h"

namespace {

// The regressor row of observation i of a slice (centred values in p): the
// regressors at their centred values plus their means (within-group
// deviations shifted to the overall means under absorb), or projected
// through A, then 1 for the constant.
void rbst_regressor_row(const acc_sample& d, const rbst_vce_req& rq, const std::vector<double>& mx, const acc_slice& p,
                   int32_t i, double* x)
{
    const int32_t k = rq.k;
    if (rq.transform) {
        for (int32_t j = 0; j < k; ++j) {
            double v = rq.has_cons ? mx[static_cast<size_t>(j)] : 0;
            const double* a = rq.A.data() + static_cast<size_t>(j) * rq.nz;
            for (int32_t l = 0; l < rq.nz; ++l) v += a[l] * p.vals[static_cast<size_t>(rq.z0 + l) * p.len + i];
            x[j] = v;
        }
    } else {
        // Column 0 of a slice is the dependent variable, so regressor j sits in column j + 1; each
        // column takes len consecutive values.
        for (int32_t j = 0; j < k; ++j)
            x[j] = p.vals[static_cast<size_t>(j + 1) * p.len + i] + (rq.has_cons ? mx[static_cast<size_t>(j)] : 0);
    }
    if (rq.has_cons) x[k] = 1;
    (void)d;
}

// The residual of observation i of a slice (centred values), unweighted.
double rbst_residual(const acc_slice& p, const std::vector<double>& c, int32_t K, int32_t i)
{
    double e = p.vals[static_cast<size_t>(i)];
    // The columns are centred, so the slopes alone give the prediction and no constant is
    // subtracted; c[j - 1] belongs to column j.
    for (int32_t j = 1; j < K; ++j) e -= p.vals[static_cast<size_t>(j) * p.len + i] * c[static_cast<size_t>(j) - 1];
    return e;
}

// The quadratic form x'Vx, the leverage of x when V is the unscaled model variance. It reads both
// triangles, so V must be filled in whole.
double rbst_quad(const std::vector<double>& V, int32_t n, const double* x)
{
    double s = 0;
    for (int32_t i = 0; i < n; ++i) {
        double r = 0;
        for (int32_t j = 0; j < n; ++j) r += V[static_cast<size_t>(i) * n + j] * x[j];
        s += x[i] * r;
    }
    return s;
}

}  // namespace

int32_t rbst_vce_sandwich(const acc_sample& d, rbst_vce_req& rq, const std::vector<double>& c,
                          const std::vector<double>& mx, std::vector<double>& V)
{
    const int32_t n = rq.k + (rq.has_cons ? 1 : 0);
    const auto un = static_cast<size_t>(n);
    std::vector<double> M(un * un, 0);
    const bool cluster = rq.cluster_var != 0;
    const bool hc = rq.hc2 || rq.hc3;
    // Copied here because rq.count is replaced by the number of clusters further down.
    const double N = rq.count;

    // Cluster ids in order of first appearance; under absorb the clusters
    // are the absorbed groups.
    const bool by_groups = cluster && rq.n_absorb > 0;
    std::vector<int32_t> cid;
    std::vector<double> T;
    int32_t nclust = 0;
    if (by_groups) {
        nclust = rq.n_absorb;
    } else if (cluster) {
        if (int32_t rc = acc_group_ids(d, rq.cluster_var, cid, &nclust)) return rc;
    }
    const std::vector<int32_t>& ids = by_groups ? d.gid : cid;
    if (cluster) T.assign(static_cast<size_t>(nclust) * un, 0);

    // The observations' score rows are formed on the threads, a chunk of
    // slices at a time: without clusters each slice keeps its own meat
    // (added in slice order), with clusters the rows are added to their
    // cluster's total in observation order.
    const int64_t slices = acc_slices(d);
    constexpr int64_t chunk = 32;
    std::vector<double> part, rows;
    // A byte for each slice, not one shared flag, so that no two threads write the same element.
    std::vector<uint8_t> lev(static_cast<size_t>(slices), 0);
    if (!cluster) part.assign(static_cast<size_t>(slices) * un * un, 0);
    else rows.assign(static_cast<size_t>(chunk) * ACC_SLICE * un, 0);
    auto body = [&](int64_t k0, int64_t k1) {
        acc_slice p;
        std::vector<double> x(un);
        for (int64_t k = k0; k < k1; ++k) {
            const int64_t o0 = d.first + k * ACC_SLICE;
            const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
            acc_read_slice(d, o0, len, p, true);
            double* m = cluster ? nullptr : part.data() + static_cast<size_t>(k) * un * un;
            // The buffer holds a single chunk of slices and is reused through k % chunk, so done
            // must take a batch's rows before body starts on the next.
            double* rk = cluster ? rows.data() + static_cast<size_t>(k % chunk) * ACC_SLICE * un : nullptr;
            for (int32_t i = 0; i < len; ++i) {
                const double w = p.w[i];
                if (w == 0) continue;
                double s = w * rbst_residual(p, c, d.K, i);
                rbst_regressor_row(d, rq, mx, p, i, x.data());
                if (hc) {
                    const double h = rbst_quad(V, n, x.data());
                    // Leverage 1 would make the divisor zero, so the score is set to 0 and the
                    // slice flagged. Otherwise h = 0.36 divides the score by 0.8 under HC2 and by
                    // 0.64 under HC3.
                    if (h == 1) {
                        s = 0;
                        lev[static_cast<size_t>(k)] = 1;
                    } else {
                        s = rq.hc2 ? s / std::sqrt(1 - h) : s / (1 - h);
                    }
                }
                // The stored score includes the weight and any HC rescaling, but not the division
                // for frequency weights below.
                if (rq.score_var)
                    ds_set_num(ds_current, static_cast<uint32_t>(rq.score_var), static_cast<uint32_t>(o0 + i),
                               rq.negate_scores ? -s : s);
                if (cluster) {
                    for (size_t a = 0; a < un; ++a) rk[static_cast<size_t>(i) * un + a] = s * x[a];
                    continue;
                }
                // s already contains w, so its square contains w twice. A frequency weight stands
                // for w equal observations and one w is taken out again: w = 3 with residual 2
                // gives s = 6 and 36 / 3 = 12, three times 2 squared.
                const double s2 = s * s / (d.fweights ? w : 1);
                for (size_t a = 0; a < un; ++a) {
                    const double xa = x[a] * s2;
                    for (size_t b2 = a; b2 < un; ++b2) m[a * un + b2] += xa * x[b2];
                }
            }
        }
    };
    // The clusters' totals take the rows of a batch in observation order.
    auto done = [&](int64_t k0, int64_t k1) {
        if (cluster)
            for (int64_t k = k0; k < k1; ++k) {
                const int64_t o0 = d.first + k * ACC_SLICE;
                const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
                const double* rk = rows.data() + static_cast<size_t>(k % chunk) * ACC_SLICE * un;
                for (int32_t i = 0; i < len; ++i) {
                    // Ids are indexed from d.first, not from observation 1; a negative id belongs
                    // to no cluster.
                    const int32_t id = ids[static_cast<size_t>(o0 + i - d.first)];
                    if (id < 0) continue;
                    double* t = T.data() + static_cast<size_t>(id) * un;
                    for (size_t a = 0; a < un; ++a) t[a] += rk[static_cast<size_t>(i) * un + a];
                }
            }
        return true;
    };
    if (acc_run_slices(slices, chunk, acc_serial(d), body, done)) return 1;
    for (uint8_t l : lev) rq.leverage_one = rq.leverage_one || l;
    if (!cluster) {
        for (size_t a = 0; a < un; ++a)
            for (size_t b2 = a; b2 < un; ++b2) {
                // Rounding depends on the order of addition, so summing the slices in a fixed
                // order keeps M independent of how the threads were scheduled.
                stat_ksum acc;
                for (int64_t k = 0; k < slices; ++k) acc.add(part[static_cast<size_t>(k) * un * un + a * un + b2]);
                M[a * un + b2] = acc.total();
            }
    } else {
        // Scores are summed within a cluster before the product is taken, which brings in their
        // cross products: with x = 1, scores 2 and -2 in one cluster add 0 to M, while apart they
        // would add 8.
        for (int32_t g = 0; g < nclust; ++g) {
            const double* t = T.data() + static_cast<size_t>(g) * un;
            for (size_t a = 0; a < un; ++a)
                for (size_t b2 = a; b2 < un; ++b2) M[a * un + b2] += t[a] * t[b2];
        }
    }
    for (size_t a = 0; a < un; ++a)
        for (size_t b2 = 0; b2 < a; ++b2) M[a * un + b2] = M[b2 * un + a];

    // The small-sample factor.
    double g;
    if (cluster) {
        const double Mc = nclust;
        // A single cluster gives a factor of 0. With 10 clusters, N = 100 and 4 parameters the
        // factor is 10/9 * 99/96, about 1.146.
        g = Mc > 1 ? Mc / (Mc - 1) : 0;
        rq.df_r = std::max(0, nclust - 1);
        if (rq.dfadj) {
            const double pp = rq.n_absorb > 0 && !rq.absorb_fe ? rq.n_params + rq.n_absorb - 1 : rq.n_params;
            g *= (N - 1) / (N - pp);
        }
        rq.count = nclust;
    } else {
        // Absorbed groups use up one parameter less than their number: N = 50, n_params = 5 and 10
        // groups give pp = 14, a factor of 50/36 and 36 degrees of freedom.
        const double pp = rq.n_params + (rq.n_absorb > 0 ? rq.n_absorb - 1 : 0);
        g = N > pp ? N / (N - pp) : 0;
        rq.df_r = static_cast<int32_t>(std::max(0.0, N - pp));
    }
    // An observation of leverage 1 overrides everything with 0. The HC rescaling takes the place
    // of the small-sample factor, and a g made infinite by N equal to pp also becomes 0.
    const double h = rq.leverage_one ? 0 : hc ? 1 : (std::isfinite(g) ? g : 0);

    V = rbst_mat_sandwich(V, M, n, h);

    if (cluster) {
        // Names lie in fixed cells of DS_NAME_SIZE bytes, and variable numbers start at 1.
        std::string name = ds_nam + static_cast<size_t>(rq.cluster_var - 1) * DS_NAME_SIZE;
        if (int32_t rc = est_set_clustvar(name.c_str())) return rc;
        if (int32_t rc = est_set_nclust(nclust)) return rc;
        if (int32_t rc = res_e_post_macro("vce", "cluster", RES_ORDINARY)) return rc;
    } else {
        if (int32_t rc = res_e_post_macro("vce", "robust", RES_ORDINARY)) return rc;
    }
    return est_post_vcetype(rq.hc2 ? "Robust HC2" : rq.hc3 ? "Robust HC3" : "Robust");
}

// No HC rescaling is applied here. Observations of weight 0 keep what var already held, and a
// break between slices leaves the scores written so far in place.
int32_t rbst_write_scores(const acc_sample& d, const std::vector<double>& c, int32_t var, bool negate)
{
    acc_slice p;
    for (int64_t o0 = d.first; o0 <= d.last; o0 += ACC_SLICE) {
        const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
        acc_read_slice(d, o0, len, p, true);
        for (int32_t i = 0; i < len; ++i) {
            if (p.w[i] == 0) continue;
            const double s = p.w[i] * rbst_residual(p, c, d.K, i);
            ds_set_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o0 + i), negate ? -s : s);
        }
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}
