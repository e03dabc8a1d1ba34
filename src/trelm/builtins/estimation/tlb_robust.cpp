// _robust_work(): the variance of the weighted total of parameter-level
// scores under a sampling design, the matrix a sandwich variance is built
// from, with its simple-random-sampling counterparts and design counts.
// Problems of the design come back as a status value, misuse of the
// interface as a run-time error.
#include <cmath>
#include <vector>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/estimation/tlb_bk_call.h"
#include "trelm/builtins/estimation/tlb_svyvec.h"
#include "trelm/builtins/estimation/tlb_variance.h"
#include "trelm/builtins/estimation/tlb_vkwalk.h"

namespace {

// What the score builders read.
struct robust_ctx {
    vk_col scores;
    int32_t m = 0;
    int32_t k = 0;
    std::vector<vk_col> cov;     // per equation; cols 0 for a NULL pointer
    const double* cons = nullptr;
    // Poststrata: the poststratum of each observation (0-based), the sizes,
    // the weight totals and the score totals S (g x k).
    const int32_t* ps = nullptr;
    const double* size = nullptr;
    const double* wtot = nullptr;
    const double* S = nullptr;
};

// The plain score vector: score times each covariate, then the score for a
// constant, equation by equation; 0 outside the subpopulation.
void robust_plain(double* out, const robust_ctx& c, int64_t r)
{
    int32_t idx = 0;
    for (int32_t i = 0; i < c.m; ++i) {
        const double sc = c.scores.at(r, i);
        const vk_col& x = c.cov[size_t(i)];
        if (x.d) {
            const double* row = x.d + r * x.cols;
            for (int32_t j = 0; j < x.cols; ++j) out[idx + j] = sc * row[j];
            idx += x.cols;
        } else {
            for (int32_t j = 0; j < x.cols; ++j) out[idx++] = sc * x.at(r, j);
        }
        if (c.cons[i] != 0) out[idx++] = sc;
    }
}

void robust_score(double* out, const void* ctx, int64_t r, int32_t g)
{
    const auto& c = *static_cast<const robust_ctx*>(ctx);
    if (g < 0) {
        svy_fill(out, c.k, 0.0);
        return;
    }
    robust_plain(out, c, r);
}

// The row's score less its poststratum's weighted mean score, times the
// poststratum's size over its weight total.
void robust_score_post(double* out, const void* ctx, int64_t r, int32_t g)
{
    const auto& c = *static_cast<const robust_ctx*>(ctx);
    const int32_t l = c.ps[r];
    const double Wl = c.wtot[l];
    if (Wl == 0) {
        svy_fill(out, c.k, 0.0);
        return;
    }
    const double t = c.size[l] / (Wl * Wl);
    const double* Sl = c.S + int64_t(l) * c.k;
    if (g >= 0) {
        robust_plain(out, c, r);
        for (int32_t j = 0; j < c.k; ++j) out[j] = (Wl * out[j] - Sl[j]) * t;
    } else {
        for (int32_t j = 0; j < c.k; ++j) out[j] = -Sl[j] * t;
    }
}

// out := k x k zeros.
bool rw_zero_square(tl_matrix* v, int32_t k)
{
    if (tl_resize(v, TL_REAL, 0, k, k)) return false;
    svy_fill_matrix(v, 0.0);
    return true;
}
bool rw_zero_row(tl_matrix* v, int32_t c)
{
    if (tl_resize(v, TL_REAL, 0, 1, c)) return false;
    svy_fill_matrix(v, 0.0);
    return true;
}

// The lower triangle from the upper one.
void rw_mirror(double* a, int32_t k)
{
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < i; ++j) a[int64_t(i) * k + j] = a[int64_t(j) * k + i];
}

