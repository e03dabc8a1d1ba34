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

constexpr tlb_row variance_rows[] = {
    {"_svy", 318, tlb__svy, 0, 0, 29, 29},
    {"_robust_work", 1950, tlb__robust_work, 1, 1, 24, 24},
};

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
        if (!(d >= 1) || mv_is_missing(d) || d >= 2147483647.0) return sv_fail(3300);
    }
    return true;
}

}  // namespace

std::span<const tlb_row> tlb_variance_rows() { return variance_rows; }

void tlb__svy(int32_t nargs)
{
    const int32_t na = nargs;
    tl_bi_begin("_svy()");
    if (tl_break_poll()) return;
    for (int32_t i = 1; i <= 15; ++i)
        if (!tlk_real_array(tl_arg_any(na, i))) return;
    double K_d, resc_d, stages_d, mode_d, scale_d;
    if (!tlk_real_scalar(tl_arg_any(na, 16), &K_d)) return;
    for (int32_t i : {17, 18, 19, 20})
        if (!sv_real(na, i)) return;
    if (!tlk_real_scalar(tl_arg_any(na, 21), &resc_d)) return;
    if (!sv_real(na, 22) || !tl_test_colvector(tl_arg(na, 22))) return;
    if (!tlk_real_scalar(tl_arg_any(na, 23), &stages_d)) return;
    for (int32_t i : {24, 25, 26, 27})
        if (!sv_real(na, i)) return;
    if (!tlk_real_scalar(tl_arg_any(na, 28), &mode_d) || !tlk_real_scalar(tl_arg_any(na, 29), &scale_d)) return;
    tl_errcode = 0;
    if (tl_view_refresh(tl_arg(na, 17))) return;
    for (int32_t i : {18, 19, 20, 22, 24, 25, 26, 27})
        if (tl_view_no_opvars(tl_arg(na, i))) return;
    if (!(mode_d == 0 || mode_d == 1 || mode_d == 2 || mode_d == 3)) {
        tl_errcode = 3300;
        return;
    }
    const double Kt = std::trunc(K_d);
    if (!(Kt == 1 || Kt == 2 || Kt == 3)) {
        tl_errcode = 198;
        return;
    }
    const int32_t K = static_cast<int32_t>(Kt);

    tl_matrix* est = tl_arg(na, 1);
    tl_matrix* var = tl_arg(na, 2);
    tl_matrix* srs = tl_arg(na, 3);
    tl_matrix* srsg = tl_arg(na, 4);
    tl_matrix* summary = tl_arg(na, 5);
    tl_matrix* status = tl_arg(na, 6);
    tl_matrix* counts = tl_arg(na, 7);
    tl_matrix* wtots = tl_arg(na, 8);
    tl_matrix* psize = tl_arg(na, 9);
    tl_matrix* pwt = tl_arg(na, 10);
    tl_matrix* stdw = tl_arg(na, 11);
    tl_matrix* stdt = tl_arg(na, 12);
    tl_matrix* data_m = tl_arg(na, 17);
    tl_matrix* marker_m = tl_arg(na, 18);
    tl_matrix* grp_m = tl_arg(na, 19);
    tl_matrix* std_m = tl_arg(na, 20);
    tl_matrix* wt_m = tl_arg(na, 22);
    tl_matrix* fpc_m = tl_arg(na, 24);
    tl_matrix* str_m = tl_arg(na, 25);
    tl_matrix* unit_m = tl_arg(na, 26);
    tl_matrix* ps_m = tl_arg(na, 27);

    const int32_t N = data_m->u1;
    if (N == 0) {
        tl_errcode = 2000;
        return;
    }
    svy_ctx c;
    c.K = K;
    c.n = data_m->u2;
    if (c.n == 0) {
        tl_errcode = 100;
        return;
    }
    if ((marker_m->u1 > 0 && (marker_m->u1 != N || marker_m->u2 != 1)) || grp_m->u1 != N || grp_m->u2 != 1) {
        tl_errcode = 3200;
        return;
    }
    const int32_t G = svy_col_max(grp_m, 0);
    if (G < 1) {
        tl_errcode = 2000;
        return;
    }
    // Ratios take the variables in pairs: an odd last column has no partner.
    if (K == 3 && c.n % 2 != 0) {
        tl_errcode = 3200;
        return;
    }
    const int64_t nG = int64_t(c.n) * G;
    const int64_t m = K == 3 ? nG / 2 : nG;
    if (nG > TL_MAX_DIM) {
        tl_errcode = 3900;
        return;
    }
    c.G = G;
    c.m = static_cast<int32_t>(m);
    c.data.set(data_m);
    // Indexes the kernel trusts are checked before anything is written.
    const bool has_std = std_m->u1 > 0;
    const bool has_ps = ps_m->u1 > 0;
    if (has_std && std_m->u1 == N && std_m->u2 == 2 && !sv_index_ok(std_m)) return;
    if (has_ps && ps_m->u1 == N && ps_m->u2 == 2 && !sv_index_ok(ps_m)) return;

    {
        bool out[30] = {}, used[30] = {};
        const bool v_on = var->u1 > 0 || srs->u1 > 0;
        out[1] = out[5] = out[6] = out[7] = out[8] = true;
        out[2] = out[13] = out[14] = out[15] = v_on;
        out[3] = out[4] = srs->u1 > 0;
        out[9] = out[10] = has_ps;
        out[11] = out[12] = has_std;
        for (int32_t i = 16; i <= 29; ++i) used[i] = true;
        if (!vk_outputs_apart(na, out, used, nullptr, 0)) return;
    }

    // Outputs and work space.
    if (!sv_zero(est, 1, c.m) || !sv_zero(status, 1, c.m)) return;
    vk_buf<double> T;
    if (!T.make(nG, 0.0)) return;
    if (!sv_zero(counts, 1, c.m) || !sv_zero(wtots, 1, c.m)) return;
    const bool want_srs = srs->u1 > 0;
    const bool want_v = var->u1 > 0 || want_srs;
    if (want_v && m > 46340) {
        tl_errcode = 3900;
        return;
    }
    if (want_srs && (!sv_zero(srs, c.m, c.m) || !sv_zero(srsg, c.m, c.m))) return;
    vk_buf<double> M;
    if (want_v && (!sv_zero(var, c.m, c.m) || !M.make(m * m, 0.0))) return;
    vk_buf<double> S;
    bool rescale = false;
    int32_t G2 = 0;
    vk_col stc;
    if (has_std) {
        if (std_m->u1 != N || std_m->u2 != 2) {
            tl_errcode = 3200;
            return;
        }
        rescale = (static_cast<int64_t>(std::trunc(mv_is_missing(resc_d) ? 1 : resc_d)) & 0xff) != 0;
        G2 = svy_col_max(std_m, 0);
        if (!S.make(int64_t(G2) * nG, 0.0)) return;
        if (!sv_zero(stdw, G2, G) || !sv_zero(stdt, G2, G)) return;
        stc.set(std_m);
    }
    if (wt_m->u1 != N) {
        tl_errcode = 3200;
        return;
    }
    if (!(stages_d > -1 && stages_d < 2147483620.0)) {
        tl_errcode = 3300;
        return;
    }
    const int32_t L = static_cast<int32_t>(std::trunc(stages_d));
    if ((str_m->u1 > 0 && (str_m->u1 != N || str_m->u2 > L)) ||
        (unit_m->u1 > 0 && (unit_m->u1 != N || (unit_m->u2 != L && unit_m->u2 != L - 1))) ||
        (fpc_m->u1 > 0 && (fpc_m->u1 != N || (fpc_m->u2 != L && fpc_m->u2 != L - 1)))) {
        tl_errcode = 3200;
        return;
    }
    svw_walk w;
    w.fpc = vk_walk_col(fpc_m);
    w.strata = vk_walk_col(str_m);
    w.units = vk_walk_col(unit_m);
    bool fpc_ones = false;
    vk_buf<double> fpcprod;
    if (!vk_fpc_prepare(w, fpc_m, N, fpcprod, &fpc_ones)) return;
    vk_buf<double> grand, lab0, lab1;
    if (want_v) {
        for (int32_t i : {13, 14, 15})
            if (!sv_zero(tl_arg(na, i), 1, L)) return;
        if ((mode_d == 3 || str_m->u1 == 0) && !grand.make(m, 0.0)) return;
        if (L >= 2 && (!lab0.make(N, 0.0) || !lab1.make(N, 0.0))) return;
    }
    int32_t G3 = 0;
    vk_buf<double> R, Q;
    vk_col psc;
    if (has_ps) {
        if (ps_m->u1 != N || ps_m->u2 != 2) {
            tl_errcode = 3200;
            return;
        }
        G3 = svy_col_max(ps_m, 0);
        if (!sv_zero(psize, 1, G3) || !sv_zero(pwt, 1, G3)) return;
        const int64_t rows = has_std ? int64_t(G3) * G2 : G3;
        if (!R.make(rows * nG, 0.0) || !Q.make(rows * G, 0.0)) return;
        psc.set(ps_m);
    }
    const int32_t scale = (mv_is_missing(scale_d) || scale_d == 0) ? 0 : scale_d == 2 ? 2 : 1;
    if (scale != 0 && K != 1) {
        tl_errcode = 198;
        return;
    }
    if (!sv_zero(summary, 1, 10)) return;
    vk_buf<double> u, z, ubar;
    if (!u.make(m, 0.0) || !z.make(m, 0.0) || !ubar.make(m, 0.0)) return;

    // Per-observation group, weight and strata, read once.
    vk_buf<int32_t> grp, psl, stl;
    vk_buf<double> wt;
    if (!grp.make(N, -1) || !wt.make(N, 0.0)) return;
    {
        vk_col gc, wc;
        gc.set(grp_m);
        wc.set(wt_m);
        for (int32_t r = 0; r < N; ++r) {
            const double gv = gc.at(r, 0);
            grp.p[r] = gv >= 1 ? static_cast<int32_t>(std::trunc(gv)) - 1 : -1;
            wt.p[r] = wc.at(r, 0);
        }
    }
    if (has_ps) {
        if (!psl.make(N, 0)) return;
        for (int32_t r = 0; r < N; ++r) psl.p[r] = static_cast<int32_t>(std::trunc(psc.at(r, 0))) - 1;
    }
    if (has_std) {
        if (!stl.make(N, 0)) return;
        for (int32_t r = 0; r < N; ++r) stl.p[r] = static_cast<int32_t>(std::trunc(stc.at(r, 0))) - 1;
    }

    // Poststratification pre-pass: sizes constant within a poststratum,
    // weight totals, and the multiplier when every weight is 1.
    double f = 1;
    double* P = has_ps ? tlk_d(psize) : nullptr;
    double* D = has_ps ? tlk_d(pwt) : nullptr;
    if (has_ps) {
        vk_buf<uint8_t> seen;
        if (!seen.make(G3, 0)) return;
        bool ones = true;
        for (int32_t r = 0; r < N; ++r) {
            const int32_t h = psl.p[r];
            const double sz = psc.at(r, 1);
            if (sz < 0) {
                tl_errcode = 465;
                return;
            }
            if (!seen.p[h]) {
                seen.p[h] = 1;
                P[h] = sz;
            } else if (num_fabs(sz - P[h]) / (sz + 1) > 1e-7) {
                tl_errcode = 464;
                return;
            }
            D[h] += wt.p[r];
            if (wt.p[r] != 1.0) ones = false;
        }
        if (tl_break_poll()) return;
        if (ones) {
            double tot = 0;
            for (int32_t h = 0; h < G3; ++h) tot += P[h];
            f = tot / N;
            for (int32_t h = 0; h < G3; ++h) D[h] *= f;
        }
    }

    // Estimation pass: weight totals, counts and the totals T, S, R, Q.
    double W = 0, Wsub = 0, nsub = 0, z0 = 0;
    double* cnt = tlk_d(counts);
    double* wg = tlk_d(wtots);
    double* A = has_std ? tlk_d(stdw) : nullptr;
    double* B = has_std ? tlk_d(stdt) : nullptr;
    {
        vk_buf<uint8_t> seen;
        if (has_std && !seen.make(int64_t(G2) * G, 0)) return;
        for (int32_t i = 0; i < N; ++i) {
            const double wi = wt.p[i];
            const int32_t h = has_ps ? psl.p[i] : 0;
            const double factor = has_ps ? (D[h] == 0 ? 0.0 : P[h] * f / D[h]) : 1.0;
            const double a = wi * factor;
            W += a;
            const int32_t k = grp.p[i];
            if (k < 0) continue;
            if (wi != 0) {
                nsub += 1;
                cnt[k] += 1;
            } else {
                z0 += 1;
            }
            int32_t t = 0;
            if (has_std) {
                t = stl.p[i];
                const double V = stc.at(i, 1);
                if (V < 0) {
                    tl_errcode = 467;
                    return;
                }
                const int64_t cell = int64_t(t) * G + k;
                if (!seen.p[cell]) {
                    seen.p[cell] = 1;
                    A[cell] = V;
                } else if (num_fabs(V - A[cell]) / (V + 1) > 1e-7) {
                    tl_errcode = 466;
                    return;
                }
                B[cell] += a;
            }
            int64_t q = 0;
            if (has_ps) {
                q = has_std ? int64_t(t) * G3 + h : h;
                Q.p[q * G + k] += f * wi;
            }
            Wsub += a;
            wg[k] += a;
            for (int32_t j = 0; j < c.n; ++j) {
                const double x = c.data.at(i, j);
                const int64_t col = int64_t(j) * G + k;
                T.p[col] += a * x;
                if (has_ps) R.p[q * nG + col] += f * wi * x;
                if (has_std) S.p[int64_t(t) * nG + col] += a * x;
            }
        }
        if (tl_break_poll()) return;
    }

    // Standard weights normalised within each group, or by one divisor over
    // every cell.
    if (has_std) {
        if (rescale) {
            for (int32_t k = 0; k < G; ++k) {
                double s = 0;
                for (int32_t t = 0; t < G2; ++t) s += A[int64_t(t) * G + k];
                for (int32_t t = 0; t < G2; ++t) A[int64_t(t) * G + k] = s != 0 ? A[int64_t(t) * G + k] / s : 1.0;
            }
        } else {
            double d = 0;
            for (int64_t e = 0; e < int64_t(G2) * G; ++e) d += A[e];
            if (tl_break_poll()) return;
            for (int64_t e = 0; e < int64_t(G2) * G; ++e) A[e] = d != 0 ? A[e] / d : 1.0;
        }
    }

    // Each estimate carries its group's status, count and weight total.
    double* st = tlk_d(status);
    for (int32_t k = 0; k < G; ++k) {
        if (wg[k] == 0) st[k] = 3;
        for (int64_t v = 1; v < m / G; ++v) {
            st[v * G + k] = st[k];
            cnt[v * G + k] = cnt[k];
            wg[v * G + k] = wg[k];
        }
    }

    c.T = T.p;
    c.Wg = wg;
    if (has_ps) {
        c.ps = psl.p;
        c.G3 = G3;
        c.P = P;
        c.D = D;
        c.R = R.p;
        c.Q = Q.p;
    }
    if (has_std) {
        c.st = stl.p;
        c.G2 = G2;
        c.A = A;
        c.B = B;
        c.S = S.p;
    }

    double* sm = tlk_d(summary);
    if (want_v) {
        static constexpr svw_score_fn fns[3][4] = {
            {svy_score_total, svy_score_total, svy_score_total_post, svy_score_total_post},
            {svy_score_mean, svy_score_mean_std, svy_score_mean_post, svy_score_mean_post_std},
            {svy_score_ratio, svy_score_ratio_std, svy_score_ratio_post, svy_score_ratio_post_std},
        };
        const svw_score_fn score = fns[K - 1][(has_ps ? 2 : 0) + (has_std ? 1 : 0)];

        // Stage weights: the weight with the poststratum multiplier, or 1
        // when the weights hold per-stratum scale factors.
        vk_buf<double> wst;
        if (!wst.make(N, 1.0)) return;
        if (scale == 0)
            for (int32_t i = 0; i < N; ++i) wst.p[i] = wt.p[i] * f;
        if (grand.p) {
            for (int32_t i = 0; i < N; ++i) {
                const double v = wt.p[i] * f;
                if (v == 0) continue;
                score(u.p, &c, i, grp.p[i]);
                svy_axpy(grand.p, u.p, m, v);
            }
            if (tl_break_poll()) return;
            if (W == 0) svy_fill(grand.p, m, 0.0);
            else svy_scale_copy(grand.p, grand.p, m, 1.0 / W);
        }
        w.N = N;
        w.k = c.m;
        w.stages = L;
        w.wt = wst.p;
        w.grp = grp.p;
        w.score = score;
        w.sctx = &c;
        w.W = W;
        w.Wsub = Wsub;
        w.grand = grand.p;
        w.s_nonzero_only = true;
        w.skip_zero_weight = true;
        w.group_total = wg;
        w.whole_first_pass = scale != 0;
        w.first_centre = scale == 0 ? svw_centre::grand : svw_centre::own;
        w.n_whole = N;
        w.factor = scale == 0 ? svw_factor::ratio : scale == 1 ? svw_factor::given_unit : svw_factor::given;
        w.small_sample = true;
        w.given = wt.p;
        w.mode = mode_d;
        w.code_negative = 460;
        w.code_varies = 461;
        w.code_below = 462;
        w.M = M.p;
        w.u = u.p;
        w.z = z.p;
        w.ubar = ubar.p;
        w.lab0 = lab0.p;
        w.lab1 = lab1.p;
        w.fpcprod = fpcprod.p;
        w.V = tlk_d(var);
        w.nstrata = tlk_d(tl_arg(na, 13));
        w.nsingle = tlk_d(tl_arg(na, 14));
        w.ncensus = tlk_d(tl_arg(na, 15));
        w.marker = vk_walk_out(marker_m->u1 > 0 ? marker_m : nullptr);
        if (const int32_t rc = vk_walk_run(w)) {
            tl_errcode = rc;
            return;
        }

        // Simple-random-sampling matrices over the rows in order.
        double* a2 = tlk_d(var);
        double* a3 = want_srs ? tlk_d(srs) : nullptr;
        double* a4 = want_srs ? tlk_d(srsg) : nullptr;
        if (want_srs) {
            vk_col mk;
            if (marker_m->u1 > 0) mk.set(marker_m);
            for (int32_t i = 0; i < N; ++i) {
                const int32_t k = grp.p[i];
                if (mk.given() && mk.at(i, 0) == 0) continue;
                if (k >= 0 && wg[k] == 0) continue;
                const double wi = wt.p[i];
                if (wi == 0) continue;
                score(u.p, &c, i, k);
                if (K == 1) {
                    const double Wk = k >= 0 ? wg[k] : 0.0;
                    for (int64_t r = 0; r < m; ++r) {
                        z.p[r] = W * u.p[r] - T.p[r];
                        ubar.p[r] = Wk * u.p[r] - (k >= 0 && r % G == k ? T.p[r] : 0.0);
                    }
                    for (int64_t r = 0; r < m; ++r)
                        for (int64_t cc = r; cc < m; ++cc) {
                            a3[r * m + cc] += wi * z.p[cc] * z.p[r];
                            a4[r * m + cc] += wi * ubar.p[cc] * ubar.p[r];
                        }
                } else {
                    // A mean's or ratio's score is 0 outside its own group:
                    // most rows add nothing.
                    for (int64_t r = 0; r < m; ++r) {
                        const double ur = wi * u.p[r];
                        if (ur == 0) continue;
                        double* row = a3 + r * m;
                        for (int64_t cc = r; cc < m; ++cc) row[cc] += ur * u.p[cc];
                    }
                }
            }
            if (tl_break_poll()) return;
        }

        // Final scaling and the lower triangles. A flagged estimate loses
        // its whole row and column, so every matrix stays symmetric.
        const double dn = N - 1 - z0;
        const double D1 = W * dn, D2 = dn == 0 ? 0.0 : W / dn;
        for (int64_t r = 0; r < m; ++r) {
            const bool flagged = (mode_d == 0 && w.single_seen) || st[r] != 0;
            const int64_t gr = r % G;
            const double nr1 = G >= 2 ? cnt[gr] - 1 : nsub - 1;
            const double Wr = G >= 2 ? wg[gr] : Wsub;
            const bool small = (K == 1 || G == 1) ? nr1 < 1 : nr1 == 0;
            for (int64_t cc = 0; cc <= r; ++cc) {
                const int64_t e = cc * m + r;
                const bool other_flagged = (mode_d == 0 && w.single_seen) || st[cc] != 0;
                if (flagged || other_flagged) {
                    a2[e] = 0;
                    if (want_srs) a3[e] = a4[e] = 0;
                } else if (want_srs) {
                    if (K == 1) {
                        a3[e] = D1 == 0 ? 0.0 : a3[e] / D1;
                        a4[e] = small ? 0.0 : a4[e] / (nr1 * Wr);
                    } else {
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

    // Point estimates.
    double* e = tlk_d(est);
    if (K == 1) {
        for (int64_t r = 0; r < m; ++r) e[r] = T.p[r];
    } else if (K == 2 && !has_std) {
        for (int64_t r = 0; r < m; ++r) e[r] = wg[r] != 0 ? T.p[r] / wg[r] : 0.0;
    } else if (K == 2) {
        for (int32_t j = 0; j < c.n; ++j)
            for (int32_t k = 0; k < G; ++k) {
                double s = 0;
                for (int32_t t = 0; t < G2; ++t) {
                    const double b = B[int64_t(t) * G + k];
                    if (b != 0) s += A[int64_t(t) * G + k] * S.p[int64_t(t) * nG + int64_t(j) * G + k] / b;
                }
                e[int64_t(j) * G + k] = s;
            }
    } else {
        for (int32_t p = 0; p < c.n / 2; ++p)
            for (int32_t k = 0; k < G; ++k) {
                const int64_t r = int64_t(p) * G + k;
                const int64_t ca = int64_t(2 * p) * G + k, cb = int64_t(2 * p + 1) * G + k;
                if (!has_std) {
                    const double d = T.p[cb];
                    if (d != 0) e[r] = T.p[ca] / d;
                    else if (st[r] == 0) st[r] = 4;
                } else {
                    double s = 0;
                    for (int32_t t = 0; t < G2; ++t) {
                        const double x = S.p[int64_t(t) * nG + cb];
                        if (x != 0) s += A[int64_t(t) * G + k] * S.p[int64_t(t) * nG + ca] / x;
                    }
                    e[r] = s;
                }
            }
    }

    sm[0] = N - w.empty_obs;
    sm[1] = G;
    sm[2] = w.strata1;
    sm[3] = w.units1;
    sm[4] = W - w.empty_wt;
    sm[5] = nsub;
    sm[6] = Wsub;
    sm[7] = fpc_ones ? 1 : 0;
    sm[8] = w.single_seen ? 1 : 0;
    sm[9] = w.empty_strata;
    tl_result_empty(na);
}
