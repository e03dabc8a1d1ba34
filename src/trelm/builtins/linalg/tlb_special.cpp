// Special linear-algebra kernels: plane rotations (givens), the radix-2
// Fourier transform in place (_fft, _invfft), the traces of products with a
// diagonal weight (trace_ABBAV, trace_AVBV), fractional differencing
// (fracdiff) and the Durbin-Levinson scaling of a Toeplitz process
// (_toeplitzscale_u).
#include "trelm/builtins/linalg/tlb_special.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/output.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Elements lie by rows: element (i, j) of a matrix with c columns is at i * c + j, and a complex
// matrix holds all its real parts first, then all its imaginary parts. The kernels index this
// pointer by hand on that layout, so it is for arrays only; a view goes through tl_real_at() and
// tl_view_put_lin().
double* spk_sp_data(tl_matrix* v) { return static_cast<double*>(v->data); }

void spk_sp_error_line(const char* text)
{
    out_level_scope level(OUT_ERROR);
    out_text(text);
}

// Replaces the stack-top argument by the empty placeholder.
void spk_sp_done_empty(int32_t m)
{
    tl_result_empty(m);
}

// A real 1 x 1 argument: matrix, real and 1 x 1 tests (3102, 3253, 3204).
bool spk_sp_real_scalar(void* p, double* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_real(v) || !tl_test_scalar(v)) return false;
    // A view is brought up to date before its element is read, and a refresh that fails ends the
    // call like a failed test.
    if (v->cu3 && tl_view_refresh(v)) return false;
    *out = tl_real_at(v, 0);
    return true;
}

// ---- givens ---------------------------------------------------------------------------

void spk_bi_givens(int32_t m)
{
    // For each column j from the start column k on, row j is rotated against each row i >= j + g
    // to clear element (i, j), and B goes through the same rotations. With the defaults k = 1 and
    // g = 1, A ends up upper triangular.
    tl_bi_begin("givens()");
    double kv = 1, mv = 2;
    if (tl_arg_given(m, 4)) {
        if (!spk_sp_real_scalar(tl_arg_any(m, 3), &kv) || !spk_sp_real_scalar(tl_arg_any(m, 4), &mv)) return;
    } else if (tl_arg_given(m, 3)) {
        if (!spk_sp_real_scalar(tl_arg_any(m, 3), &kv)) return;
        // With only the start column given, the second value is the next whole row: 3.7 gives 4,
        // hence k = 3 and g = 1 below.
        mv = std::trunc(kv) + 1;
    }
    void* pa = tl_arg_any(m, 1);
    void* pb = tl_arg_any(m, 2);
    if (!tl_test_matrix(pa) || !tl_test_matrix(pb)) return;
    tl_matrix* A = tl_arg(m, 1);
    tl_matrix* B = tl_arg(m, 2);
    if (!tl_test_real(A) || !tl_test_real(B)) return;
    if (B->u1 != A->u1 || B->u2 != 1) return void(tl_bi_fail(3200));
    // The results go into the operands' own storage, which a view onto the
    // dataset does not have.
    if (!tl_test_array(A) || !tl_test_array(B)) return;
    // A start column before the first, or a distance that would rotate a
    // row against itself or one above it, would index outside A.
    if (!(kv >= 1 && kv < 2147483648.0) || !(mv > kv && mv < 4294967296.0)) return void(tl_bi_fail(3300));
    const int64_t k = static_cast<int64_t>(kv), g = static_cast<int64_t>(mv) - k;
    // Two values in order can still truncate to the same integer: 1.2 and 1.8 pass the test above
    // and give g = 0.
    if (g < 1) return void(tl_bi_fail(3300));
    const int64_t r = A->u1, c = A->u2;
    double* a = spk_sp_data(A);
    double* b = spk_sp_data(B);
    for (int64_t j = k - 1; j < c; ++j) {
        for (int64_t i = j + g; i < r; ++i) {
            const double x = a[j * c + j], y = a[i * c + j];
            if (y == 0) continue;
            double cs, sn;
            // The smaller element is divided by the larger, so |t| <= 1 and t * t cannot overflow.
            // With x = 3 and y = 4, t = 0.75, sn = 0.8 and cs = 0.6: row j receives 5 and row i
            // receives 0.
            if (std::fabs(y) <= std::fabs(x)) {
                const double t = y / x;
                cs = 1 / std::sqrt(1 + t * t);
                sn = t * cs;
            } else {
                const double t = x / y;
                sn = 1 / std::sqrt(1 + t * t);
                cs = t * sn;
            }
            // Columns left of j are not touched. With k = 1 and g = 1 the earlier passes have
            // already cleared both rows there.
            for (int64_t l = j; l < c; ++l) {
                const double u = a[j * c + l], v = a[i * c + l];
                a[j * c + l] = sn * v + cs * u;
                a[i * c + l] = v * cs - u * sn;
            }
            // Stored outright, because rounding can leave a small remainder where the rotation
            // should give zero.
            a[i * c + j] = 0;
            // B takes the rotation with the rows of A, so a system A x = B keeps its solution.
            const double u = b[j], v = b[i];
            b[j] = sn * v + cs * u;
            b[i] = cs * v - sn * u;
        }
    }
    spk_sp_done_empty(m);
}

