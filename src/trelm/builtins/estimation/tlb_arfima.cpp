// The numerical kernels of the ARFIMA autocovariances: the hypergeometric
// series G(a, c; x) = sum over j >= 0 of (a)_{j+1} / (c)_{j+1} x^j for a
// range of integer shifts of a and c (_hypergeometricseries_u), and the
// combination of such values with the autoregressive roots, the
// moving-average coefficients and the variance (arfimaacf_u).
#include "trelm/builtins/estimation/tlb_arfima.h"

#include <cmath>
#include <vector>

#include "core/missing.h"
#include "core/output.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_cx.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Serves both as the distance at which a shifted parameter counts as zero and as the floor that
// keeps the relative-size tests from dividing by zero.
constexpr double afm_EPS52 = 2.220446049250313e-16;    // 2^-52
constexpr double afm_TINY = 2.2250738585072014e-308;   // 2^-1022

// Direct access to an array's numbers. Complex data holds all real parts first and then all
// imaginary parts, so element k of n has its imaginary part at n + k.
double* afm_ad(tl_matrix* v) { return static_cast<double*>(v->data); }

// Takes an untyped argument, so the matrix test has to come before the cast. A view is refreshed
// before its value is read.
bool afm_real_scalar(void* p, double* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_real(v) || !tl_test_scalar(v)) return false;
    if (v->cu3 && tl_view_refresh(v)) return false;
    *out = tl_real_at(v, 0);
    return true;
}

// For other types the value returned is that of tl_bi_fail(), which sets 3251 and yields false.
bool afm_numeric_type(const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX || tl_bi_fail(3251); }

// The arguments of _hypergeometricseries_u(): the range of rows, a and
// c, the argument vector X, the result H, the tolerance and the iteration
// limit; false (the error set) when one is not what it must be.
struct afm_hyper_args {
    // These point to the caller's arguments and are not owned here.
    tl_matrix *rg = nullptr, *X = nullptr, *H = nullptr;
    double a = 0, c = 0;
    // 2^-32, used when argument 6 is not given.
    double tol = 2.3283064365386963e-10;
    // Kept as a double so that a limit beyond the 64-bit range can be held until the caller clamps
    // it.
    double maxiter_d = 50000;
};

bool afm_hyper_read_args(int32_t m, afm_hyper_args& g)
{
    if (!tl_test_matrix(tl_arg_any(m, 1))) return false;
    tl_matrix* rg = g.rg = tl_arg(m, 1);
    if (!tl_test_real(rg) || !tl_test_vector(rg)) return false;
    if (int64_t(rg->u1) * rg->u2 != 2) return tl_bi_fail(3200), false;
    if (rg->cu3 && tl_view_refresh(rg)) return false;
    if (!afm_real_scalar(tl_arg_any(m, 2), &g.a) || !afm_real_scalar(tl_arg_any(m, 3), &g.c)) return false;
    if (!tl_test_matrix(tl_arg_any(m, 4))) return false;
    tl_matrix* X = g.X = tl_arg(m, 4);
    if (!afm_numeric_type(X) || !tl_test_vector(X)) return false;
    if (!tl_test_matrix(tl_arg_any(m, 5))) return false;
    tl_matrix* H = g.H = tl_arg(m, 5);
    if (!afm_numeric_type(H) || !tl_test_array(H)) return false;
    double& tol = g.tol;
    if (tl_arg_given(m, 6)) {
        if (!afm_real_scalar(tl_arg_any(m, 6), &tol)) return false;
        if (!(tol > 0 && tol < 1)) return tl_bi_fail(3300), false;
    }
    double& maxiter_d = g.maxiter_d;
    if (tl_arg_given(m, 7)) {
        double v = 0;
        if (!afm_real_scalar(tl_arg_any(m, 7), &v)) return false;
        // Rounds to the nearest integer with halves up, so 0.5 is accepted as 1 and 0.4 is refused
        // as 0. Missing needs its own test because it is a very large number that would pass the
        // lower bound.
        maxiter_d = std::floor(v + 0.5);
        if (!(maxiter_d >= 1) || mv_is_missing(v)) return tl_bi_fail(3300), false;
    }
    return true;
}

