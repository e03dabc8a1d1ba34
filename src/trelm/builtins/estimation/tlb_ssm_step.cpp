// The square-root Kalman step and the small dense services it shares with
// the run, the scores and the completion.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/linalg/tlb_qr.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/estimation/tlb_ssm.h"

namespace {

// The smallest positive normal double. ss_logdet_tri takes the log only of diagonals above it, so
// a zero pivot adds nothing instead of minus infinity.
constexpr double kf_TINY = 2.2250738585072014e-308;
// Arrays with at most this many columns are reduced in house; wider ones
// go to LAPACK.
constexpr int32_t kf_SMALL_QR = 8;

// Turns NaN, infinities and values of size at most thr into exact zeros. With thr = 0 finite
// values pass unchanged.
inline double kf_clean(double x, double thr)
{
    // Tested first because a NaN compares false with thr and would otherwise be returned as it is.
    if (!std::isfinite(x)) return 0.0;
    return num_fabs(x) <= thr ? 0.0 : x;
}

}  // namespace

// Householder QR in place on a row-major array. R ends on and above the diagonal, the reflector
// vectors stay below it and tau is not kept, so a caller may read only the upper triangle as the
// result.
void ss_small_qr(int32_t rows, int32_t cols, double* A)
{
    const int32_t n = std::min(rows, cols);
    for (int32_t j = 0; j < n; ++j) {
        double* ajj = A + int64_t(j) * cols + j;
        const double alpha = *ajj;
        // Scaled norm of the part below the diagonal, as the reference
        // reflector forms it.
        double scale = 0, ssq = 1;
        // Keeps the norm as scale * sqrt(ssq), so squares of very large or small entries neither
        // overflow nor vanish. For entries 3 and 4: scale 3, ssq 1, then scale 4, ssq 1 + (3/4)^2
        // = 1.5625, giving 4 * 1.25 = 5.
        for (int32_t i = j + 1; i < rows; ++i) {
            const double x = A[int64_t(i) * cols + j];
            if (x != 0) {
                const double ax = num_fabs(x);
                if (scale < ax) {
                    ssq = 1 + ssq * (scale / ax) * (scale / ax);
                    scale = ax;
                } else {
                    ssq += (ax / scale) * (ax / scale);
                }
            }
        }
        const double xnorm = scale * std::sqrt(ssq);
        // Nothing lies below the diagonal, so the pivot keeps its value and sign; diagonals of R
        // may therefore be positive or negative.
        if (xnorm == 0) continue;  // H = I
        // beta takes the sign opposite to alpha, so alpha - beta adds magnitudes and cannot
        // cancel. With alpha 3 and xnorm 4: beta = -5, tau = 1.6 and f = 1/8.
        const double beta = -std::copysign(std::hypot(alpha, xnorm), alpha);
        const double tau = (beta - alpha) / beta;
        const double f = 1.0 / (alpha - beta);
        for (int32_t i = j + 1; i < rows; ++i) A[int64_t(i) * cols + j] *= f;
        *ajj = beta;
        // Applies I - tau v v' to the columns on the right. The leading 1 of v is not stored,
        // which is why row j enters the sum without a multiplier.
        for (int32_t c = j + 1; c < cols; ++c) {
            double s = A[int64_t(j) * cols + c];
            for (int32_t i = j + 1; i < rows; ++i) s += A[int64_t(i) * cols + j] * A[int64_t(i) * cols + c];
            if (s == 0) continue;
            s *= tau;
            A[int64_t(j) * cols + c] -= s;
            for (int32_t i = j + 1; i < rows; ++i) A[int64_t(i) * cols + c] -= s * A[int64_t(i) * cols + j];
        }
    }
}

// Solves U X = B by back substitution for ncol right-hand sides. A pivot that is missing or within
// the threshold gives a zero row in X, so a singular U yields a solution instead of a division by
// zero.
void ss_solve_upper(int32_t n, int32_t ncol, const double* U, int32_t ldu, const double* B, int32_t ldb, double tol,
                    double* X, int32_t ldx)
{
    const double eps = tlb_tri_threshold(n, U, ldu, tol);
    for (int32_t i = n - 1; i >= 0; --i) {
        const double* u = U + int64_t(i) * ldu;
        const double d = u[i];
        double* x = X + int64_t(i) * ldx;
        // Written as a negated comparison so that a NaN pivot also takes the zero-row branch.
        if (!(num_fabs(d) > eps) || mv_is_missing(d)) {
            for (int32_t j = 0; j < ncol; ++j) x[j] = 0.0;
            continue;
        }
        const double* b = B + int64_t(i) * ldb;
        for (int32_t j = 0; j < ncol; ++j) {
            double s = b[j];
            // Uses rows of X below i, which are already solved; the outer loop has to run upwards
            // from the last row.
            for (int32_t l = i + 1; l < n; ++l) s -= u[l] * X[int64_t(l) * ldx + j];
            x[j] = s / d;
        }
    }
}

