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
#include "trelm/builtins/estimation/tlb_svyvec.h"
#include "trelm/builtins/estimation/tlb_variance.h"
#include "trelm/builtins/estimation/tlb_vkwalk.h"

namespace {

constexpr int32_t RW_ARGS = 24;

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

bool rw_real_array(int32_t n, int32_t i) { return tlk_real_array(tl_arg_any(n, i)); }
bool rw_real(int32_t n, int32_t i)
{
    if (!tl_test_matrix(tl_arg_any(n, i))) return false;
    return tl_test_real(tl_arg(n, i));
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

}  // namespace

void tlb__robust_work(int32_t nargs)
{
    tl_bi_begin("_robust_work()");
    if (tl_break_poll()) return;
    const int32_t n = nargs;
    for (int32_t i : {1, 2, 3, 4, 7, 8, 9})
        if (!rw_real_array(n, i)) return;
    if (!rw_real(n, 10) || !tl_test_colvector(tl_arg(n, 10))) return;
    if (!rw_real(n, 11)) return;
    if (!tl_test_matrix(tl_arg_any(n, 12)) || !tl_test_pointer(tl_arg(n, 12)) || !tl_test_rowvector(tl_arg(n, 12))) return;
    if (!rw_real_array(n, 13)) return;
    if (!rw_real(n, 14) || !rw_real(n, 15)) return;
    if (!rw_real(n, 16) || !tl_test_colvector(tl_arg(n, 16))) return;
    double kind_d, stages_d, count_d, mode_d;
    if (!tlk_real_scalar(tl_arg_any(n, 17), &kind_d) || !tlk_real_scalar(tl_arg_any(n, 18), &stages_d)) return;
    for (int32_t i : {19, 20, 21, 22})
        if (!rw_real(n, i)) return;
    if (!tlk_real_scalar(tl_arg_any(n, 24), &count_d) || !tlk_real_scalar(tl_arg_any(n, 23), &mode_d)) return;
    for (int32_t i : {11, 14, 15, 19, 20, 21, 22})
        if (tl_view_no_opvars(tl_arg(n, i))) return;
    tl_errcode = 0;
    if (!(count_d >= 0 && count_d < 2147483647.0 && count_d == std::trunc(count_d))) {
        tl_errcode = 3300;
        return;
    }
    if (!(mode_d >= 0 && mode_d <= 3)) {
        tl_errcode = 3300;
        return;
    }
    const int32_t small_count = static_cast<int32_t>(count_d);

    tl_matrix* V = tl_arg(n, 1);
    tl_matrix* V2 = tl_arg(n, 2);
    tl_matrix* V3 = tl_arg(n, 3);
    tl_matrix* summary = tl_arg(n, 4);
    tl_matrix* order_m = tl_arg(n, 10);
    tl_matrix* scores_m = tl_arg(n, 11);
    tl_matrix* covrow = tl_arg(n, 12);
    tl_matrix* cons_m = tl_arg(n, 13);
    tl_matrix* marker_m = tl_arg(n, 14);
    tl_matrix* sub_m = tl_arg(n, 15);
    tl_matrix* wt_m = tl_arg(n, 16);
    tl_matrix* fpc_m = tl_arg(n, 19);
    tl_matrix* str_m = tl_arg(n, 20);
    tl_matrix* unit_m = tl_arg(n, 21);
    tl_matrix* ps_m = tl_arg(n, 22);

    robust_ctx c;
    const int32_t N = scores_m->u1;
    if (N == 0) {
        tl_result_real(n, 1);
        return;
    }
    c.scores.set(scores_m);
    c.m = scores_m->u2;
    if (cons_m->u1 != 1 || cons_m->u2 != c.m || covrow->u2 != c.m) {
        tl_errcode = 3200;
        return;
    }
    c.cons = tlk_d(cons_m);
    c.cov.resize(size_t(c.m));
    int64_t k = 0;
    for (int32_t i = 0; i < c.m; ++i) {
        auto* x = static_cast<tl_matrix*>(static_cast<void**>(covrow->data)[i]);
        if (x) {
            if (!tl_test_matrix(x) || !tl_test_real(x)) return;
            if (x->u1 != N) {
                tl_result_real(n, 2);
                return;
            }
            if (tl_view_refresh(x)) return;
            c.cov[size_t(i)].set(x);
            k += x->u2;
        }
        if (c.cons[i] != 0) ++k;
    }
    if (c.m < 1 || k == 0) {
        tl_errcode = 100;
        return;
    }
    if (k > 46340) {  // k x k must stay addressable
        tl_errcode = 3900;
        return;
    }
    c.k = static_cast<int32_t>(k);

    // Indexes the kernel trusts are checked before anything is written: the
    // order must be a permutation of 1..N and every poststratum number at
    // least 1.
    vk_buf<int32_t> order;
    if (order_m->u1 > 0) {
        if (order_m->u1 != N || !order.make(N, -1)) {
            if (!tl_errcode) tl_errcode = 3300;
            return;
        }
        vk_col oc;
        oc.set(order_m);
        for (int32_t p = 0; p < N; ++p) {
            const double d = oc.at(p, 0);
            const int64_t r = (d >= 1 && d < double(N) + 1) ? int64_t(std::trunc(d)) - 1 : -1;
            if (r < 0 || order.p[r] >= 0) {
                tl_errcode = 3300;
                return;
            }
            order.p[r] = p;
        }
        for (int32_t p = 0; p < N; ++p) order.p[p] = static_cast<int32_t>(std::trunc(oc.at(p, 0))) - 1;
    }
    const bool has_ps = ps_m->u1 > 0;
    vk_col psc;
    if (has_ps && ps_m->u1 == N && ps_m->u2 == 2) {
        psc.set(ps_m);
        for (int32_t r = 0; r < N; ++r) {
            const double d = psc.at(r, 0);
            if (!(d >= 1) || mv_is_missing(d) || d >= 2147483647.0) {
                tl_errcode = 3300;
                return;
            }
        }
    }

    {
        bool out[RW_ARGS + 1] = {}, used[RW_ARGS + 1] = {};
        out[1] = V->u1 > 0;
        out[2] = out[3] = V2->u1 > 0;
        out[4] = true;
        out[5] = out[6] = has_ps;
        out[7] = out[8] = out[9] = out[1];
        for (int32_t i = 10; i <= RW_ARGS; ++i) used[i] = true;
        std::vector<const void*> extra;
        for (const vk_col& x : c.cov)
            if (x.m) extra.push_back(x.m);
        if (!vk_outputs_apart(n, out, used, extra.data(), int32_t(extra.size()))) return;
    }

    // Shapes and work space.
    if ((marker_m->u1 > 0 && (marker_m->u1 != N || marker_m->u2 != 1)) || sub_m->u1 != N || sub_m->u2 != 1) {
        tl_errcode = 3200;
        return;
    }
    vk_buf<double> T;
    if (!T.make(k, 0.0)) return;
    const bool want_srs = V2->u1 > 0;
    if (want_srs && (!rw_zero_square(V2, c.k) || !rw_zero_square(V3, c.k))) return;
    const bool want_v = V->u1 > 0;
    vk_buf<double> M;
    if (want_v && (!rw_zero_square(V, c.k) || !M.make(k * k, 0.0))) return;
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
    const int32_t stages = static_cast<int32_t>(std::trunc(stages_d));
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
    vk_buf<double> fpcprod;
    if (!vk_fpc_prepare(w, fpc_m, N, fpcprod, &fpc_ones)) return;
    vk_buf<double> grand, lab0, lab1;
    if (want_v) {
        for (int32_t i : {7, 8, 9})
            if (!rw_zero_row(tl_arg(n, i), stages)) return;
        if ((mode_d == 3 || str_m->u1 == 0) && !grand.make(k, 0.0)) return;
        if (stages >= 2 && (!lab0.make(N, 0.0) || !lab1.make(N, 0.0))) return;
    }
    int32_t g = 0;
    vk_buf<double> S;
    vk_buf<int32_t> psl;
    tl_matrix* psize_m = nullptr;
    tl_matrix* pwt_m = nullptr;
    if (has_ps) {
        if (ps_m->u1 != N || ps_m->u2 != 2) {
            tl_errcode = 3200;
            return;
        }
        if (!tl_test_matrix(tl_arg_any(n, 5)) || !tl_test_matrix(tl_arg_any(n, 6))) return;
        psize_m = tl_arg(n, 5);
        pwt_m = tl_arg(n, 6);
        g = svy_col_max(ps_m, 0);
        if (!rw_zero_row(psize_m, g) || !rw_zero_row(pwt_m, g)) return;
        if (!S.make(int64_t(g) * k, 0.0) || !psl.make(N, 0)) return;
        for (int32_t r = 0; r < N; ++r) psl.p[r] = static_cast<int32_t>(std::trunc(psc.at(r, 0))) - 1;
    }
    if (!rw_zero_row(summary, 9)) return;
    vk_buf<double> u, z, ubar;
    if (!u.make(k, 0.0) || !z.make(k, 0.0) || !ubar.make(k, 0.0)) return;

    // The weights and the subpopulation, read once.
    vk_buf<double> wt;
    vk_buf<int32_t> grp;
    if (!wt.make(N, 0.0) || !grp.make(N, 0)) return;
    {
        vk_col wc, sc;
        wc.set(wt_m);
        sc.set(sub_m);
        for (int32_t r = 0; r < N; ++r) {
            wt.p[r] = wc.at(r, 0);
            const double sv = sc.at(r, 0);
            grp.p[r] = (sv >= 1) ? 0 : -1;  // inside: the truncated value is positive
        }
    }

    // Pre-pass: totals, and with poststrata their sizes and weight totals.
    double W = 0, Wsub = 0, nsub = 0, mult = 1;
    if (!has_ps) {
        for (int32_t r = 0; r < N; ++r) {
            W += wt.p[r];
            if (grp.p[r] >= 0) {
                Wsub += wt.p[r];
                if (wt.p[r] != 0) nsub += 1;
            }
        }
    } else {
        double* size = tlk_d(psize_m);
        double* pw = tlk_d(pwt_m);
        vk_buf<uint8_t> seen;
        if (!seen.make(g, 0)) return;
        bool ones = true;
        for (int32_t r = 0; r < N; ++r) {
            const int32_t l = psl.p[r];
            const double sz = psc.at(r, 1);
            if (sz < 0) {
                tl_result_real(n, 5);
                return;
            }
            if (!seen.p[l]) {
                seen.p[l] = 1;
                size[l] = sz;
            } else if (num_fabs(sz - size[l]) / (sz + 1) > 1e-7) {
                tl_result_real(n, 6);
                return;
            }
            pw[l] += wt.p[r];
            if (wt.p[r] != 1.0) ones = false;
        }
        if (ones) {
            double tot = 0;
            for (int32_t l = 0; l < g; ++l) tot += size[l];
            mult = tot / N;
            for (int32_t l = 0; l < g; ++l) pw[l] *= mult;
        }
        for (int32_t r = 0; r < N; ++r) {
            const int32_t l = psl.p[r];
            const double wp = pw[l] == 0 ? 0.0 : size[l] * mult / pw[l] * wt.p[r];
            W += wp;
            if (grp.p[r] < 0) continue;
            if (wt.p[r] != 0) nsub += 1;
            Wsub += wp;
            robust_plain(u.p, c, r);
            svy_axpy(T.p, u.p, k, wp);
            svy_axpy(S.p + int64_t(l) * k, u.p, k, wt.p[r] * mult);
        }
        c.ps = psl.p;
        c.size = size;
        c.wtot = pw;
        c.S = S.p;
    }
    if (tl_break_poll()) return;
    double Nprime = N;
    if (kind == 1) {
        Nprime = std::trunc(W);
        nsub = Wsub;
    }

    double* sm = tlk_d(summary);
    const svw_score_fn builder = has_ps ? robust_score_post : robust_score;
    if (want_v) {
        // Stage weights carry the poststratum multiplier.
        vk_buf<double> wst;
        if (mult != 1) {
            if (!wst.make(N, 0.0)) return;
            for (int32_t r = 0; r < N; ++r) wst.p[r] = wt.p[r] * mult;
        }
        const double* wstage = mult != 1 ? wst.p : wt.p;
        if (grand.p) {
            for (int32_t r = 0; r < N; ++r) {
                builder(u.p, &c, r, grp.p[r]);
                svy_axpy(grand.p, u.p, k, wstage[r]);
            }
            if (W == 0) svy_fill(grand.p, k, 0.0);
            else svy_scale_copy(grand.p, grand.p, k, 1.0 / W);
            if (tl_break_poll()) return;
        }
        w.N = N;
        w.k = c.k;
        w.stages = stages;
        w.order = order.p;
        w.wt = wstage;
        w.grp = grp.p;
        w.score = builder;
        w.sctx = &c;
        w.W = W;
        w.Wsub = Wsub;
        w.grand = grand.p;
        w.n_by_weight = kind == 1;
        w.first_centre = svw_centre::none;
        w.n_whole = kind == 1 ? Nprime : N;
        w.factor = svw_factor::ratio;
        w.small_sample = small_count != 0;
        w.mode = mode_d;
        w.code_negative = 7;
        w.code_varies = 8;
        w.code_below = 9;
        w.M = M.p;
        w.u = u.p;
        w.z = z.p;
        w.ubar = ubar.p;
        w.lab0 = lab0.p;
        w.lab1 = lab1.p;
        w.fpcprod = fpcprod.p;
        w.V = tlk_d(V);
        w.nstrata = tlk_d(tl_arg(n, 7));
        w.nsingle = tlk_d(tl_arg(n, 8));
        w.ncensus = tlk_d(tl_arg(n, 9));
        w.marker = vk_walk_out(marker_m->u1 > 0 ? marker_m : nullptr);
        const int32_t rc = vk_walk_run(w);
        if (rc == 1) return;
        if (rc) {
            tl_result_real(n, rc);
            return;
        }

        // Simple-random-sampling matrices, in processing order.
        double* a2 = want_srs ? tlk_d(V2) : nullptr;
        double* a3 = want_srs ? tlk_d(V3) : nullptr;
        if (want_srs) {
            vk_col mk;
            if (marker_m->u1 > 0) mk.set(marker_m);
            for (int32_t p = 0; p < N; ++p) {
                const int32_t r = order.p ? order.p[p] : p;
                if (mk.given() && mk.at(r, 0) == 0) continue;
                const double wr = wt.p[r];
                if (wr == 0) continue;
                builder(u.p, &c, r, grp.p[r]);
                if (has_ps) {
                    for (int32_t j = 0; j < c.k; ++j) {
                        z.p[j] = W * u.p[j] - T.p[j];
                        ubar.p[j] = Wsub * u.p[j] - (grp.p[r] >= 0 ? T.p[j] : 0.0);
                    }
                    for (int32_t i = 0; i < c.k; ++i)
                        for (int32_t j = i; j < c.k; ++j) {
                            a2[int64_t(i) * k + j] += wr * z.p[i] * z.p[j];
                            a3[int64_t(i) * k + j] += wr * ubar.p[i] * ubar.p[j];
                        }
                } else {
                    // Both matrices are the same weighted sum of u u', scaled
                    // by W^2 and Wsub^2 once the pass is over.
                    for (int32_t i = 0; i < c.k; ++i) {
                        const double wu = wr * u.p[i];
                        if (wu == 0) continue;
                        double* row = a2 + int64_t(i) * k;
                        for (int32_t j = i; j < c.k; ++j) row[j] += wu * u.p[j];
                    }
                }
            }
            if (!has_ps) {
                for (int32_t i = 0; i < c.k; ++i)
                    for (int32_t j = i; j < c.k; ++j) {
                        const int64_t e = int64_t(i) * k + j;
                        a3[e] = a2[e] * (Wsub * Wsub);
                        a2[e] *= W * W;
                    }
            }
            if (tl_break_poll()) return;
        }

        // Final scaling.
        double* a1 = tlk_d(V);
        const int64_t kk = k * k;
        if (mode_d == 0 && w.single_seen) {
            svy_fill(a1, kk, 0.0);
            if (want_srs) {
                svy_fill(a2, kk, 0.0);
                svy_fill(a3, kk, 0.0);
            }
        } else {
            double fV = 1, d2 = W * (Nprime - 1), d3 = Wsub * (nsub - 1);
            if (small_count >= 2) fV = (Nprime - small_count) > 0 ? (Nprime - 1) / (Nprime - small_count) : MV_SYS;
            if (kind == 2) {
                const double a = (W / N) * (W / N);
                if (fV != MV_SYS) fV /= a;
                d2 *= a;
                d3 *= a;
            }
            for (int32_t i = 0; i < c.k; ++i)
                for (int32_t j = i; j < c.k; ++j) {
                    const int64_t e = int64_t(i) * k + j;
                    a1[e] = fV == MV_SYS ? MV_SYS : a1[e] * fV;
                    if (want_srs) {
                        a2[e] = d2 == 0 ? 0.0 : a2[e] / d2;
                        a3[e] = (nsub - 1 == 0 || d3 == 0) ? 0.0 : a3[e] / d3;
                    }
                }
        }
        rw_mirror(a1, c.k);
        if (want_srs) {
            rw_mirror(a2, c.k);
            rw_mirror(a3, c.k);
        }
    }

    sm[0] = Nprime - (kind == 1 ? w.empty_wt : w.empty_obs);
    sm[1] = w.strata1;
    sm[2] = w.units1;
    sm[3] = W - w.empty_wt;
    sm[4] = nsub;
    sm[5] = Wsub;
    sm[6] = fpc_ones ? 1 : 0;
    sm[7] = w.single_seen ? 1 : 0;
    sm[8] = w.empty_strata;
    tl_result_real(n, 0);
}
