/*
 * Rotates factor loadings towards the varimax criterion and, on request, derives an oblique promax
 * solution from the result. mv_rotate works on a copy Ld of the loadings and keeps L equal to the
 * first k columns of Ld times M. Each pass replaces M by the orthogonal factor of the criterion's
 * gradient, or lets planar_pass turn column pairs when k is 2 or the gradient vanishes. A singular
 * gradient drops one column and restarts from the identity. Row lengths taken out beforehand are
 * multiplied back at the end.
 */
#include "stats/multivariate/mv_rotate.h"

#include <cmath>
#include <numbers>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "matrix/mat/mat_ops.h"
#include "numeric/elementary.h"
#include "numeric/maximiser.h"

namespace {

using mat = std::vector<double>;

// C (r x c) = A (r x n) B (n x c), with the transposes the flags ask for
// (A stored n x r when ta, B stored c x n when tb).
mat mul(const mat& A, const mat& B, int32_t r, int32_t n, int32_t c, bool ta = false, bool tb = false)
{
    mat C(static_cast<size_t>(r) * static_cast<size_t>(c), 0);
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < c; ++j) {
            double s = 0;
            for (int32_t l = 0; l < n; ++l) {
                const double a = ta ? A[static_cast<size_t>(l) * r + i] : A[static_cast<size_t>(i) * n + l];
                const double b = tb ? B[static_cast<size_t>(j) * n + l] : B[static_cast<size_t>(l) * c + j];
                s += a * b;
            }
            C[static_cast<size_t>(i) * c + j] = s;
        }
    return C;
}

mat identity(int32_t k)
{
    mat I(static_cast<size_t>(k) * static_cast<size_t>(k), 0);
    for (int32_t i = 0; i < k; ++i) I[static_cast<size_t>(i) * k + i] = 1;
    return I;
}

// The first k columns of the p x m array times M (k x k).
mat times_first(const mat& Ld, int32_t p, int32_t m, const mat& M, int32_t k)
{
    // Ld keeps its row length m while M and the result use k, so the right columns are still
    // addressed after k drops.
    mat L(static_cast<size_t>(p) * static_cast<size_t>(k), 0);
    for (int32_t r = 0; r < p; ++r)
        for (int32_t c = 0; c < k; ++c) {
            double s = 0;
            for (int32_t j = 0; j < k; ++j) s += Ld[static_cast<size_t>(r) * m + j] * M[static_cast<size_t>(j) * k + c];
            L[static_cast<size_t>(r) * k + c] = s;
        }
    return L;
}

// The symmetric inverse of the k x k array by the sweep, in place.
int32_t sym_inverse(mat& A, int32_t k) { return num_sweep_inv(k, A.data(), k); }

// One pass of planar rotations over adjacent column pairs.
void planar_pass(const mat& Ld, int32_t p, int32_t m, int32_t k, mat& M, mat& L)
{
    // L is rebuilt after every pair, so column j + 1 enters the next pair already rotated.
    for (int32_t j = 0; j + 1 < k; ++j) {
        double Su = 0, Sv = 0, Suu = 0, Suv = 0;
        for (int32_t r = 0; r < p; ++r) {
            const double x = L[static_cast<size_t>(r) * k + j], y = L[static_cast<size_t>(r) * k + j + 1];
            const double u = x * x - y * y, v = x * 2 * y;
            Su += u;
            Sv += v;
            Suu += u * u - v * v;
            Suv += u * v;
        }
        const double num = 2 * Suv - 2 * Su * Sv / p;
        const double den = Suu - (Su * Su - Sv * Sv) / p;
        double t;
        if (den != 0) {
            // t is four times the rotation angle. The arctangent cannot tell num/den from
            // -num/-den, so a negative den needs a half turn: num = 1, den = -1 gives -pi/4 - pi =
            // -5pi/4, whose sine is positive and cosine negative, as required.
            t = num_atan(num / den);
            if (den < 0) t -= std::numbers::pi;
        } else {
            t = num < 0 ? -std::numbers::pi : std::numbers::pi;
        }
        const double phi = t * 0.25;
        // phi lies between -3pi/8 and pi/4, where the cosine is positive, so the positive root is
        // the right one.
        const double s = num_sin(phi), c = std::sqrt(1 - s * s);
        for (int32_t r = 0; r < k; ++r) {
            const double x = M[static_cast<size_t>(r) * k + j], y = M[static_cast<size_t>(r) * k + j + 1];
            M[static_cast<size_t>(r) * k + j] = s * y + c * x;
            M[static_cast<size_t>(r) * k + j + 1] = c * y - s * x;
        }
        L = times_first(Ld, p, m, M, k);
    }
}

}  // namespace