// Log of the absolute determinant of a triangular matrix, from its diagonal alone: 2 and -3 give
// log 6. Zero, subnormal and NaN diagonals are left out of the sum.
double ss_logdet_tri(int32_t n, const double* a, int32_t lda)
{
    double s = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double d = num_fabs(a[int64_t(i) * lda + i]);
        if (d > kf_TINY) s += std::log(d);
    }
    return s;
}

// Releases matrices from an earlier open before making new ones. If either allocation fails both
// are released, so the object holds two matrices or none.
bool kf_qr::open(int32_t cols)
{
    close();
    tau = tl_new_named("_tau", TL_REAL, 1, cols);
    piv = tl_new_named("_p", TL_REAL, 1, cols);
    if (!tau || !piv) {
        close();
        tl_errcode = 3900;
        return false;
    }
    return true;
}

void kf_qr::close()
{
    if (tau) tl_free_matrix(tau);
    if (piv) tl_free_matrix(piv);
    tau = piv = nullptr;
}

// Stacks the prior covariance factor and the noise factors into one array, triangularises it, and
// reads the new factors off the result. Returns 0 on success and 1 for a missing observation or a
// failed LAPACK reduction; the first leaves S untouched, the second comes after t, zt and Pprev
// have moved on.
int kf_step(ss_model& M, kf_state& S, const double* y, const double* xp, kf_qr& qr)
{
    const int32_t k = M.k, m = M.m, p = M.p, s = k + m, w = S.w, R = k + 2 * m;
    // A missing observation has no innovation: the step fails rather than
    // carry a huge number into the state.
    for (int32_t i = 0; i < k; ++i)
        if (mv_is_missing(y[i]) || std::isnan(y[i])) return 1;
    // The counter stops at the largest int32 value instead of overflowing.
    if (S.t < 2147483647) S.t += 1;
    S.dat[kfs::t][0] = S.t;

    double* zt = S.dat[kfs::zt];
    double* zt1 = S.dat[kfs::zt1];
    // The last prediction becomes the current state here, before zt1 is overwritten further down;
    // Pprev saves Pmat for the same reason.
    std::memcpy(zt, zt1, sizeof(double) * size_t(m) * w);
    double* Pprev = S.dat[kfs::Pprev];
    std::memcpy(Pprev, S.dat[kfs::Pmat], sizeof(double) * size_t(m) * m);

    const double* U = S.dat[kfs::Pfac];
    const double* Z = M.dat[ssm::Zmat];
    const double* T = M.dat[ssm::Tmat];
    const double* H = M.dat[ssm::Hfac];
    const double* G = M.dat[ssm::Gfac];
    double* A = S.dat[kfs::pre];
    const double thr = S.cleanthr;
    // Rows 0..m-1: (Z U)' and (T U)': row i is the sum over the states l,
    // in order, of U[l][i] times row l of W = [Z' T'] (zero multipliers
    // skipped), so that the s sums of a row run side by side.
    if (qr.ut.size() < size_t(m) * s) qr.ut.resize(size_t(m) * s);
    double* Wzt = qr.ut.data();
    for (int32_t l = 0; l < m; ++l) {
        double* w = Wzt + int64_t(l) * s;
        for (int32_t j = 0; j < k; ++j) w[j] = Z[int64_t(j) * m + l];
        for (int32_t j = 0; j < m; ++j) w[k + j] = T[int64_t(j) * m + l];
    }
    for (int32_t i = 0; i < m; ++i) {
        double* a = A + int64_t(i) * s;
        std::fill_n(a, s, 0.0);
        for (int32_t l = 0; l < m; ++l) {
            const double u = U[int64_t(l) * m + i];
            if (u == 0) continue;
            const double* w = Wzt + int64_t(l) * s;
            for (int32_t j = 0; j < s; ++j) a[j] += u * w[j];
        }
    }
    for (int64_t i = 0; i < int64_t(m) * s; ++i) A[i] = kf_clean(A[i], thr);
    // H' fills the first k columns here and G' the last m columns below. The product A'A is then
    // [Z P Z' + H H', Z P T'; T P Z', T P T' + G G'], with P = U U'.
    for (int32_t i = 0; i < k; ++i) {
        double* a = A + int64_t(m + i) * s;
        for (int32_t j = 0; j < k; ++j) a[j] = H[int64_t(j) * k + i];
        for (int32_t j = k; j < s; ++j) a[j] = 0.0;
    }
    for (int32_t i = 0; i < m; ++i) {
        double* a = A + int64_t(s + i) * s;
        for (int32_t j = 0; j < k; ++j) a[j] = 0.0;
        for (int32_t j = 0; j < m; ++j) a[k + j] = G[int64_t(j) * m + i];
    }

    if (s <= kf_SMALL_QR) {
        ss_small_qr(R, s, A);
    } else {
        // Column-major for LAPACK and back; the pivot flags stay all 1.
        qr.buf.resize(size_t(R) * s + size_t(2) * k * m);
        double* cm = qr.buf.data();
        for (int32_t i = 0; i < R; ++i)
            for (int32_t j = 0; j < s; ++j) cm[int64_t(j) * R + i] = A[int64_t(i) * s + j];
        std::fill_n(static_cast<double*>(qr.piv->data), s, 1.0);
        if (!tlb_dgeqrf_colmajor(R, s, cm, static_cast<double*>(qr.tau->data))) return 1;
        for (int32_t i = 0; i < R; ++i)
            for (int32_t j = 0; j < s; ++j) A[int64_t(i) * s + j] = cm[int64_t(j) * R + i];
    }

    double* post = S.dat[kfs::post];
    // post is R', lower triangular; the zeros keep the reflector vectors left under the diagonal
    // of A out of it.
    for (int32_t i = 0; i < s; ++i)
        for (int32_t j = 0; j < s; ++j) post[int64_t(i) * s + j] = j <= i ? A[int64_t(j) * s + i] : 0.0;
    double* Ff = S.dat[kfs::Ffac];
    double* Pf = S.dat[kfs::Pfac];
    double* K = S.dat[kfs::gain];
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) Ff[int64_t(i) * k + j] = post[int64_t(i) * s + j];
    // Below the first k rows, the first k columns are Kbar and the last m the new Pfac. With k = 1
    // and m = 2, rows 1 and 2 of post hold K in column 0 and Pfac in columns 1 and 2.
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < m; ++j) Pf[int64_t(i) * m + j] = post[int64_t(k + i) * s + k + j];
        for (int32_t j = 0; j < k; ++j) K[int64_t(i) * k + j] = post[int64_t(k + i) * s + j];
    }
    tlb_mat_aat(k, k, Ff, k, S.dat[kfs::Fmat], k);
    // Pfac Pfac' through the transposed factor, so that the products run
    // along rows (the same sums, in the same order, as tlb_mat_aat's).
    double* PfT = Wzt;
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < m; ++j) PfT[int64_t(j) * m + i] = Pf[int64_t(i) * m + j];
    tlb_mat_mul_acc(0, m, m, Pf, m, m, PfT, m, S.dat[kfs::Pmat], m);

    const int32_t rank = tlb_solvelower_tol(k, m, Ff, k, Z, m, M.tol, S.dat[kfs::FiZ], m);
    // F = Ffac Ffac', so its log determinant is twice that of the factor, taken over the leading
    // rank rows.
    S.logdetf = 2.0 * ss_logdet_tri(rank, Ff, k);
    S.dat[kfs::logdetf][0] = S.logdetf;

    double* yt = S.dat[kfs::yt];
    double* vt = S.dat[kfs::vt];
    tlb_mat_mul_acc(0, k, m, Z, m, w, zt, w, yt, w);
    const bool has_x = p > 0 && xp;
    if (has_x && M.rows(ssm::Dmat) > 0) {
        const double* D = M.dat[ssm::Dmat];
        // xp holds pairs: entry 2j serves the observation equation, entry 2j + 1 the state
        // equation below.
        for (int32_t i = 0; i < k; ++i)
            for (int32_t j = 0; j < p; ++j) yt[int64_t(i) * w] += D[int64_t(i) * p + j] * xp[2 * j];
    }
    for (int32_t i = 0; i < k; ++i) {
        vt[int64_t(i) * w] = y[i] - yt[int64_t(i) * w];
        // The observation enters column 0 only; the other columns carry minus their prediction.
        for (int32_t j = 1; j < w; ++j) vt[int64_t(i) * w + j] = -yt[int64_t(i) * w + j];
    }
    // et must be copied now, since the next line overwrites vt with the innovation scaled by the
    // inverse of Ffac.
    std::memcpy(S.dat[kfs::et], vt, sizeof(double) * size_t(k) * w);
    tlb_solvelower_tol(k, w, Ff, k, vt, w, M.tol, vt, w);

    // zt1 := T zt + Kbar vt (+ C x(t+1) in column 0)
    tlb_mat_mul_acc(0, m, m, T, m, w, zt, w, zt1, w);
    // K still holds Kbar here, which pairs with the scaled vt. It is replaced by the final gain
    // only afterwards.
    tlb_mat_mul_acc(1, m, k, K, k, w, vt, w, zt1, w);
    if (has_x && M.rows(ssm::Cmat) > 0 && M.dat[ssm::Cmat]) {
        const double* C = M.dat[ssm::Cmat];
        for (int32_t i = 0; i < m; ++i)
            for (int32_t j = 0; j < p; ++j) zt1[int64_t(i) * w] += C[int64_t(i) * p + j] * xp[2 * j + 1];
    }

    // gain := Kbar F^(-1/2): R11 X = Kbar' with R11 = Ffac', then X'.
    if (qr.buf.size() < size_t(2) * k * m) qr.buf.resize(size_t(2) * k * m);
    double* kt = qr.buf.data();
    double* xs = kt + size_t(k) * m;
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < k; ++j) kt[int64_t(j) * m + i] = K[int64_t(i) * k + j];
    // Reads R11 straight from A, so A must stay unchanged between the reduction and this point.
    ss_solve_upper(k, m, A, s, kt, m, M.tol, xs, m);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < k; ++j) K[int64_t(i) * k + j] = kf_clean(xs[int64_t(j) * m + i], thr);
    return 0;
}