// ---- Fourier transform ----------------------------------------------------------------

// Transforms the stack-top complex vector in place: direction +1 the
// transform, -1 the inverse (scaled by 1/n, round-off set to 0). 0, or
// false with the code set.
bool spk_fft_inplace(int a)
{
    void* p = tl_stk.top[0];
    if (!tl_test_matrix(p)) return false;
    auto* h = static_cast<tl_matrix*>(p);
    if (!tl_test_array(h) || !tl_test_complex(h)) return false;
    if (h->u1 != 1 && h->u2 != 1) return tl_bi_fail(3200);
    const int64_t n = int64_t(h->u1) * h->u2;
    if (n == 0) return true;
    // n & (n - 1) clears the lowest set bit, which leaves 0 only for a power of two: 8 & 7 is 0, 6
    // & 5 is 4. A length of 1 passes and comes through both stages unchanged.
    if (n > (int64_t(1) << 30) || (n & (n - 1)) != 0) return tl_bi_fail(3200);
    // Each output depends on the whole input, so a single missing element makes the complete
    // vector missing. That counts as success, not as an error.
    if (tl_any_missing(h, 0)) {
        tl_fill_missing(h);
        return true;
    }
    double* re = spk_sp_data(h);
    double* im = re + n;
    // Bit reversal, over the odd counters of the interleaved numbering.
    {
        int64_t j = 1;
        for (int64_t i = 1; i < 2 * n; i += 2) {
            // A break here or between the passes below leaves the vector partly permuted or
            // transformed, as no copy of the input is kept.
            if (tl_break_poll()) return false;
            // The test j > i exchanges each pair once. For n = 8, i = 3 meets j = 9, which swaps
            // elements 1 and 4; i = 5 then meets j = 5, and element 2 stays in place.
            if (j > i) {
                std::swap(re[(i - 1) / 2], re[(j - 1) / 2]);
                std::swap(im[(i - 1) / 2], im[(j - 1) / 2]);
            }
            // Adds one to the bit-reversed counter from its top bit down: a bit already set is
            // cleared and the carry moves to the next lower one.
            int64_t mm = n;
            while (mm >= 2 && j > mm) {
                j -= mm;
                mm /= 2;
            }
            j += mm;
        }
    }
    // Butterflies. The twiddles of a pass come from the trigonometric
    // recurrence in order of k and are kept, so that each block is swept
    // once in memory order with the same values the recurrence gives.
    std::vector<double> wr(n > 1 ? n / 2 : 1), wi(n > 1 ? n / 2 : 1);
    for (int64_t d = 2; d <= n; d *= 2) {
        if (tl_break_poll()) return false;
        // Neighbouring twiddles are 2 * theta = 2 pi / (a * d) apart: a = 1 and d = 4 give (1, 0)
        // and (0, 1). wpr is cos(2 * theta) - 1, written as -2 sin^2(theta) to avoid the
        // cancellation that small angles would bring.
        const double theta = M_PI / (a * static_cast<double>(d));
        const double st = std::sin(theta);
        const double wpr = -2 * st * st, wpi = std::sin(2 * theta);
        const int64_t half = d / 2;
        double r = 1, i = 0;
        for (int64_t k = 0; k < half; ++k) {
            wr[k] = r;
            wi[k] = i;
            // The old real part is kept in t, since both new parts are computed from it.
            const double t = r;
            r = t * wpr - i * wpi + t;
            i = i + (i * wpr + t * wpi);
        }
        for (int64_t s = 0; s < n; s += d) {
            double* r0 = re + s;
            double* i0 = im + s;
            double* r1 = r0 + half;
            double* i1 = i0 + half;
            for (int64_t k = 0; k < half; ++k) {
                const double tr = wr[k] * r1[k] - wi[k] * i1[k];
                const double ti = wr[k] * i1[k] + wi[k] * r1[k];
                r1[k] = r0[k] - tr;
                i1[k] = i0[k] - ti;
                r0[k] += tr;
                i0[k] += ti;
            }
        }
    }
    if (a < 0) {
        double S = 0;
        for (int64_t k = 0; k < n; ++k) S += num_hypot(re[k], im[k]);
        const double tol = num_epsilon(100 * S);
        const double dn = static_cast<double>(n);
        // im starts at re + n, so one loop over 2 * n covers both parts. The cut-off is compared
        // before the division by n, on the scale on which S was summed.
        for (int64_t k = 0; k < 2 * n; ++k) re[k] = std::fabs(re[k]) <= tol ? 0.0 : re[k] / dn;
    }
    return true;
}