// The arguments, in call order: the variance V, the simple-random-sampling
// matrices V2 and V3, the summary row, the poststrata's sizes and weight
// totals, the strata, single-unit and census counts by stage, the order,
// the scores, the covariates (a row of pointers), the constants, the
// marker, the subpopulation, the weights, the kind of weights, the stages,
// the finite-population corrections, the strata, the units, the
// poststrata, the mode and the small-sample count. The poststrata's two
// outputs are checked only when there are poststrata.
constexpr const char* RW_SIGNATURE = "MMMMXXMMMCRPMRRCSSRRRRSS";
enum : int32_t {
    RW_V = 1, RW_V2, RW_V3, RW_SUMMARY, RW_PSIZE, RW_PWT, RW_NSTRATA, RW_NSINGLE, RW_NCENSUS, RW_ORDER,
    RW_SCORES, RW_COV, RW_CONS, RW_MARKER, RW_SUB, RW_WT, RW_KIND, RW_STAGES, RW_FPC, RW_STRATA, RW_UNITS,
    RW_PS, RW_MODE, RW_COUNT,
};

// The arguments' types (in the order the built-in has always checked
// them), the views' variables, the small-sample count and the mode.
bool rw_check_args(const bk_call& a, int32_t* small_count)
{
    if (!a.check({1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 23})) return false;
    for (int32_t i : {RW_SCORES, RW_MARKER, RW_SUB, RW_FPC, RW_STRATA, RW_UNITS, RW_PS})
        if (tl_view_no_opvars(a.at(i))) return false;
    tl_errcode = 0;
    const double count_d = a.value(RW_COUNT), mode_d = a.value(RW_MODE);
    if (!(count_d >= 0 && count_d < 2147483647.0 && count_d == std::trunc(count_d)) || !(mode_d >= 0 && mode_d <= 3)) {
        tl_errcode = 3300;
        return false;
    }
    *small_count = static_cast<int32_t>(count_d);
    return true;
}

// The scores and, equation by equation, the covariates and the constant:
// the number of parameters into c.k. False once the status or the error is
// set.
bool rw_scores(const bk_call& a, robust_ctx& c, int32_t N)
{
    const tl_matrix* scores_m = a.at(RW_SCORES);
    const tl_matrix* covrow = a.at(RW_COV);
    const tl_matrix* cons_m = a.at(RW_CONS);
    c.scores.set(scores_m);
    c.m = scores_m->u2;
    if (cons_m->u1 != 1 || cons_m->u2 != c.m || covrow->u2 != c.m) {
        tl_errcode = 3200;
        return false;
    }
    c.cons = static_cast<const double*>(cons_m->data);
    c.cov.resize(size_t(c.m));
    int64_t k = 0;
    for (int32_t i = 0; i < c.m; ++i) {
        auto* x = static_cast<tl_matrix*>(static_cast<void**>(covrow->data)[i]);
        if (x) {
            if (!tl_test_matrix(x) || !tl_test_real(x)) return false;
            if (x->u1 != N) {
                tl_result_real(a.m, 2);
                return false;
            }
            if (tl_view_refresh(x)) return false;
            c.cov[size_t(i)].set(x);
            k += x->u2;
        }
        if (c.cons[i] != 0) ++k;
    }
    if (c.m < 1 || k == 0) {
        tl_errcode = 100;
        return false;
    }
    if (k > 46340) {  // k x k must stay addressable
        tl_errcode = 3900;
        return false;
    }
    c.k = static_cast<int32_t>(k);
    return true;
}

