// _svy(): design-based estimates of totals, means and ratios by group, with
// poststratification and direct standardisation, and their covariance by
// linearisation over the sampling stages. Problems of the data or the
// design are run-time errors carrying the engine's codes (460-467, 2000).
#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/estimation/tlb_svyctx.h"
#include "trelm/builtins/estimation/tlb_svyvec.h"
#include "trelm/builtins/estimation/tlb_variance.h"
#include "trelm/builtins/estimation/tlb_vkwalk.h"

namespace {

// The 29 for _svy matches the positions svy_unpack reads, so a change in the argument list has to
// be made in both places.
constexpr tlb_row variance_rows[] = {
    {"_svy", 318, tlb__svy, 0, 0, 29, 29},
    {"_robust_work", 1950, tlb__robust_work, 1, 1, 24, 24},
};

// Stores the code and returns false, so a check can fail in one statement.
bool sv_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

bool sv_real(int32_t n, int32_t i)
{
    if (!tl_test_matrix(tl_arg_any(n, i))) return false;
    return tl_test_real(tl_arg(n, i));
}

// Resizes an output to r by c reals and clears it. The later passes add into these matrices, so
// they depend on starting from zero.
bool sv_zero(tl_matrix* v, int32_t r, int32_t c)
{
    if (tl_resize(v, TL_REAL, 0, r, c)) return false;
    svy_fill_matrix(v, 0.0);
    return true;
}

// A stratum number read from column 0: at least 1 and not missing.
bool sv_index_ok(const tl_matrix* v)
{
    vk_col c;
    c.set(v);
    for (int32_t r = 0; r < v->u1; ++r) {
        const double d = c.at(r, 0);
        // The first test is negated so that NaN fails too, and the upper bound keeps the later
        // cast to int32 in range. Fractions pass and are truncated when read: 2.7 becomes stratum
        // 2, index 1.
        if (!(d >= 1) || mv_is_missing(d) || d >= 2147483647.0) return sv_fail(3300);
    }
    return true;
}

}  // namespace

std::span<const tlb_row> tlb_variance_rows() { return variance_rows; }