void spk_bi_fft(int32_t m)
{
    tl_bi_begin("_fft()");
    if (spk_fft_inplace(+1)) spk_sp_done_empty(m);
}

void spk_bi_invfft(int32_t m)
{
    tl_bi_begin("_invfft()");
    if (spk_fft_inplace(-1)) spk_sp_done_empty(m);
}

// ---- traces with a diagonal weight ------------------------------------------------------

// A, B, v of trace_ABBAV()/trace_AVBV(): the checks in their order.
bool spk_trace_args(int32_t m, tl_matrix** A, tl_matrix** B, tl_matrix** v)
{
    for (int k = 1; k <= 2; ++k) {
        if (!tl_test_matrix(tl_arg_any(m, k))) return false;
        tl_matrix* x = tl_arg(m, k);
        if (!tl_test_array(x) || !tl_test_real(x)) return false;
    }
    if (!tl_test_matrix(tl_arg_any(m, 3))) return false;
    tl_matrix* w = tl_arg(m, 3);
    if (!tl_test_array(w) || !tl_test_colvector(w) || !tl_test_real(w)) return false;
    *A = tl_arg(m, 1);
    *B = tl_arg(m, 2);
    *v = w;
    // One n has to fit all three: A and B are n x n and v is n x 1. The kernels rely on this and
    // index without further tests.
    const int32_t n = (*A)->u1;
    if ((*A)->u2 != n || (*B)->u1 != n || (*B)->u2 != n || w->u1 != n) return tl_bi_fail(3200);
    return true;
}

void spk_bi_trace_abbav(int32_t m)
{
    // s is element (j, i) of B * A and col the squared length of its column i, so the total is the
    // trace of A'B'BA times diag(v), found without storing a product. In the 1 x 1 case B = 2, A =
    // 3, v = 5 gives 36 * 5 = 180.
    tl_bi_begin("trace_ABBAV()");
    tl_matrix *A, *B, *v;
    if (!spk_trace_args(m, &A, &B, &v)) return;
    const int64_t n = A->u1;
    const double* a = spk_sp_data(A);
    const double* b = spk_sp_data(B);
    const double* w = spk_sp_data(v);
    double total = 0;
    bool missing = false;
    for (int64_t i = 0; i < n && !missing; ++i) {
        double col = 0;
        for (int64_t j = 0; j < n && !missing; ++j) {
            double s = 0;
            for (int64_t k = 0; k < n; ++k) {
                const double x = b[j * n + k], y = a[k * n + i];
                // One missing element of A or B decides the result, so the flag ends all three
                // loops and the sums so far are dropped.
                if (mv_is_missing(x) || mv_is_missing(y)) {
                    missing = true;
                    break;
                }
                s += x * y;
            }
            col += s * s;
        }
        total += w[i] * col;
    }
    if (missing || !std::isfinite(total)) total = MV_SYS;
    tl_result_real(m, total);
}