// The indexes the kernel trusts, checked before anything is written: the
// order must be a permutation of 1..N and every poststratum number at
// least 1.
bool rw_indexes(const bk_call& a, int32_t N, vk_buf<int32_t>& order, vk_col& psc)
{
    const tl_matrix* order_m = a.at(RW_ORDER);
    const tl_matrix* ps_m = a.at(RW_PS);
    if (order_m->u1 > 0) {
        if (order_m->u1 != N || !order.make(N, -1)) {
            if (!tl_errcode) tl_errcode = 3300;
            return false;
        }
        vk_col oc;
        oc.set(order_m);
        for (int32_t p = 0; p < N; ++p) {
            const double d = oc.at(p, 0);
            const int64_t r = (d >= 1 && d < double(N) + 1) ? int64_t(std::trunc(d)) - 1 : -1;
            if (r < 0 || order.p[r] >= 0) {
                tl_errcode = 3300;
                return false;
            }
            order.p[r] = p;
        }
        for (int32_t p = 0; p < N; ++p) order.p[p] = static_cast<int32_t>(std::trunc(oc.at(p, 0))) - 1;
    }
    if (ps_m->u1 > 0 && ps_m->u1 == N && ps_m->u2 == 2) {
        psc.set(ps_m);
        for (int32_t r = 0; r < N; ++r) {
            const double d = psc.at(r, 0);
            if (!(d >= 1) || mv_is_missing(d) || d >= 2147483647.0) {
                tl_errcode = 3300;
                return false;
            }
        }
    }
    return true;
}

// No output argument is an input or another output.
bool rw_outputs_apart(const bk_call& a, const robust_ctx& c, bool has_ps)
{
    constexpr int32_t NARGS = RW_COUNT;
    bool out[NARGS + 1] = {}, used[NARGS + 1] = {};
    out[RW_V] = a.at(RW_V)->u1 > 0;
    out[RW_V2] = out[RW_V3] = a.at(RW_V2)->u1 > 0;
    out[RW_SUMMARY] = true;
    out[RW_PSIZE] = out[RW_PWT] = has_ps;
    out[RW_NSTRATA] = out[RW_NSINGLE] = out[RW_NCENSUS] = out[RW_V];
    for (int32_t i = RW_ORDER; i <= NARGS; ++i) used[i] = true;
    std::vector<const void*> extra;
    for (const vk_col& x : c.cov)
        if (x.m) extra.push_back(x.m);
    return vk_outputs_apart(a.m, out, used, extra.data(), int32_t(extra.size()));
}

// What the passes over the observations share: the weights and the
// subpopulation read once, the processing order, the score vectors, the
// weighted score total and the totals of the pre-pass.
struct rw_pass {
    int32_t N = 0;
    int64_t k = 0;
    bool has_ps = false;
    const int32_t* order = nullptr;
    vk_buf<double> wt;
    vk_buf<int32_t> grp;
    vk_buf<double> T, u, z, ubar;
    double W = 0, Wsub = 0, nsub = 0, mult = 1;
    svw_score_fn builder = robust_score;
};

// The poststrata: each observation's poststratum, their sizes and weight
// totals and the score totals.
struct rw_post {
    int32_t g = 0;
    vk_buf<int32_t> psl;
    vk_buf<double> S;
    double* size = nullptr;
    double* pw = nullptr;
};

// The pre-pass: the weight totals of the sample and the subpopulation and
// the subpopulation's count; with poststrata their sizes and weight totals
// (scaled when every weight is 1) and the score totals. 0, a status (5 a
// negative size, 6 a size that varies within its poststratum) or -1 when
// the work space cannot be had.
int32_t rw_prepass(robust_ctx& c, rw_pass& s, rw_post& ps, const vk_col& psc)
{
    const int32_t N = s.N;
    const int64_t k = s.k;
    if (!s.has_ps) {
        for (int32_t r = 0; r < N; ++r) {
            s.W += s.wt.p[r];
            if (s.grp.p[r] >= 0) {
                s.Wsub += s.wt.p[r];
                if (s.wt.p[r] != 0) s.nsub += 1;
            }
        }
        return 0;
    }
    double* size = ps.size;
    double* pw = ps.pw;
    vk_buf<uint8_t> seen;
    if (!seen.make(ps.g, 0)) return -1;
    bool ones = true;
    for (int32_t r = 0; r < N; ++r) {
        const int32_t l = ps.psl.p[r];
        const double sz = psc.at(r, 1);
        if (sz < 0) return 5;
        if (!seen.p[l]) {
            seen.p[l] = 1;
            size[l] = sz;
        } else if (num_fabs(sz - size[l]) / (sz + 1) > 1e-7) {
            return 6;
        }
        pw[l] += s.wt.p[r];
        if (s.wt.p[r] != 1.0) ones = false;
    }
    if (ones) {
        double tot = 0;
        for (int32_t l = 0; l < ps.g; ++l) tot += size[l];
        s.mult = tot / N;
        for (int32_t l = 0; l < ps.g; ++l) pw[l] *= s.mult;
    }
    for (int32_t r = 0; r < N; ++r) {
        const int32_t l = ps.psl.p[r];
        const double wp = pw[l] == 0 ? 0.0 : size[l] * s.mult / pw[l] * s.wt.p[r];
        s.W += wp;
        if (s.grp.p[r] < 0) continue;
        if (s.wt.p[r] != 0) s.nsub += 1;
        s.Wsub += wp;
        robust_plain(s.u.p, c, r);
        svy_axpy(s.T.p, s.u.p, k, wp);
        svy_axpy(ps.S.p + int64_t(l) * k, s.u.p, k, s.wt.p[r] * s.mult);
    }
    c.ps = ps.psl.p;
    c.size = size;
    c.wtot = pw;
    c.S = ps.S.p;
    return 0;
}