// Row r of H belongs to the shift lo + r, and column k to element k of X. The series is summed
// only for the largest shift; the rows above it in H follow from a recursion that lowers a and c
// by one at a time. The result is 0 on success and 1 when the values could not all be computed.
void afm_bi_hyperseries(int32_t m)
{
    tl_bi_begin("_hypergeometricseries_u()");
    afm_hyper_args g;
    if (!afm_hyper_read_args(m, g)) return;
    tl_matrix *rg = g.rg, *X = g.X, *H = g.H;
    const double a = g.a, c = g.c, tol = g.tol, maxiter_d = g.maxiter_d;
    // Clamped first, since converting a double outside the int64_t range is undefined.
    const int64_t maxiter = maxiter_d > 9e18 ? int64_t(9e18) : static_cast<int64_t>(maxiter_d);
    const double r0 = tl_real_at(rg, 0), r1 = tl_real_at(rg, 1);
    // The two shifts may come in either order: (3, -1) and (-1, 3) both give lo = -1, hi = 3 and
    // five rows.
    const double lo_d = std::floor(std::min(r0, r1) + 0.5), hi_d = std::floor(std::max(r0, r1) + 0.5);
    // The bound keeps the row count within int32_t, which tl_resize() takes.
    if (!(hi_d - lo_d < 2147483647.0) || mv_is_missing(r0) || mv_is_missing(r1)) return void(tl_bi_fail(3200));
    const int64_t nrow = static_cast<int64_t>(hi_d - lo_d) + 1;
    const bool cx = X->cu2 == TL_COMPLEX;
    if (X->cu3 && tl_view_refresh(X)) return;
    const int64_t mm = int64_t(X->u1) * X->u2;
    // X is copied before H is resized, so the loops below do not depend on X's storage even when
    // both arguments are the same matrix.
    std::vector<double> xr(static_cast<size_t>(mm)), xi(static_cast<size_t>(mm), 0.0);
    for (int64_t k = 0; k < mm; ++k) {
        xr[k] = cx ? afm_ad(X)[k] : tl_real_at(X, k);
        if (cx) xi[k] = afm_ad(X)[mm + k];
    }
    if (tl_resize(H, X->cu2, 0, static_cast<int32_t>(nrow), static_cast<int32_t>(mm))) {
        if (!tl_errcode) tl_bi_fail(3900);
        return;
    }
    if (mm == 0) return void(tl_result_real(m, 0));
    double* h = afm_ad(H);
    const int64_t cells = nrow * mm;
    // Rows that are never reached stay missing, whichever way the computation ends.
    for (int64_t i = 0; i < (cx ? 2 : 1) * cells; ++i) h[i] = MV_SYS;
    auto at_re = [&](int64_t r, int64_t k) -> double& { return h[r * mm + k]; };
    auto at_im = [&](int64_t r, int64_t k) -> double& { return h[cells + r * mm + k]; };

    // Stays 1 unless the last row is completed; the single-pass loop lets each failure leave by
    // break and still return it.
    double value = 1;
    do {
        double ap = a + hi_d, cp = c + hi_d;
        if (cp - ap <= 0 || std::fabs(cp) < afm_TINY) break;
        // The term for j = 0 is (a + hi) / (c + hi), with no factor of x, so terms and sums both
        // start there. With a = 1, c = 2, hi = 0 and x = 0.5 the start is 1/2, the next term is
        // 1/2 * 0.5 * 2/3 = 1/6, and the sum becomes 2/3.
        std::vector<double> tr(mm, ap / cp), ti(mm, 0.0), sr(mm, ap / cp), si(mm, 0.0);
        std::vector<char> done(mm, 0);
        bool pole = false, converged = false;
        for (int64_t j = 1; j <= maxiter; ++j) {
            ap += 1;
            // A numerator factor of zero makes this and all later terms zero, so the series is
            // finite and the sum complete. With a + hi = -2 it ends at j = 2.
            if (std::fabs(ap) < afm_EPS52) {
                converged = true;
                break;
            }
            cp += 1;
            // A zero denominator factor leaves the term undefined; H stays missing and the result
            // is 1.
            if (std::fabs(cp) < afm_EPS52) {
                pole = true;
                break;
            }
            const double f = ap / cp;
            bool all = true;
            for (int64_t k = 0; k < mm && !pole; ++k) {
                // Each x converges at its own pace; a finished column takes no further terms, and
                // the loop ends when no column is left open.
                if (done[k]) continue;
                bool ok;
                if (cx) {
                    double pr, pi;
                    tlb_cx_mul(&pr, &pi, tr[k], ti[k], xr[k], xi[k]);
                    tr[k] = pr * f;
                    ti[k] = pi * f;
                    if (mv_is_missing(pr) || mv_is_missing(tr[k])) {
                        pole = true;
                        break;
                    }
                    // The new term is compared with the sum before it is added, separately for the
                    // real and imaginary parts, and is added even when it passes the test.
                    ok = std::fabs(tr[k]) / (std::fabs(sr[k]) + afm_EPS52) <= tol &&
                         std::fabs(ti[k]) / (std::fabs(si[k]) + afm_EPS52) <= tol;
                    si[k] += ti[k];
                } else {
                    tr[k] = tr[k] * xr[k] * f;
                    if (!std::isfinite(tr[k])) {
                        pole = true;
                        break;
                    }
                    ok = std::fabs(tr[k]) / (std::fabs(sr[k]) + afm_EPS52) <= tol;
                }
                sr[k] += tr[k];
                done[k] = ok;
                if (!ok) all = false;
            }
            if (pole) break;
            if (all) {
                converged = true;
                break;
            }
        }
        if (pole) break;
        const int64_t top = nrow - 1;
        for (int64_t k = 0; k < mm; ++k) {
            // For complex X the stored value is the conjugate of the sum. The recursion below uses
            // the conjugate of x to match, so the two signs must be changed together.
            at_re(top, k) = sr[k];
            if (cx) at_im(top, k) = -si[k];
        }
        // The partial sums stay in the top row while the other rows remain missing.
        if (!converged) {
            out_level_scope level(OUT_ERROR);
            out_text("Gaussian hypergeometric series did not converge\n");
            break;
        }
        // The summation has advanced both parameters, so they are set back to the top shift before
        // stepping down.
        ap = a + hi_d;
        cp = c + hi_d;
        bool bad = false;
        // Uses G(a, c; x) = a/c * (1 + x * G(a + 1, c + 1; x)), so row r needs row r + 1 finished.
        // With x = 0.5 and G(2, 3) = 1.0904, the row for a = 1, c = 2 is 0.5 * (1 + 0.5452) =
        // 0.7726.
        for (int64_t r = top - 1; r >= 0 && !bad; --r) {
            cp -= 1;
            // The recursion cannot pass a zero denominator: the rows already filled keep their
            // values, the rest stay missing, and the result is 1.
            if (std::fabs(cp) < afm_TINY) {
                bad = true;
                break;
            }
            ap -= 1;
            const double f = ap / cp;
            for (int64_t k = 0; k < mm; ++k) {
                if (cx) {
                    double pr, pi;
                    tlb_cx_mul(&pr, &pi, xr[k], -xi[k], at_re(r + 1, k), at_im(r + 1, k));
                    const double vr = f * (1 + pr), vi = f * pi;
                    if (mv_is_missing(pr) || mv_is_missing(vr) || !std::isfinite(vr) || !std::isfinite(vi)) {
                        at_re(r, k) = at_im(r, k) = MV_SYS;
                        bad = true;
                        break;
                    }
                    at_re(r, k) = vr;
                    at_im(r, k) = vi;
                } else {
                    const double v = f * (1 + xr[k] * at_re(r + 1, k));
                    if (!std::isfinite(v)) {
                        at_re(r, k) = MV_SYS;
                        bad = true;
                        break;
                    }
                    at_re(r, k) = v;
                }
            }
        }
        if (!bad) value = 0;
    } while (false);
    tl_result_real(m, value);
}