namespace {

// The arguments of _svy(), by name: the outputs first, then the data, the
// design and the settings.
struct svy_args {
    int32_t na = 0;
    tl_matrix* est = nullptr;        // 1: the estimates
    tl_matrix* var = nullptr;        // 2: their design-based covariance
    tl_matrix* srs = nullptr;        // 3: simple random sampling covariance
    tl_matrix* srsg = nullptr;       // 4: the same within the groups
    tl_matrix* summary = nullptr;    // 5: counts of observations, strata, units, weights
    tl_matrix* status = nullptr;     // 6: each estimate's status
    tl_matrix* counts = nullptr;     // 7: observations per estimate
    tl_matrix* wtots = nullptr;      // 8: weight totals per estimate
    tl_matrix* psize = nullptr;      // 9: poststratum sizes
    tl_matrix* pwt = nullptr;        // 10: poststratum weight totals
    tl_matrix* stdw = nullptr;       // 11: standard weights
    tl_matrix* stdt = nullptr;       // 12: standard-population weight totals
    tl_matrix* nstrata = nullptr;    // 13-15: strata, single-unit strata and
    tl_matrix* nsingle = nullptr;    //        census strata per stage
    tl_matrix* ncensus = nullptr;
    double K_d = 0;                  // 16: 1 totals, 2 means, 3 ratios
    tl_matrix* data_m = nullptr;     // 17: the variables
    tl_matrix* marker_m = nullptr;   // 18: the subpopulation marker (empty: none)
    tl_matrix* grp_m = nullptr;      // 19: the group of each observation
    tl_matrix* std_m = nullptr;      // 20: standard strata and their weights
    double resc_d = 0;               // 21: rescale the standard weights within groups
    tl_matrix* wt_m = nullptr;       // 22: the weights
    double stages_d = 0;             // 23: the number of sampling stages
    tl_matrix* fpc_m = nullptr;      // 24: finite population corrections per stage
    tl_matrix* str_m = nullptr;      // 25: strata per stage
    tl_matrix* unit_m = nullptr;     // 26: sampling units per stage
    tl_matrix* ps_m = nullptr;       // 27: poststrata and their sizes
    double mode_d = 0;               // 28: the treatment of single-unit strata
    double scale_d = 0;              // 29: the weights are stage scale factors (1, 2)
};

// The arguments checked for their types and views, then named.
bool svy_unpack(int32_t na, svy_args& a)
{
    for (int32_t i = 1; i <= 15; ++i)
        if (!tlk_real_array(tl_arg_any(na, i))) return false;
    if (!tlk_real_scalar(tl_arg_any(na, 16), &a.K_d)) return false;
    for (int32_t i : {17, 18, 19, 20})
        if (!sv_real(na, i)) return false;
    if (!tlk_real_scalar(tl_arg_any(na, 21), &a.resc_d)) return false;
    if (!sv_real(na, 22) || !tl_test_colvector(tl_arg(na, 22))) return false;
    if (!tlk_real_scalar(tl_arg_any(na, 23), &a.stages_d)) return false;
    for (int32_t i : {24, 25, 26, 27})
        if (!sv_real(na, i)) return false;
    if (!tlk_real_scalar(tl_arg_any(na, 28), &a.mode_d) || !tlk_real_scalar(tl_arg_any(na, 29), &a.scale_d))
        return false;
    // Clears whatever code stood before, so that one found afterwards comes from the steps below.
    tl_errcode = 0;
    // The view calls report failure by a nonzero result, the reverse of the type tests above.
    if (tl_view_refresh(tl_arg(na, 17))) return false;
    for (int32_t i : {18, 19, 20, 22, 24, 25, 26, 27})
        if (tl_view_no_opvars(tl_arg(na, i))) return false;
    a.na = na;
    a.est = tl_arg(na, 1);
    a.var = tl_arg(na, 2);
    a.srs = tl_arg(na, 3);
    a.srsg = tl_arg(na, 4);
    a.summary = tl_arg(na, 5);
    a.status = tl_arg(na, 6);
    a.counts = tl_arg(na, 7);
    a.wtots = tl_arg(na, 8);
    a.psize = tl_arg(na, 9);
    a.pwt = tl_arg(na, 10);
    a.stdw = tl_arg(na, 11);
    a.stdt = tl_arg(na, 12);
    a.nstrata = tl_arg(na, 13);
    a.nsingle = tl_arg(na, 14);
    a.ncensus = tl_arg(na, 15);
    a.data_m = tl_arg(na, 17);
    a.marker_m = tl_arg(na, 18);
    a.grp_m = tl_arg(na, 19);
    a.std_m = tl_arg(na, 20);
    a.wt_m = tl_arg(na, 22);
    a.fpc_m = tl_arg(na, 24);
    a.str_m = tl_arg(na, 25);
    a.unit_m = tl_arg(na, 26);
    a.ps_m = tl_arg(na, 27);
    return true;
}

// The work of one call: sizes, the rows read once, the totals and the
// walk's buffers. It lives in the built-in's frame: the kernel's context
// and the walk point into it.
struct svy_work {
    svy_ctx c;
    // K is the kind of estimate, N the observations, G the groups, G2 the standard strata, G3 the
    // poststrata and L the stages. G, G2 and G3 are the highest numbers found, so unused numbers
    // still take up a slot.
    int32_t K = 0, N = 0, G = 0, G2 = 0, G3 = 0, L = 0, scale = 0;
    // nG counts variable-by-group totals and m the estimates. Four variables in 3 groups give nG =
    // 12, with m = 12 for means but 6 for ratios, which use the variables in pairs.
    int64_t nG = 0, m = 0;
    bool has_std = false, has_ps = false, want_srs = false, want_v = false, rescale = false, fpc_ones = false;
    // T has nG entries, S one row of nG per standard stratum, R one row of nG per poststratum
    // (crossed with the standard strata if both are present), and Q has the rows of R with G
    // columns.
    vk_buf<double> T, M, S, grand, lab0, lab1, R, Q, u, z, ubar, fpcprod, wt;
    // Zero-based numbers per observation. In grp, -1 marks a row outside the groups, which must
    // not be used as an index.
    vk_buf<int32_t> grp, psl, stl;
    vk_col stc, psc;
    svw_walk w;
    double f = 1;                                // the poststratum multiplier when every weight is 1
    double W = 0, Wsub = 0, nsub = 0, z0 = 0;    // weight totals, subpopulation count, zero weights
    double *P = nullptr, *D = nullptr;           // poststratum sizes and weight totals
    double *cnt = nullptr, *wg = nullptr, *A = nullptr, *B = nullptr, *st = nullptr;
};

// The shapes of the data and the design checked, the outputs sized and the
// work space made, before anything is read.
bool svy_prepare(const svy_args& a, svy_work& k)
{
    // Equality with the four modes also turns away fractions and NaN.
    if (!(a.mode_d == 0 || a.mode_d == 1 || a.mode_d == 2 || a.mode_d == 3)) return sv_fail(3300);
    const double Kt = std::trunc(a.K_d);
    if (!(Kt == 1 || Kt == 2 || Kt == 3)) return sv_fail(198);
    const int32_t K = static_cast<int32_t>(Kt);
    k.K = K;
    const int32_t N = a.data_m->u1;
    k.N = N;
    if (N == 0) return sv_fail(2000);
    svy_ctx& c = k.c;
    c.K = K;
    c.n = a.data_m->u2;
    if (c.n == 0) return sv_fail(100);
    if ((a.marker_m->u1 > 0 && (a.marker_m->u1 != N || a.marker_m->u2 != 1)) || a.grp_m->u1 != N || a.grp_m->u2 != 1)
        return sv_fail(3200);
    const int32_t G = svy_col_max(a.grp_m, 0);
    k.G = G;
    if (G < 1) return sv_fail(2000);
    // Ratios take the variables in pairs: an odd last column has no partner.
    if (K == 3 && c.n % 2 != 0) return sv_fail(3200);
    // Formed in 64 bits and compared with the limit before it is narrowed to int32 in the context.
    const int64_t nG = int64_t(c.n) * G;
    const int64_t m = K == 3 ? nG / 2 : nG;
    k.nG = nG;
    k.m = m;
    if (nG > TL_MAX_DIM) return sv_fail(3900);
    c.G = G;
    c.m = static_cast<int32_t>(m);
    c.data.set(a.data_m);
    // Indexes the kernel trusts are checked before anything is written.
    const bool has_std = a.std_m->u1 > 0;
    const bool has_ps = a.ps_m->u1 > 0;
    k.has_std = has_std;
    k.has_ps = has_ps;
    // Only a matrix of the right shape is checked here; one of the wrong shape goes on to the 3200
    // further down.
    if (has_std && a.std_m->u1 == N && a.std_m->u2 == 2 && !sv_index_ok(a.std_m)) return false;
    if (has_ps && a.ps_m->u1 == N && a.ps_m->u2 == 2 && !sv_index_ok(a.ps_m)) return false;

    {
        // Both arrays are indexed by argument number from 1, hence 30 slots. out marks what this
        // call will write and used what it reads.
        bool out[30] = {}, used[30] = {};
        // A covariance is requested by passing a matrix that already has rows, and asking for srs
        // implies var as well.
        const bool v_on = a.var->u1 > 0 || a.srs->u1 > 0;
        out[1] = out[5] = out[6] = out[7] = out[8] = true;
        out[2] = out[13] = out[14] = out[15] = v_on;
        out[3] = out[4] = a.srs->u1 > 0;
        out[9] = out[10] = has_ps;
        out[11] = out[12] = has_std;
        for (int32_t i = 16; i <= 29; ++i) used[i] = true;
        if (!vk_outputs_apart(a.na, out, used, nullptr, 0)) return false;
    }

    // Outputs and work space.
    if (!sv_zero(a.est, 1, c.m) || !sv_zero(a.status, 1, c.m)) return false;
    if (!k.T.make(nG, 0.0)) return false;
    if (!sv_zero(a.counts, 1, c.m) || !sv_zero(a.wtots, 1, c.m)) return false;
    // The requests have to be read before the resizing below, which changes the row counts they
    // rest on.
    k.want_srs = a.srs->u1 > 0;
    k.want_v = a.var->u1 > 0 || k.want_srs;
    // 46340 squared is 2147395600, the largest square that fits in an int32; 46341 squared does
    // not. This bounds m * m for the covariance matrices.
    if (k.want_v && m > 46340) return sv_fail(3900);
    if (k.want_srs && (!sv_zero(a.srs, c.m, c.m) || !sv_zero(a.srsg, c.m, c.m))) return false;
    if (k.want_v && (!sv_zero(a.var, c.m, c.m) || !k.M.make(m * m, 0.0))) return false;
    if (has_std) {
        if (a.std_m->u1 != N || a.std_m->u2 != 2) return sv_fail(3200);
        // A missing setting counts as 1. Otherwise the value is truncated and its low byte tested,
        // so 0.5 means off and 1 means on.
        k.rescale = (static_cast<int64_t>(std::trunc(mv_is_missing(a.resc_d) ? 1 : a.resc_d)) & 0xff) != 0;
        k.G2 = svy_col_max(a.std_m, 0);
        if (!k.S.make(int64_t(k.G2) * nG, 0.0)) return false;
        if (!sv_zero(a.stdw, k.G2, G) || !sv_zero(a.stdt, k.G2, G)) return false;
        k.stc.set(a.std_m);
    }
    if (a.wt_m->u1 != N) return sv_fail(3200);
    // Written so that NaN fails. Truncation follows, so a value between -1 and 0 means no stages.
    if (!(a.stages_d > -1 && a.stages_d < 2147483620.0)) return sv_fail(3300);
    const int32_t L = static_cast<int32_t>(std::trunc(a.stages_d));
    k.L = L;
    // An empty design matrix is accepted. Strata may have fewer columns than stages, while units
    // and corrections may leave out just one.
    if ((a.str_m->u1 > 0 && (a.str_m->u1 != N || a.str_m->u2 > L)) ||
        (a.unit_m->u1 > 0 && (a.unit_m->u1 != N || (a.unit_m->u2 != L && a.unit_m->u2 != L - 1))) ||
        (a.fpc_m->u1 > 0 && (a.fpc_m->u1 != N || (a.fpc_m->u2 != L && a.fpc_m->u2 != L - 1))))
        return sv_fail(3200);
    svw_walk& w = k.w;
    w.fpc = vk_walk_col(a.fpc_m);
    w.strata = vk_walk_col(a.str_m);
    w.units = vk_walk_col(a.unit_m);
    if (!vk_fpc_prepare(w, a.fpc_m, N, k.fpcprod, &k.fpc_ones)) return false;
    if (k.want_v) {
        for (tl_matrix* t : {a.nstrata, a.nsingle, a.ncensus})
            if (!sv_zero(t, 1, L)) return false;
        // Made only where the walk may centre on the grand mean. Whether this buffer exists is
        // what tells svy_design_variance to compute that mean.
        if ((a.mode_d == 3 || a.str_m->u1 == 0) && !k.grand.make(m, 0.0)) return false;
        // The two label buffers are made for designs of two or more stages.
        if (L >= 2 && (!k.lab0.make(N, 0.0) || !k.lab1.make(N, 0.0))) return false;
    }
    if (has_ps) {
        if (a.ps_m->u1 != N || a.ps_m->u2 != 2) return sv_fail(3200);
        k.G3 = svy_col_max(a.ps_m, 0);
        if (!sv_zero(a.psize, 1, k.G3) || !sv_zero(a.pwt, 1, k.G3)) return false;
        // With both adjustments a row stands for a pair, numbered t * G3 + h. With G3 = 4 and G2 =
        // 3 there are 12 rows, and t = 2, h = 1 is row 9.
        const int64_t rows = has_std ? int64_t(k.G3) * k.G2 : k.G3;
        if (!k.R.make(rows * nG, 0.0) || !k.Q.make(rows * G, 0.0)) return false;
        k.psc.set(a.ps_m);
    }
    // Missing or 0 means ordinary weights, 2 stays 2 and other values count as 1. A nonzero scale
    // is accepted for totals alone.
    k.scale = (mv_is_missing(a.scale_d) || a.scale_d == 0) ? 0 : a.scale_d == 2 ? 2 : 1;
    if (k.scale != 0 && K != 1) return sv_fail(198);
    if (!sv_zero(a.summary, 1, 10)) return false;
    if (!k.u.make(m, 0.0) || !k.z.make(m, 0.0) || !k.ubar.make(m, 0.0)) return false;
    return true;
}

// Per-observation group, weight and strata, read once.
bool svy_read_rows(const svy_args& a, svy_work& k)
{
    const int32_t N = k.N;
    if (!k.grp.make(N, -1) || !k.wt.make(N, 0.0)) return false;
    {
        vk_col gc, wc;
        gc.set(a.grp_m);
        wc.set(a.wt_m);
        for (int32_t r = 0; r < N; ++r) {
            const double gv = gc.at(r, 0);
            // Group numbers become zero-based. A value below 1, or NaN, gives -1 and so keeps the
            // row out of the groups while its weight still enters the overall total.
            k.grp.p[r] = gv >= 1 ? static_cast<int32_t>(std::trunc(gv)) - 1 : -1;
            k.wt.p[r] = wc.at(r, 0);
        }
    }
    if (k.has_ps) {
        if (!k.psl.make(N, 0)) return false;
        // sv_index_ok has already ensured at least 1, so the result is a valid index from 0 to G3
        // - 1.
        for (int32_t r = 0; r < N; ++r) k.psl.p[r] = static_cast<int32_t>(std::trunc(k.psc.at(r, 0))) - 1;
    }
    if (k.has_std) {
        if (!k.stl.make(N, 0)) return false;
        for (int32_t r = 0; r < N; ++r) k.stl.p[r] = static_cast<int32_t>(std::trunc(k.stc.at(r, 0))) - 1;
    }
    return true;
}

// Poststratification pre-pass: sizes constant within a poststratum, weight
// totals, and the multiplier when every weight is 1.
bool svy_poststrata(const svy_args& a, svy_work& k)
{
    const int32_t N = k.N, G3 = k.G3;
    // P and D point at the output matrices psize and pwt, so the totals built here are also what
    // the caller receives.
    k.P = k.has_ps ? tlk_d(a.psize) : nullptr;
    k.D = k.has_ps ? tlk_d(a.pwt) : nullptr;
    if (!k.has_ps) return true;
    double* P = k.P;
    double* D = k.D;
    const int32_t* psl = k.psl.p;
    const double* wt = k.wt.p;
    vk_buf<uint8_t> seen;
    if (!seen.make(G3, 0)) return false;
    bool ones = true;
    for (int32_t r = 0; r < N; ++r) {
        const int32_t h = psl[r];
        const double sz = k.psc.at(r, 1);
        if (sz < 0) return sv_fail(465);
        // The first row of a poststratum sets its size and later rows must agree within 1e-7 of
        // size + 1. Against 1000, the value 1000.00005 passes (about 5e-8) and 1000.001 fails with
        // 464 (about 1e-6).
        if (!seen.p[h]) {
            seen.p[h] = 1;
            P[h] = sz;
        } else if (num_fabs(sz - P[h]) / (sz + 1) > 1e-7) {
            return sv_fail(464);
        }
        // Weights are summed over the full sample, including rows outside the groups.
        D[h] += wt[r];
        if (wt[r] != 1.0) ones = false;
    }
    if (tl_break_poll()) return false;
    // With unit weights, f raises the sample to the population. Sizes 60 and 40 over 20 rows give
    // f = 5. A poststratum of size 60 with 8 rows then has D = 40, and the factor used later is 60
    // * 5 / 40 = 7.5, which is 60 / 8.
    if (ones) {
        double tot = 0;
        for (int32_t h = 0; h < G3; ++h) tot += P[h];
        k.f = tot / N;
        for (int32_t h = 0; h < G3; ++h) D[h] *= k.f;
    }
    return true;
}

// Estimation pass: weight totals, counts and the totals T, S, R, Q.
bool svy_estimation_pass(const svy_args& a, svy_work& k)
{
    const int32_t N = k.N, G = k.G, G2 = k.G2, G3 = k.G3;
    const int64_t nG = k.nG;
    const bool has_ps = k.has_ps, has_std = k.has_std;
    const double f = k.f;
    const double* P = k.P;
    const double* D = k.D;
    const int32_t* psl = k.psl.p;
    const int32_t* stl = k.stl.p;
    const int32_t* grp = k.grp.p;
    const double* wt = k.wt.p;
    const vk_col& stc = k.stc;
    const svy_ctx& c = k.c;
    double* T = k.T.p;
    double* R = k.R.p;
    double* Q = k.Q.p;
    double* S = k.S.p;
    double W = 0, Wsub = 0, nsub = 0, z0 = 0;
    double* cnt = tlk_d(a.counts);
    double* wg = tlk_d(a.wtots);
    double* A = has_std ? tlk_d(a.stdw) : nullptr;
    double* B = has_std ? tlk_d(a.stdt) : nullptr;
    k.cnt = cnt;
    k.wg = wg;
    k.A = A;
    k.B = B;
    vk_buf<uint8_t> seen;
    // One flag per stratum and group cell, so the first standard weight can be told from later
    // ones even when it is 0.
    if (has_std && !seen.make(int64_t(G2) * G, 0)) return false;
    for (int32_t i = 0; i < N; ++i) {
        const double wi = wt[i];
        const int32_t h = has_ps ? psl[i] : 0;
        // Brings the poststratum's weights up to its size. A poststratum with zero total weight
        // gets factor 0 instead of a division by zero.
        const double factor = has_ps ? (D[h] == 0 ? 0.0 : P[h] * f / D[h]) : 1.0;
        const double av = wi * factor;
        // Added before the group test, so W covers the full sample while Wsub covers only rows
        // that belong to a group.
        W += av;
        const int32_t kg = grp[i];
        if (kg < 0) continue;
        // Counts take rows with nonzero weight. Zero-weight rows within the groups go to z0, which
        // later reduces the degrees of freedom.
        if (wi != 0) {
            nsub += 1;
            cnt[kg] += 1;
        } else {
            z0 += 1;
        }
        int32_t t = 0;
        // The standard weight must be the same throughout a stratum and group cell, with the same
        // tolerance as the poststratum sizes. A negative weight gives 467 and a differing one 466.
        if (has_std) {
            t = stl[i];
            const double V = stc.at(i, 1);
            if (V < 0) return sv_fail(467);
            const int64_t cell = int64_t(t) * G + kg;
            if (!seen.p[cell]) {
                seen.p[cell] = 1;
                A[cell] = V;
            } else if (num_fabs(V - A[cell]) / (V + 1) > 1e-7) {
                return sv_fail(466);
            }
            B[cell] += av;
        }
        int64_t q = 0;
        if (has_ps) {
            q = has_std ? int64_t(t) * G3 + h : h;
            // Q and R take f * wi without the poststratum factor, while T, S, wg and B take the
            // adjusted weight av. The two sets must not be mixed.
            Q[q * G + kg] += f * wi;
        }
        Wsub += av;
        wg[kg] += av;
        for (int32_t j = 0; j < c.n; ++j) {
            const double x = c.data.at(i, j);
            // Variables run outermost and groups innermost: with G = 3, variable 1 and group 2
            // fall in column 5. The later passes rely on this layout, for instance when they take
            // r % G as the group.
            const int64_t col = int64_t(j) * G + kg;
            T[col] += av * x;
            if (has_ps) R[q * nG + col] += f * wi * x;
            if (has_std) S[int64_t(t) * nG + col] += av * x;
        }
    }
    k.W = W;
    k.Wsub = Wsub;
    k.nsub = nsub;
    k.z0 = z0;
    // A break returns false without setting a code here, and the built-in simply returns.
    if (tl_break_poll()) return false;
    return true;
}

// Standard weights normalised within each group, or by one divisor over
// every cell; then each estimate carries its group's status, count and
// weight total, and the kernel's context is filled.
bool svy_spread_groups(const svy_args& a, svy_work& k)
{
    const int32_t G = k.G, G2 = k.G2;
    const int64_t m = k.m;
    double* A = k.A;
    if (k.has_std) {
        if (k.rescale) {
            // Weights 2 and 3 within a group become 0.4 and 0.6. A group whose weights sum to zero
            // gets 1.0 throughout.
            for (int32_t g = 0; g < G; ++g) {
                double s = 0;
                for (int32_t t = 0; t < G2; ++t) s += A[int64_t(t) * G + g];
                for (int32_t t = 0; t < G2; ++t) A[int64_t(t) * G + g] = s != 0 ? A[int64_t(t) * G + g] / s : 1.0;
            }
        } else {
            double d = 0;
            for (int64_t e = 0; e < int64_t(G2) * G; ++e) d += A[e];
            if (tl_break_poll()) return false;
            for (int64_t e = 0; e < int64_t(G2) * G; ++e) A[e] = d != 0 ? A[e] / d : 1.0;
        }
    }
    double* st = tlk_d(a.status);
    k.st = st;
    double* cnt = k.cnt;
    double* wg = k.wg;
    // The estimation pass filled only the first G entries of these vectors. A group without weight
    // gets status 3, then its status, count and weight total are copied to its other variables, or
    // pairs for ratios. The status has to be set before it is copied.
    for (int32_t g = 0; g < G; ++g) {
        if (wg[g] == 0) st[g] = 3;
        for (int64_t v = 1; v < m / G; ++v) {
            st[v * G + g] = st[g];
            cnt[v * G + g] = cnt[g];
            wg[v * G + g] = wg[g];
        }
    }
    svy_ctx& c = k.c;
    // The context receives pointers, not copies, so the buffers in k must not be remade while the
    // scores are in use.
    c.T = k.T.p;
    c.Wg = wg;
    if (k.has_ps) {
        c.ps = k.psl.p;
        c.G3 = k.G3;
        c.P = k.P;
        c.D = k.D;
        c.R = k.R.p;
        c.Q = k.Q.p;
    }
    if (k.has_std) {
        c.st = k.stl.p;
        c.G2 = G2;
        c.A = A;
        c.B = k.B;
        c.S = k.S.p;
    }
    return true;
}

// The score kernel of the estimate's kind, with or without poststrata and
// standardisation.
svw_score_fn svy_score_of(const svy_work& k)
{
    // The column adds 2 for poststrata and 1 for standardisation. Totals have no standardised
    // score, so their entries come in equal pairs.
    static constexpr svw_score_fn fns[3][4] = {
        {svy_score_total, svy_score_total, svy_score_total_post, svy_score_total_post},
        {svy_score_mean, svy_score_mean_std, svy_score_mean_post, svy_score_mean_post_std},
        {svy_score_ratio, svy_score_ratio_std, svy_score_ratio_post, svy_score_ratio_post_std},
    };
    // Means with both adjustments read fns[1][3], svy_score_mean_post_std.
    return fns[k.K - 1][(k.has_ps ? 2 : 0) + (k.has_std ? 1 : 0)];
}

// The design-based covariance: the grand mean of the scores where the walk
// centres on it, then the walk over the sampling stages.
bool svy_design_variance(const svy_args& a, svy_work& k, svw_score_fn score)
{
    const int32_t N = k.N;
    const int64_t m = k.m;
    const double f = k.f;
    const double* wt = k.wt.p;
    svw_walk& w = k.w;
    // Stage weights: the weight with the poststratum multiplier, or 1 when
    // the weights hold per-stratum scale factors.
    vk_buf<double> wst;
    // The walk keeps a pointer to this local buffer, so it has to live until vk_walk_run has
    // returned.
    if (!wst.make(N, 1.0)) return false;
    if (k.scale == 0)
        for (int32_t i = 0; i < N; ++i) wst.p[i] = wt[i] * f;
    // Weighted mean of the score vectors over the sample. Rows outside the groups are scored too,
    // with group -1, so a score kernel has to accept that value.
    if (k.grand.p) {
        double* grand = k.grand.p;
        double* u = k.u.p;
        const int32_t* grp = k.grp.p;
        for (int32_t i = 0; i < N; ++i) {
            const double v = wt[i] * f;
            if (v == 0) continue;
            score(u, &k.c, i, grp[i]);
            svy_axpy(grand, u, m, v);
        }
        if (tl_break_poll()) return false;
        // Zero total weight gives a zero mean instead of a division by zero.
        if (k.W == 0) svy_fill(grand, m, 0.0);
        else svy_scale_copy(grand, grand, m, 1.0 / k.W);
    }
    w.N = N;
    w.k = k.c.m;
    w.stages = k.L;
    w.wt = wst.p;
    w.grp = k.grp.p;
    w.score = score;
    w.sctx = &k.c;
    w.W = k.W;
    w.Wsub = k.Wsub;
    w.grand = k.grand.p;
    w.s_nonzero_only = true;
    w.skip_zero_weight = true;
    w.group_total = k.wg;
    // The next settings depend on what the weight column holds. Ordinary weights centre the first
    // stage on the grand mean and use the ratio factor; scale factors centre it on its own mean
    // and are applied as given, in the form that scale 1 or 2 selects.
    w.whole_first_pass = k.scale != 0;
    w.first_centre = k.scale == 0 ? svw_centre::grand : svw_centre::own;
    w.n_whole = N;
    w.factor = k.scale == 0 ? svw_factor::ratio : k.scale == 1 ? svw_factor::given_unit : svw_factor::given;
    w.small_sample = true;
    // The raw column, without f. When scale is nonzero it carries the factors, and the stage
    // weights above stay at 1.
    w.given = k.wt.p;
    w.mode = a.mode_d;
    // Codes for the walk to report. A nonzero result from vk_walk_run becomes the error code of
    // the built-in.
    w.code_negative = 460;
    w.code_varies = 461;
    w.code_below = 462;
    w.M = k.M.p;
    w.u = k.u.p;
    w.z = k.z.p;
    w.ubar = k.ubar.p;
    w.lab0 = k.lab0.p;
    w.lab1 = k.lab1.p;
    w.fpcprod = k.fpcprod.p;
    w.V = tlk_d(a.var);
    w.nstrata = tlk_d(a.nstrata);
    w.nsingle = tlk_d(a.nsingle);
    w.ncensus = tlk_d(a.ncensus);
    w.marker = vk_walk_out(a.marker_m->u1 > 0 ? a.marker_m : nullptr);
    if (const int32_t rc = vk_walk_run(w)) return sv_fail(rc);
    return true;
}

// Simple-random-sampling matrices over the rows in order.
bool svy_srs_matrices(const svy_args& a, svy_work& k, svw_score_fn score)
{
    const int32_t N = k.N, K = k.K, G = k.G;
    const int64_t m = k.m;
    const double W = k.W;
    const double* wt = k.wt.p;
    const int32_t* grp = k.grp.p;
    const double* wg = k.wg;
    const double* T = k.T.p;
    double* u = k.u.p;
    double* z = k.z.p;
    double* ubar = k.ubar.p;
    double* a3 = tlk_d(a.srs);
    double* a4 = tlk_d(a.srsg);
    vk_col mk;
    // Without a marker mk stays unset, and the given() test below then lets the rows through.
    if (a.marker_m->u1 > 0) mk.set(a.marker_m);
    for (int32_t i = 0; i < N; ++i) {
        const int32_t kg = grp[i];
        if (mk.given() && mk.at(i, 0) == 0) continue;
        // A group with no weight has status 3, and its rows and columns are cleared at the end
        // anyway.
        if (kg >= 0 && wg[kg] == 0) continue;
        const double wi = wt[i];
        if (wi == 0) continue;
        score(u, &k.c, i, kg);
        // Deviations for totals are kept multiplied by the weight total, W * u - T instead of u -
        // T / W, so the division is done once in svy_finish_matrices. z centres over the full
        // sample, ubar within the row's own group, where r % G is the group of estimate r.
        if (K == 1) {
            const double Wk = kg >= 0 ? wg[kg] : 0.0;
            for (int64_t r = 0; r < m; ++r) {
                z[r] = W * u[r] - T[r];
                ubar[r] = Wk * u[r] - (kg >= 0 && r % G == kg ? T[r] : 0.0);
            }
            // Only entries with cc >= r are summed; svy_finish_matrices scales them and mirrors
            // them below the diagonal.
            for (int64_t r = 0; r < m; ++r)
                for (int64_t cc = r; cc < m; ++cc) {
                    a3[r * m + cc] += wi * z[cc] * z[r];
                    a4[r * m + cc] += wi * ubar[cc] * ubar[r];
                }
        } else {
            // A mean's or ratio's score is 0 outside its own group: most
            // rows add nothing.
            for (int64_t r = 0; r < m; ++r) {
                const double ur = wi * u[r];
                if (ur == 0) continue;
                double* row = a3 + r * m;
                for (int64_t cc = r; cc < m; ++cc) row[cc] += ur * u[cc];
            }
        }
    }
    if (tl_break_poll()) return false;
    return true;
}

// Final scaling and the lower triangles. A flagged estimate loses its whole
// row and column, so every matrix stays symmetric.
void svy_finish_matrices(const svy_args& a, const svy_work& k)
{
    const int32_t N = k.N, K = k.K, G = k.G;
    const int64_t m = k.m;
    const bool want_srs = k.want_srs;
    const double W = k.W;
    const double* st = k.st;
    const double* cnt = k.cnt;
    const double* wg = k.wg;
    // Under mode 0 one stratum with a single unit is enough to clear the covariance matrices
    // completely.
    const bool single = a.mode_d == 0 && k.w.single_seen;
    double* a2 = tlk_d(a.var);
    double* a3 = want_srs ? tlk_d(a.srs) : nullptr;
    double* a4 = want_srs ? tlk_d(a.srsg) : nullptr;
    // Degrees of freedom: the sample less one and less the zero-weight rows counted in z0. With N
    // = 100 and 4 such rows this is 95.
    const double dn = N - 1 - k.z0;
    const double D1 = W * dn, D2 = dn == 0 ? 0.0 : W / dn;
    for (int64_t r = 0; r < m; ++r) {
        const bool flagged = single || st[r] != 0;
        const int64_t gr = r % G;
        // With two or more groups the estimate's own group supplies the count and weight; with one
        // group the subpopulation totals do.
        const double nr1 = G >= 2 ? cnt[gr] - 1 : k.nsub - 1;
        const double Wr = G >= 2 ? wg[gr] : k.Wsub;
        // With several groups, a mean or ratio tests only for a single row. A group with no
        // counted rows has nr1 = -1 and is cleared through its status 3 instead.
        const bool small = (K == 1 || G == 1) ? nr1 < 1 : nr1 == 0;
        for (int64_t cc = 0; cc <= r; ++cc) {
            // The entry above the diagonal, where the sums were made. The loop visits a pair once,
            // so nothing is scaled twice.
            const int64_t e = cc * m + r;
            const bool other_flagged = single || st[cc] != 0;
            if (flagged || other_flagged) {
                a2[e] = 0;
                if (want_srs) a3[e] = a4[e] = 0;
            } else if (want_srs) {
                if (K == 1) {
                    a3[e] = D1 == 0 ? 0.0 : a3[e] / D1;
                    a4[e] = small ? 0.0 : a4[e] / (nr1 * Wr);
                } else {
                    // Has to read a3 before the next line scales it, since both results start from
                    // the same raw sum.
                    a4[e] = small ? 0.0 : a3[e] * Wr / nr1;
                    a3[e] *= D2;
                }
            }
            a2[r * m + cc] = a2[e];
            if (want_srs) {
                a3[r * m + cc] = a3[e];
                a4[r * m + cc] = a4[e];
            }
        }
    }
}

// Point estimates: totals, means (directly standardised or not) and ratios;
// a ratio over a zero denominator is flagged.
void svy_point_estimates(const svy_args& a, svy_work& k)
{
    const int32_t K = k.K, G = k.G, G2 = k.G2, n = k.c.n;
    const int64_t m = k.m, nG = k.nG;
    const double* T = k.T.p;
    const double* S = k.S.p;
    const double* A = k.A;
    const double* B = k.B;
    const double* wg = k.wg;
    double* st = k.st;
    double* e = tlk_d(a.est);
    if (K == 1) {
        for (int64_t r = 0; r < m; ++r) e[r] = T[r];
    } else if (K == 2 && !k.has_std) {
        // A group without weight gets 0, in line with its status 3.
        for (int64_t r = 0; r < m; ++r) e[r] = wg[r] != 0 ? T[r] / wg[r] : 0.0;
    } else if (K == 2) {
        for (int32_t j = 0; j < n; ++j)
            for (int32_t g = 0; g < G; ++g) {
                // Sum over the strata of standard weight times stratum mean S / B; strata without
                // weight drop out. Weights 0.4 and 0.6 with means 10 and 20 give 16.
                double s = 0;
                for (int32_t t = 0; t < G2; ++t) {
                    const double b = B[int64_t(t) * G + g];
                    if (b != 0) s += A[int64_t(t) * G + g] * S[int64_t(t) * nG + int64_t(j) * G + g] / b;
                }
                e[int64_t(j) * G + g] = s;
            }
    } else {
        for (int32_t p = 0; p < n / 2; ++p)
            for (int32_t g = 0; g < G; ++g) {
                const int64_t r = int64_t(p) * G + g;
                // Variable 2p is the numerator and 2p + 1 the denominator. Both index the nG
                // totals, while r indexes the m estimates, so the two must not be exchanged.
                const int64_t ca = int64_t(2 * p) * G + g, cb = int64_t(2 * p + 1) * G + g;
                if (!k.has_std) {
                    // With a zero denominator the estimate keeps the 0 it was cleared to, and
                    // status 4 is set unless an earlier status stands.
                    const double d = T[cb];
                    if (d != 0) e[r] = T[ca] / d;
                    else if (st[r] == 0) st[r] = 4;
                } else {
                    // A standardised ratio sums the weighted ratios of the strata, not the ratio
                    // of two sums. Strata with a zero denominator are passed over.
                    double s = 0;
                    for (int32_t t = 0; t < G2; ++t) {
                        const double x = S[int64_t(t) * nG + cb];
                        if (x != 0) s += A[int64_t(t) * G + g] * S[int64_t(t) * nG + ca] / x;
                    }
                    e[r] = s;
                }
            }
    }
}

}  // namespace