// Needs p of at least 1 and *kp no larger than m. *kp is updated once the iteration ends, or set
// to 0 with 8902; an error from the eigen routine leaves it as passed in.
int32_t mv_rotate(const double* Ld0, int32_t p, int32_t m, int32_t* kp, const mv_rot_opts& o, mat& L, mat& M, mat& M2)
{
    int32_t k = *kp;
    mat Ld(Ld0, Ld0 + static_cast<size_t>(p) * static_cast<size_t>(m));
    // Lengths of 1 make the final multiplication harmless for rows that were not scaled.
    std::vector<double> h(static_cast<size_t>(p), 1);
    if (o.normalise) {
        for (int32_t r = 0; r < p; ++r) {
            double s = 0;
            // The length covers all m columns, not just the k being rotated. With m = 2, a row (3,
            // 4) has length 5 and becomes (0.6, 0.8).
            for (int32_t j = 0; j < m; ++j) s += Ld[static_cast<size_t>(r) * m + j] * Ld[static_cast<size_t>(r) * m + j];
            // A row of zeros has no direction: it stays as it is.
            const double hr = std::sqrt(s);
            if (hr == 0) continue;
            h[static_cast<size_t>(r)] = hr;
            for (int32_t j = 0; j < m; ++j) Ld[static_cast<size_t>(r) * m + j] /= hr;
        }
    }
    M = identity(k);
    double prev = -1, crit = 0;
    // Rows of the eigen work array are ms doubles apart, so ms must be at least k.
    const int32_t ms = matsize;
    bool restart = true;
    while (restart) {
        restart = false;
        L = times_first(Ld, p, m, M, k);
        crit = 0;
        // A single column has nothing to rotate against; L is then that column and M the identity.
        if (k < 2) break;
        for (int32_t pass = 0;; ++pass) {
            if (break_flag) break;
            // At least three passes run before the relative gain is tested, and 1000 is the
            // ceiling.
            if (pass >= 3 && (crit - prev < o.tol * crit || pass >= 1000)) break;
            util_poll_tick();
            // The gradient of the criterion with respect to the rotation.
            std::vector<double> d(static_cast<size_t>(k), 0);
            for (int32_t r = 0; r < p; ++r)
                for (int32_t c = 0; c < k; ++c) d[static_cast<size_t>(c)] += L[static_cast<size_t>(r) * k + c] * L[static_cast<size_t>(r) * k + c];
            const double inv_p = 1.0 / p;
            mat B(static_cast<size_t>(k) * static_cast<size_t>(k), 0);
            for (int32_t j = 0; j < k; ++j)
                for (int32_t c = 0; c < k; ++c) {
                    double s = 0;
                    for (int32_t r = 0; r < p; ++r) {
                        const double l = L[static_cast<size_t>(r) * k + c];
                        // Each loading is weighted by how far its square lies from the mean square
                        // of its column, d[c] / p.
                        s += Ld[static_cast<size_t>(r) * m + j] * l * (l * l - d[static_cast<size_t>(c)] * inv_p);
                    }
                    B[static_cast<size_t>(j) * k + c] = s;
                }
            // A := B'B, decomposed at the work area's stride.
            const mat BtB = mul(B, B, k, k, k, true, false);
            std::vector<double> A(static_cast<size_t>(k) * static_cast<size_t>(ms), 0), V(static_cast<size_t>(k));
            for (int32_t i = 0; i < k; ++i)
                for (int32_t j = 0; j < k; ++j) A[static_cast<size_t>(i) * ms + j] = BtB[static_cast<size_t>(i) * k + j];
            if (int32_t rc = mat_symeigen_kernel(k, A.data(), ms, V.data())) return rc;
            // With no positive eigenvalue the gradient is zero and has no orthogonal factor to
            // take.
            if (V[0] <= 0 || k < 3) {
                planar_pass(Ld, p, m, k, M, L);
                // Equal values make the gain 0, so for a positive tolerance two columns get
                // exactly three planar passes.
                if (k == 2) crit = prev = 1;
                continue;
            }
            auto evec = [&](int32_t i, int32_t j) { return A[static_cast<size_t>(i) * ms + j]; };
            // trace((B'B)^(1/2)) is the sum of the singular values of B.
            double next = 0;
            for (int32_t i = 0; i < k; ++i) next += std::sqrt(V[static_cast<size_t>(i)]);
            if (o.trace) {
                out_level_scope lv(OUT_TEXT);
                out_text("criterion = ");
                out_level = OUT_RESULT;
                out_textf("%12.7f\n", next);
            }
            // The step below divides by the root of every eigenvalue, so the smallest must be
            // positive; the negated test also catches NaN.
            if (!(V[static_cast<size_t>(k - 1)] > 0)) {
                --k;
                if (k == 0) {
                    if (o.show) {
                        out_level_scope lv(OUT_ERROR);
                        out_text("cannot rotate\n");
                    }
                    *kp = 0;
                    return 8902;
                }
                if (o.show) {
                    out_level_scope lv(OUT_TEXT);
                    out_text("cannot rotate; attempting fewer factors\n");
                    out_flush();
                }
                // The old M has the wrong size for the smaller k, so rotation starts afresh and
                // the outer loop rebuilds L.
                M = identity(k);
                prev = crit;
                restart = true;
                break;
            }
            // M := B (B'B)^(-1/2), the orthogonal factor of B.
            mat S(static_cast<size_t>(k) * static_cast<size_t>(k), 0);
            // S is the inverse square root of B'B, built from its eigenvectors. With it, M'M =
            // S(B'B)S is the identity, which keeps the rotation orthogonal.
            for (int32_t i = 0; i < k; ++i)
                for (int32_t j = 0; j < k; ++j) {
                    double s = 0;
                    for (int32_t l = 0; l < k; ++l) s += evec(i, l) * evec(j, l) / std::sqrt(V[static_cast<size_t>(l)]);
                    S[static_cast<size_t>(i) * k + j] = s;
                }
            M = mul(B, S, k, k, k);
            L = times_first(Ld, p, m, M, k);
            prev = crit;
            crit = next;
        }
    }
    *kp = k;
    // Stays empty unless promax fills it.
    M2.clear();
    if (o.method == MV_ROT_PROMAX && k >= 1) {
        // The target: loadings raised to the power, keeping their signs,
        // from the still normalised solution.
        mat T(L.size());
        // With power 3, a loading of -0.5 becomes 0.25 * -0.5 = -0.125, so small loadings shrink
        // far more than large ones. This must precede the rescaling of L just below.
        for (size_t i = 0; i < L.size(); ++i) T[i] = num_pow(num_fabs(L[i]), o.power - 1) * L[i];
        for (int32_t r = 0; r < p; ++r)
            for (int32_t c = 0; c < k; ++c) L[static_cast<size_t>(r) * k + c] *= h[static_cast<size_t>(r)];
        mat LtT = mul(L, T, k, p, k, true, false);
        mat LtL = mul(L, L, k, p, k, true, false);
        if (int32_t rc = sym_inverse(LtL, k)) return rc;
        // The least-squares coefficients for reproducing the target T from the rescaled L.
        const mat Bq = mul(LtL, LtT, k, k, k);
        mat BtB = mul(Bq, Bq, k, k, k, true, false);
        if (int32_t rc = sym_inverse(BtB, k)) return rc;
        mat D(static_cast<size_t>(k) * static_cast<size_t>(k), 0);
        // Scaling the columns by these roots gives the inverse of M2'M2 a unit diagonal.
        for (int32_t i = 0; i < k; ++i) D[static_cast<size_t>(i) * k + i] = num_sqrt(BtB[static_cast<size_t>(i) * k + i]);
        M2 = mul(Bq, D, k, k, k);
        L = mul(L, M2, p, k, k);
    } else {
        for (int32_t r = 0; r < p; ++r)
            for (int32_t c = 0; c < k; ++c) L[static_cast<size_t>(r) * k + c] *= h[static_cast<size_t>(r)];
    }
    // A break still yields filled outputs, but the code tells the caller that the iteration was
    // cut short.
    return break_flag ? 1 : 0;
}