// The simple-random-sampling matrices (upper triangles), in processing
// order over the marked observations.
void rw_srs(const robust_ctx& c, rw_pass& s, const tl_matrix* marker_m, double* a2, double* a3)
{
    const int64_t k = s.k;
    vk_col mk;
    if (marker_m->u1 > 0) mk.set(marker_m);
    for (int32_t p = 0; p < s.N; ++p) {
        const int32_t r = s.order ? s.order[p] : p;
        if (mk.given() && mk.at(r, 0) == 0) continue;
        const double wr = s.wt.p[r];
        if (wr == 0) continue;
        s.builder(s.u.p, &c, r, s.grp.p[r]);
        if (s.has_ps) {
            for (int32_t j = 0; j < c.k; ++j) {
                s.z.p[j] = s.W * s.u.p[j] - s.T.p[j];
                s.ubar.p[j] = s.Wsub * s.u.p[j] - (s.grp.p[r] >= 0 ? s.T.p[j] : 0.0);
            }
            for (int32_t i = 0; i < c.k; ++i)
                for (int32_t j = i; j < c.k; ++j) {
                    a2[int64_t(i) * k + j] += wr * s.z.p[i] * s.z.p[j];
                    a3[int64_t(i) * k + j] += wr * s.ubar.p[i] * s.ubar.p[j];
                }
        } else {
            // Both matrices are the same weighted sum of u u', scaled
            // by W^2 and Wsub^2 once the pass is over.
            for (int32_t i = 0; i < c.k; ++i) {
                const double wu = wr * s.u.p[i];
                if (wu == 0) continue;
                double* row = a2 + int64_t(i) * k;
                for (int32_t j = i; j < c.k; ++j) row[j] += wu * s.u.p[j];
            }
        }
    }
    if (!s.has_ps) {
        for (int32_t i = 0; i < c.k; ++i)
            for (int32_t j = i; j < c.k; ++j) {
                const int64_t e = int64_t(i) * k + j;
                a3[e] = a2[e] * (s.Wsub * s.Wsub);
                a2[e] *= s.W * s.W;
            }
    }
}

// The work space of the variance walk.
struct rw_work {
    int32_t stages = 0;
    vk_buf<double> M, grand, lab0, lab1, fpcprod;
};

// How the sums are scaled into variances.
struct rw_scaling {
    int32_t kind = 0;         // the weights' kind
    int32_t small_count = 0;  // the small-sample count
    double mode = 0;
    double Nprime = 0;
    bool single_seen = false;  // a stratum with a single unit was met
};