// A complex vector argument: complex, vector, array (3252, 3201, 3103).
bool afm_cx_vector(void* p, tl_matrix** out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_complex(v) || !tl_test_vector(v) || !tl_test_array(v)) return false;
    *out = v;
    return true;
}

// Returns the autocovariances for lags 0 to L as a column. Each is s2 times a sum over the 2q + 1
// psi coefficients and the p roots, where a term combines two elements of F with powers of the
// root, weighted by an element of K and divided by the root's element of D.
void afm_bi_arfimaacf(int32_t m)
{
    tl_bi_begin("arfimaacf_u()");
    double Ld = 0;
    if (!afm_real_scalar(tl_arg_any(m, 1), &Ld)) return;
    tl_matrix *rho, *psi;
    if (!afm_cx_vector(tl_arg_any(m, 2), &rho) || !afm_cx_vector(tl_arg_any(m, 3), &psi)) return;
    const int64_t p = int64_t(rho->u1) * rho->u2;
    void* pf = tl_arg_any(m, 4);
    if (!tl_is_function(pf) && static_cast<tl_matrix*>(pf)->cu2 != TL_COMPLEX) return void(tl_bi_fail(3252));
    if (!tl_test_matrix(pf)) return;
    tl_matrix* F = tl_arg(m, 4);
    if (!tl_test_array(F)) return;
    if (p > 0 && (F->u1 == 0 || F->u2 != p)) return void(tl_bi_fail(3200));
    if (!tl_test_matrix(tl_arg_any(m, 5))) return;
    tl_matrix* K = tl_arg(m, 5);
    if (!tl_test_real(K) || !tl_test_vector(K) || !tl_test_array(K)) return;
    const int64_t nK = int64_t(K->u1) * K->u2;
    if (nK == 0) return void(tl_bi_fail(3200));
    tl_matrix* D;
    if (!afm_cx_vector(tl_arg_any(m, 6), &D)) return;
    if (p > 0 && int64_t(D->u1) * D->u2 != p) return void(tl_bi_fail(3200));
    double s2 = 0;
    if (!afm_real_scalar(tl_arg_any(m, 7), &s2)) return;
    // A negative or missing largest lag has no result of L + 1 rows.
    if (!(Ld >= 0 && Ld < 2147483620.0)) return void(tl_bi_fail(3200));
    // A fractional largest lag is cut: 2.9 gives lags 0 to 2.
    const int64_t L = static_cast<int64_t>(Ld);
    tl_matrix* G = tl_new_matrix(TL_REAL, static_cast<int32_t>(L + 1), 1);
    if (!G) return;
    double* g = afm_ad(G);
    for (int64_t h = 0; h <= L; ++h) g[h] = 0;
    // Zero variance returns zeros here, ahead of the size checks on psi, K and the rows of F.
    if (s2 == 0) return tl_result_replace(m, G);
    // G belongs to this function until it becomes the result, so error exits from here on go
    // through this helper.
    auto fail = [&](int32_t code) {
        tl_free_matrix(G);
        tl_bi_fail(code);
    };
    const int64_t npsi = int64_t(psi->u1) * psi->u2;
    // psi holds 2q + 1 coefficients; K and F must reach every index read.
    if (npsi % 2 == 0) return fail(3200);
    const int64_t q = (npsi - 1) / 2;
    // The lowest index into K comes at h = L, j = 0 and is nK - (2q + 1) - L. With q = 1 and L =
    // 4, K needs at least 7 elements.
    if (nK < 2 * q + 1 + L) return fail(3200);
    std::vector<double> p1r(p), p1i(p), p2r(p), p2i(p);
    const int64_t Fr = F->u1;
    if (p > 0) {
        const double* rr = afm_ad(rho);
        for (int64_t k = 0; k < p; ++k) {
            // Each root to the powers 2p - 1 and 2p, computed once because they do not depend on
            // the lag; for p = 1 these are the root and its square.
            tlb_cx_pow(&p1r[k], &p1i[k], rr[k], rr[p + k], double(2 * p - 1), 0);
            tlb_cx_pow(&p2r[k], &p2i[k], rr[k], rr[p + k], double(2 * p), 0);
            if (mv_is_missing(p1r[k]) || mv_is_missing(p2r[k])) return fail(3351);
        }
        // The first row index below runs from 0 to L + 2q, the second from L - 2p to 2L + 2q - 2p,
        // and the three tests cover these ends. With p = 1, q = 0 and L = 3 the rows are 0 to 3
        // and 1 to 4, so F needs five.
        if (Fr < L + 2 * q + 1 || L < 2 * p || Fr < 2 * L + 2 * q - 2 * p + 1) return fail(3200);
    }
    const double* f = afm_ad(F);
    const int64_t fc = F->u2, fn = Fr * fc;
    const double* kk = afm_ad(K);
    const double* dd = afm_ad(D);
    const double* ps = afm_ad(psi);
    // Without roots the inner loop still runs once per coefficient, with the weight from K alone
    // as the term.
    const int64_t pc = p > 0 ? p : 1;
    for (int64_t h = 0; h <= L; ++h) {
        double Sr = 0, Si = 0;
        for (int64_t j = 0; j <= 2 * q; ++j) {
            const double w = kk[nK - (2 * q + 1) - h + j];
            for (int64_t k = 0; k < pc; ++k) {
                double tr, ti;
                if (p > 0) {
                    // F is stored by rows, so row * fc + k addresses root k; its imaginary part
                    // lies fn further on. As h grows the first index moves up in F and the second
                    // moves down.
                    const int64_t i1 = (L - h + j) * fc + k, i2 = (L + 2 * q - 2 * p + h - j) * fc + k;
                    double ar, ai;
                    tlb_cx_mul(&ar, &ai, f[i1], f[fn + i1], p2r[k], p2i[k]);
                    tr = ar + f[i2] + p1r[k];
                    ti = ai + f[fn + i2] + p1i[k];
                    tr *= w;
                    ti *= w;
                    double qr, qi;
                    tlb_cx_div(&qr, &qi, tr, ti, dd[k], dd[p + k]);
                    tr = qr;
                    ti = qi;
                } else {
                    tr = w;
                    ti = 0;
                }
                // With q = 0 the single psi coefficient is not applied.
                if (q > 0) {
                    double qr, qi;
                    tlb_cx_mul(&qr, &qi, tr, ti, ps[j], ps[npsi + j]);
                    tr = qr;
                    ti = qi;
                }
                if (!std::isfinite(tr) || !std::isfinite(ti) || mv_is_missing(tr)) return fail(3351);
                Sr += tr;
                Si += ti;
                if (!std::isfinite(Sr) || !std::isfinite(Si)) return fail(3351);
            }
        }
        const double gr = Sr * s2, gi = Si * s2;
        // The limit is 2^-20. A smaller imaginary part is dropped as rounding residue; a larger
        // one makes the whole result missing, including lags already computed, without raising an
        // error.
        if (std::fabs(gi) > 9.5367431640625e-07) {
            for (int64_t t = 0; t <= L; ++t) g[t] = MV_SYS;
            break;
        }
        g[h] = gr;
    }
    tl_result_replace(m, G);
}

// Built-in numbers 1820 and 1821.
constexpr tlb_row afm_arfima_rows[] = {
    {"_hypergeometricseries_u", 1820, afm_bi_hyperseries, 1, 1, 5, 7, TLB_VIEWS_AS_ARRAYS},
    {"arfimaacf_u", 1821, afm_bi_arfimaacf, 1, 4, 7, 7},
};

}  // namespace

// The rows have static storage, so the span stays valid. The 5 and 7 in the first row match its
// optional arguments 6 and 7, the tolerance and the iteration limit.
std::span<const tlb_row> tlb_arfima_rows() { return afm_arfima_rows; }