void spk_bi_trace_avbv(int32_t m)
{
    // Only elements below the diagonals are read and the sum is doubled for the mirrored half, so
    // A and B are taken as symmetric and their diagonals add nothing. For n = 2 with both lower
    // elements 2 and 3 and v = (1, 4), the sum is 24 and the result 48.
    tl_bi_begin("trace_AVBV()");
    tl_matrix *A, *B, *v;
    if (!spk_trace_args(m, &A, &B, &v)) return;
    const int64_t n = A->u1;
    const double* a = spk_sp_data(A);
    const double* b = spk_sp_data(B);
    const double* w = spk_sp_data(v);
    double total = 0;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = i + 1; j < n; ++j) total += a[j * n + i] * b[j * n + i] * w[i] * w[j];
    tl_result_real(m, 2 * total);
}

// ---- fractional differencing --------------------------------------------------------------

void spk_bi_fracdiff(int32_t m)
{
    tl_bi_begin("fracdiff()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_real(x) || !tl_test_colvector(x)) return;
    double d = 0;
    if (!spk_sp_real_scalar(tl_arg_any(m, 2), &d)) return;
    // Tested ahead of the range, so that a missing d reports its own code, 3351.
    if (mv_is_missing(d)) {
        spk_sp_error_line("fractional difference parameter is missing\n");
        tl_bi_fail(3351);
        return;
    }
    if (std::fabs(d) >= 1) {
        spk_sp_error_line("fractional difference parameter is out of range\n");
        tl_bi_fail(3300);
        return;
    }
    if (x->cu3 && tl_view_refresh(x)) return;
    const int64_t n = int64_t(x->u1) * x->u2;
    tl_matrix* y = tl_new_matrix(TL_REAL, static_cast<int32_t>(n), 1);
    if (!y) return;
    double* out = spk_sp_data(y);
    // out accumulates in place while each lag still needs the untouched series, hence the second
    // copy.
    std::vector<double> xs(static_cast<size_t>(n));
    for (int64_t t = 0; t < n; ++t) out[t] = xs[t] = tl_real_at(x, t);
    // For d this close to 0 the weights beyond the first vanish, and the result is the copied
    // series.
    if (std::fabs(d) > 2.220446049250313e-16) {
        double c = 1;
        for (int64_t i = 1; i < n; ++i) {
            // Weight i of the expansion of (1 - L)^d comes from weight i - 1. For d = 0.4 they are
            // 1, -0.4, -0.12, -0.064.
            c = c * (static_cast<double>(i) - 1 - d) / static_cast<double>(i);
            if (!std::isfinite(c)) {
                // y is not yet the result, so this exit has to free it.
                tl_free_matrix(y);
                spk_sp_error_line("series is too long\n");
                tl_bi_fail(3300);
                return;
            }
            double* o = out + i;
            const double* s = xs.data();
            // Lag i reaches only the elements from i on: the series counts as zero before its
            // start.
            for (int64_t j = 0; j < n - i; ++j) o[j] += c * s[j];
        }
    }
    tl_result_replace(m, y);
}

// ---- Toeplitz scaling ---------------------------------------------------------------------

void spk_bi_toeplitzscale(int32_t m)
{
    // Row t of the result is the error of predicting row t of the series from the rows before it
    // when flag is 0, and the prediction itself otherwise. The recursion keeps one set of
    // coefficients, so it needs memory of order n beside the data and time of order n squared.
    tl_bi_begin("_toeplitzscale_u()");
    double flag = 0;
    if (!spk_sp_real_scalar(tl_arg_any(m, 1), &flag)) return;
    if (!tl_test_matrix(tl_arg_any(m, 2))) return;
    tl_matrix* R = tl_arg(m, 2);
    if (!tl_test_real(R)) return;
    if (R->u1 == 0 || R->u2 != 1) return void(tl_bi_fail(3200));
    if (!tl_test_matrix(tl_arg_any(m, 3))) return;
    tl_matrix* Y = tl_arg(m, 3);
    if (!tl_test_real(Y)) return;
    if (int64_t(Y->u1) < int64_t(R->u1) - 1) return void(tl_bi_fail(3200));
    const int32_t n = Y->u1, k = Y->u2;
    tl_matrix* V = nullptr;
    if (tl_arg_given(m, 4)) {
        if (!tl_test_matrix(tl_arg_any(m, 4))) return;
        V = tl_arg(m, 4);
        if (!tl_test_real(V)) return;
        // A vector that already has the right shape is used as it is, even a view; any other shape
        // must be resized, which takes an array.
        if (!(V->u1 == n && V->u2 == 1)) {
            if (!tl_test_array(V)) return;
            if (tl_resize(V, TL_REAL, 0, n, 1)) {
                if (!tl_errcode) tl_bi_fail(3900);
                return;
            }
        }
    }
    tl_matrix* LD = nullptr;
    if (tl_arg_given(m, 5)) {
        if (!tl_test_matrix(tl_arg_any(m, 5))) return;
        LD = tl_arg(m, 5);
        if (!tl_test_scalar(LD) || !tl_test_real(LD)) return;
        // Missing from the start, so that each early exit below leaves it so; the value is stored
        // only once the recursion has come through.
        if (LD->cu3) tl_view_put_lin(LD, 0, MV_SYS);
        else spk_sp_data(LD)[0] = MV_SYS;
    }
    if ((R->cu3 && tl_view_refresh(R)) || (Y->cu3 && tl_view_refresh(Y))) return;
    tl_matrix* E = tl_new_matrix(TL_REAL, n, k);
    if (!E) return;
    if (n == 0 || k == 0) return tl_result_replace(m, E);
    double* e = spk_sp_data(E);
    const int64_t nk = int64_t(n) * k;
    for (int64_t i = 0; i < nk; ++i) e[i] = MV_SYS;

    // The series and the autocovariances as plain columns.
    std::vector<double> y(static_cast<size_t>(nk));
    for (int64_t i = 0; i < nk; ++i) y[i] = tl_real_at(Y, i);
    const int64_t b = R->u1;
    std::vector<double> r(static_cast<size_t>(b));
    for (int64_t i = 0; i < b; ++i) r[i] = tl_real_at(R, i);
    auto rr = [&](int64_t lag) { return lag < b ? r[lag] : 0.0; };
    std::vector<double> v(n), phi(static_cast<size_t>(n) + 1), nxt(static_cast<size_t>(n) + 1);

    const bool want_ld = LD != nullptr;
    double s = 0;
    int err = 0;
    bool stop = false;
    auto fail = [&](int code) {
        tl_free_matrix(E);
        tl_bi_fail(code);
    };
    // Runs once: each break leads to the shared exits below, where err frees E and fails while
    // stop still returns E.
    do {
        v[0] = r[0];
        if (mv_is_missing(r[0])) { stop = true; break; }
        if (want_ld) {
            s = num_log(v[0]);
            if (mv_is_missing(s)) { stop = true; break; }
        }
        if (mv_is_missing(rr(1))) { stop = true; break; }
        phi[1] = rr(1) / v[0];
        for (int32_t j = 0; j < k; ++j) {
            const double y0 = y[j];
            if (mv_is_missing(y0)) { err = 3351; break; }
            e[j] = flag == 0 ? y0 : 0.0;
        }
        if (err) break;
        for (int64_t t = 1; t < n && !stop && !err; ++t) {
            const double ptt = phi[t];
            // At |ptt| >= 1 the next variance would not be positive. A NaN, as from 0 / 0 in
            // phi[1], passes this comparison but is caught by the test of v[t].
            if (std::fabs(ptt) >= 1) { stop = true; break; }
            v[t] = (1 - ptt * ptt) * v[t - 1];
            if (!std::isfinite(v[t])) { stop = true; break; }
            if (want_ld) {
                const double l = num_log(v[t]);
                if (mv_is_missing(l)) { stop = true; break; }
                // The prediction variances multiply up to the determinant of the Toeplitz matrix,
                // so their logs add up to its log.
                s += l;
            }
            for (int32_t j = 0; j < k; ++j) {
                double yh = 0;
                for (int64_t mm = 1; mm <= t; ++mm) yh += phi[mm] * y[(t - mm) * k + j];
                const double yt = y[t * k + j];
                if (!std::isfinite(yh) || mv_is_missing(yt)) { err = 3351; break; }
                e[t * k + j] = flag == 0 ? yt - yh : yh;
            }
            if (err) break;
            if (t < n - 1) {
                const double rho = rr(t + 1);
                if (mv_is_missing(rho)) { stop = true; break; }
                double u = 0;
                for (int64_t mm = 1; mm <= t; ++mm) u += phi[mm] * rr(t + 1 - mm);
                // The next partial autocorrelation. Autocovariances (1, 0.5) and then 0 give
                // phi[1] = 0.5 and v[1] = 0.75; at t = 1, u = 0.25 and pn = -1/3, so the
                // coefficients become 2/3 and -1/3.
                const double pn = (rho - u) / v[t];
                if (!std::isfinite(u) || !std::isfinite(pn)) { err = 3498; break; }
                for (int64_t mm = 1; mm <= t; ++mm) {
                    // Each new coefficient needs the old one from the mirrored position, so the
                    // update goes through nxt and not in place.
                    nxt[mm] = phi[mm] - pn * phi[t + 1 - mm];
                    if (!std::isfinite(nxt[mm])) stop = true;
                }
                if (stop) break;
                for (int64_t mm = 1; mm <= t; ++mm) phi[mm] = nxt[mm];
                phi[t + 1] = pn;
            }
        }
    } while (false);
    if (err) return fail(err);
    if (stop) {
        // The first row marks the stop. Later rows already computed keep their unscaled values,
        // rows not reached still hold the missing fill, and V is not written.
        for (int32_t j = 0; j < k; ++j) e[j] = MV_SYS;
        return tl_result_replace(m, E);
    }
    if (want_ld) {
        if (LD->cu3) tl_view_put_lin(LD, 0, s);
        else spk_sp_data(LD)[0] = s;
    }
    // A caller that takes the variances gets unscaled errors and can scale them itself; without V
    // the errors are divided by their standard deviations here. Predictions are never scaled.
    if (V) {
        for (int32_t t = 0; t < n; ++t) {
            if (V->cu3) tl_view_put_lin(V, t, v[t]);
            else spk_sp_data(V)[t] = v[t];
        }
    } else if (flag == 0) {
        for (int64_t t = 0; t < n; ++t) {
            const double sd = num_sqrt(v[t]);
            for (int32_t j = 0; j < k; ++j) e[t * k + j] /= sd;
        }
    }
    tl_result_replace(m, E);
}

// Built-in numbers 1800 to 1809.
constexpr tlb_row spk_special_rows[] = {
    {"givens", 1800, spk_bi_givens, 0, 0, 2, 4, TLB_VIEWS_AS_ARRAYS},
    {"_fft", 1801, spk_bi_fft, 0, 0, 1, 1},
    {"_invfft", 1802, spk_bi_invfft, 0, 0, 1, 1},
    {"trace_ABBAV", 1803, spk_bi_trace_abbav, 1, 1, 3, 3},
    {"trace_AVBV", 1804, spk_bi_trace_avbv, 1, 1, 3, 3},
    {"fracdiff", 1805, spk_bi_fracdiff, 1, 4, 2, 2},
    // lndet goes to missing before the series is read: a view of it is given
    // back after the call, so that a view of the series onto the same cells
    // reads them as they were.
    {"_toeplitzscale_u", 1806, spk_bi_toeplitzscale, 1, 0, 3, 5, tlb_view_arg(5)},
};

}  // namespace

std::span<const tlb_row> tlb_special_rows() { return spk_special_rows; }