// The final scaling of V (and V2 and V3 when wanted), then their lower
// triangles.
void rw_scale(const rw_pass& s, const rw_scaling& f, double* a1, double* a2, double* a3)
{
    const int64_t k = s.k, kk = k * k;
    const double W = s.W, Wsub = s.Wsub, nsub = s.nsub, Nprime = f.Nprime;
    const bool want_srs = a2 != nullptr;
    if (f.mode == 0 && f.single_seen) {
        svy_fill(a1, kk, 0.0);
        if (want_srs) {
            svy_fill(a2, kk, 0.0);
            svy_fill(a3, kk, 0.0);
        }
    } else {
        double fV = 1, d2 = W * (Nprime - 1), d3 = Wsub * (nsub - 1);
        if (f.small_count >= 2)
            fV = (Nprime - f.small_count) > 0 ? (Nprime - 1) / (Nprime - f.small_count) : MV_SYS;
        if (f.kind == 2) {
            const double a = (W / s.N) * (W / s.N);
            if (fV != MV_SYS) fV /= a;
            d2 *= a;
            d3 *= a;
        }
        for (int64_t i = 0; i < k; ++i)
            for (int64_t j = i; j < k; ++j) {
                const int64_t e = i * k + j;
                a1[e] = fV == MV_SYS ? MV_SYS : a1[e] * fV;
                if (want_srs) {
                    a2[e] = d2 == 0 ? 0.0 : a2[e] / d2;
                    a3[e] = (nsub - 1 == 0 || d3 == 0) ? 0.0 : a3[e] / d3;
                }
            }
    }
    rw_mirror(a1, static_cast<int32_t>(k));
    if (want_srs) {
        rw_mirror(a2, static_cast<int32_t>(k));
        rw_mirror(a3, static_cast<int32_t>(k));
    }
}

}  // namespace

// The design variance V by the walk over strata and units, then the
// simple-random-sampling matrices when wanted, all scaled. False once the
// status or the error is set.
bool rw_variance(const bk_call& a, robust_ctx& c, rw_pass& s, rw_work& wk, svw_walk& w, rw_scaling& f)
{
    const int32_t N = s.N;
    const int64_t k = s.k;
    tl_matrix* V = a.at(RW_V);
    tl_matrix* V2 = a.at(RW_V2);
    tl_matrix* V3 = a.at(RW_V3);
    tl_matrix* marker_m = a.at(RW_MARKER);
    const bool want_srs = V2->u1 > 0;
    // Stage weights carry the poststratum multiplier.
    vk_buf<double> wst;
    if (s.mult != 1) {
        if (!wst.make(N, 0.0)) return false;
        for (int32_t r = 0; r < N; ++r) wst.p[r] = s.wt.p[r] * s.mult;
    }
    const double* wstage = s.mult != 1 ? wst.p : s.wt.p;
    if (wk.grand.p) {
        for (int32_t r = 0; r < N; ++r) {
            s.builder(s.u.p, &c, r, s.grp.p[r]);
            svy_axpy(wk.grand.p, s.u.p, k, wstage[r]);
        }
        if (s.W == 0) svy_fill(wk.grand.p, k, 0.0);
        else svy_scale_copy(wk.grand.p, wk.grand.p, k, 1.0 / s.W);
        if (tl_break_poll()) return false;
    }
    w.N = N;
    w.k = c.k;
    w.stages = wk.stages;
    w.order = s.order;
    w.wt = wstage;
    w.grp = s.grp.p;
    w.score = s.builder;
    w.sctx = &c;
    w.W = s.W;
    w.Wsub = s.Wsub;
    w.grand = wk.grand.p;
    w.n_by_weight = f.kind == 1;
    w.first_centre = svw_centre::none;
    w.n_whole = f.kind == 1 ? f.Nprime : N;
    w.factor = svw_factor::ratio;
    w.small_sample = f.small_count != 0;
    w.mode = f.mode;
    w.code_negative = 7;
    w.code_varies = 8;
    w.code_below = 9;
    w.M = wk.M.p;
    w.u = s.u.p;
    w.z = s.z.p;
    w.ubar = s.ubar.p;
    w.lab0 = wk.lab0.p;
    w.lab1 = wk.lab1.p;
    w.fpcprod = wk.fpcprod.p;
    w.V = tlk_d(V);
    w.nstrata = tlk_d(a.at(RW_NSTRATA));
    w.nsingle = tlk_d(a.at(RW_NSINGLE));
    w.ncensus = tlk_d(a.at(RW_NCENSUS));
    w.marker = vk_walk_out(marker_m->u1 > 0 ? marker_m : nullptr);
    const int32_t rc = vk_walk_run(w);
    if (rc == 1) return false;
    if (rc) {
        tl_result_real(a.m, rc);
        return false;
    }

    // Simple-random-sampling matrices, in processing order.
    double* a2 = want_srs ? tlk_d(V2) : nullptr;
    double* a3 = want_srs ? tlk_d(V3) : nullptr;
    if (want_srs) {
        rw_srs(c, s, marker_m, a2, a3);
        if (tl_break_poll()) return false;
    }
    f.single_seen = w.single_seen;
    rw_scale(s, f, tlk_d(V), a2, a3);
    return true;
}