// Runs the stages in a fixed order: unpack, prepare, read rows, poststrata, totals, group
// spreading, then covariance on request, point estimates and summary. Results go back through the
// first 15 arguments. A stage that returns false ends the call at once, and outputs already sized
// or partly filled stay as they are.
void tlb__svy(int32_t nargs)
{
    tl_bi_begin("_svy()");
    if (tl_break_poll()) return;
    svy_args a;
    if (!svy_unpack(nargs, a)) return;
    svy_work k;
    // The order matters: the poststratum totals are needed for the adjusted weights of the
    // estimation pass, whose totals in turn fill the score context.
    if (!svy_prepare(a, k) || !svy_read_rows(a, k) || !svy_poststrata(a, k) || !svy_estimation_pass(a, k) ||
        !svy_spread_groups(a, k))
        return;
    if (k.want_v) {
        const svw_score_fn score = svy_score_of(k);
        if (!svy_design_variance(a, k, score)) return;
        // The simple random sampling sums come after the walk and reuse its u, z and ubar as
        // scratch space.
        if (k.want_srs && !svy_srs_matrices(a, k, score)) return;
        svy_finish_matrices(a, k);
    }
    svy_point_estimates(a, k);
    // Fills the ten summary cells. Observations and total weight are reported net of the walk's
    // empty_obs and empty_wt, and the flags are written as 0 or 1.
    double* sm = tlk_d(a.summary);
    const svw_walk& w = k.w;
    sm[0] = k.N - w.empty_obs;
    sm[1] = k.G;
    sm[2] = w.strata1;
    sm[3] = w.units1;
    sm[4] = k.W - w.empty_wt;
    sm[5] = k.nsub;
    sm[6] = k.Wsub;
    sm[7] = k.fpc_ones ? 1 : 0;
    sm[8] = w.single_seen ? 1 : 0;
    sm[9] = w.empty_strata;
    tl_result_empty(nargs);
}