void tlb__robust_work(int32_t nargs)
{
    tl_bi_begin("_robust_work()");
    if (tl_break_poll()) return;
    const int32_t n = nargs;
    const bk_call a{n, RW_SIGNATURE};
    int32_t small_count = 0;
    if (!rw_check_args(a, &small_count)) return;
    const double kind_d = a.value(RW_KIND), stages_d = a.value(RW_STAGES), mode_d = a.value(RW_MODE);

    tl_matrix* V = a.at(RW_V);
    tl_matrix* V2 = a.at(RW_V2);
    tl_matrix* V3 = a.at(RW_V3);
    tl_matrix* summary = a.at(RW_SUMMARY);
    tl_matrix* marker_m = a.at(RW_MARKER);
    tl_matrix* sub_m = a.at(RW_SUB);
    tl_matrix* wt_m = a.at(RW_WT);
    tl_matrix* fpc_m = a.at(RW_FPC);
    tl_matrix* str_m = a.at(RW_STRATA);
    tl_matrix* unit_m = a.at(RW_UNITS);
    tl_matrix* ps_m = a.at(RW_PS);

    robust_ctx c;
    const int32_t N = a.at(RW_SCORES)->u1;
    if (N == 0) {
        tl_result_real(n, 1);
        return;
    }
    if (!rw_scores(a, c, N)) return;
    const int64_t k = c.k;
    vk_buf<int32_t> order;
    vk_col psc;
    if (!rw_indexes(a, N, order, psc)) return;
    rw_pass s;
    s.N = N;
    s.k = k;
    s.has_ps = ps_m->u1 > 0;
    s.order = order.p;
    if (!rw_outputs_apart(a, c, s.has_ps)) return;

    // Shapes and work space.
    if ((marker_m->u1 > 0 && (marker_m->u1 != N || marker_m->u2 != 1)) || sub_m->u1 != N || sub_m->u2 != 1) {
        tl_errcode = 3200;
        return;
    }
    if (!s.T.make(k, 0.0)) return;
    const bool want_srs = V2->u1 > 0;
    if (want_srs && (!rw_zero_square(V2, c.k) || !rw_zero_square(V3, c.k))) return;
    const bool want_v = V->u1 > 0;
    rw_work wk;
    if (want_v && (!rw_zero_square(V, c.k) || !wk.M.make(k * k, 0.0))) return;
    if (wt_m->u1 != N) {
        tl_errcode = 3200;
        return;
    }
    if (!(kind_d == 0 || kind_d == 1 || kind_d == 2)) {
        tl_result_real(n, 4);
        return;
    }
    const int32_t kind = static_cast<int32_t>(kind_d);
    if (!(stages_d > -1 && stages_d < 2147483620.0)) {
        tl_errcode = 3300;
        return;
    }
    wk.stages = static_cast<int32_t>(std::trunc(stages_d));
    const int32_t stages = wk.stages;
    svw_walk w;
    w.fpc = vk_walk_col(fpc_m);
    w.strata = vk_walk_col(str_m);
    w.units = vk_walk_col(unit_m);
    if ((str_m->u1 > 0 && (str_m->u1 != N || str_m->u2 > stages)) ||
        (unit_m->u1 > 0 && (unit_m->u1 != N || (unit_m->u2 != stages && unit_m->u2 != stages - 1))) ||
        (fpc_m->u1 > 0 && (fpc_m->u1 != N || (fpc_m->u2 != stages && fpc_m->u2 != stages - 1)))) {
        tl_result_real(n, 2);
        return;
    }
    bool fpc_ones = false;
    if (!vk_fpc_prepare(w, fpc_m, N, wk.fpcprod, &fpc_ones)) return;
    if (want_v) {
        for (int32_t i : {RW_NSTRATA, RW_NSINGLE, RW_NCENSUS})
            if (!rw_zero_row(a.at(i), stages)) return;
        if ((mode_d == 3 || str_m->u1 == 0) && !wk.grand.make(k, 0.0)) return;
        if (stages >= 2 && (!wk.lab0.make(N, 0.0) || !wk.lab1.make(N, 0.0))) return;
    }
    rw_post post;
    if (s.has_ps) {
        if (ps_m->u1 != N || ps_m->u2 != 2) {
            tl_errcode = 3200;
            return;
        }
        if (!a.check(RW_PSIZE) || !a.check(RW_PWT)) return;
        tl_matrix* psize_m = a.at(RW_PSIZE);
        tl_matrix* pwt_m = a.at(RW_PWT);
        post.g = svy_col_max(ps_m, 0);
        if (!rw_zero_row(psize_m, post.g) || !rw_zero_row(pwt_m, post.g)) return;
        if (!post.S.make(int64_t(post.g) * k, 0.0) || !post.psl.make(N, 0)) return;
        for (int32_t r = 0; r < N; ++r) post.psl.p[r] = static_cast<int32_t>(std::trunc(psc.at(r, 0))) - 1;
        post.size = tlk_d(psize_m);
        post.pw = tlk_d(pwt_m);
    }
    if (!rw_zero_row(summary, 9)) return;
    if (!s.u.make(k, 0.0) || !s.z.make(k, 0.0) || !s.ubar.make(k, 0.0)) return;

    // The weights and the subpopulation, read once.
    if (!s.wt.make(N, 0.0) || !s.grp.make(N, 0)) return;
    {
        vk_col wc, sc;
        wc.set(wt_m);
        sc.set(sub_m);
        for (int32_t r = 0; r < N; ++r) {
            s.wt.p[r] = wc.at(r, 0);
            const double sv = sc.at(r, 0);
            s.grp.p[r] = (sv >= 1) ? 0 : -1;  // inside: the truncated value is positive
        }
    }

    // Pre-pass: totals, and with poststrata their sizes and weight totals.
    if (const int32_t rc = rw_prepass(c, s, post, psc)) {
        if (rc > 0) tl_result_real(n, rc);
        return;
    }
    if (tl_break_poll()) return;
    rw_scaling f;
    f.kind = kind;
    f.small_count = small_count;
    f.mode = mode_d;
    f.Nprime = N;
    if (kind == 1) {
        f.Nprime = std::trunc(s.W);
        s.nsub = s.Wsub;
    }

    double* sm = tlk_d(summary);
    s.builder = s.has_ps ? robust_score_post : robust_score;
    if (want_v && !rw_variance(a, c, s, wk, w, f)) return;

    sm[0] = f.Nprime - (kind == 1 ? w.empty_wt : w.empty_obs);
    sm[1] = w.strata1;
    sm[2] = w.units1;
    sm[3] = s.W - w.empty_wt;
    sm[4] = s.nsub;
    sm[5] = s.Wsub;
    sm[6] = fpc_ones ? 1 : 0;
    sm[7] = w.single_seen ? 1 : 0;
    sm[8] = w.empty_strata;
    tl_result_real(n, 0);
}
