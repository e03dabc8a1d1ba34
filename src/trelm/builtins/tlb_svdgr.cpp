/*
 * Factors a real matrix with at least as many rows as columns into U, singular values and V, and
 * builds a pseudoinverse from those factors. The decomposition runs in fixed stages: reflections
 * reduce the matrix to bidiagonal form, the stored reflections are expanded into V and then U, and
 * shifted QR sweeps drive the superdiagonal to zero. The two built-in handlers take their operands
 * from the machine's stack and report failure through the shared error code. One hands the factors
 * back in its arguments, while the other works on a private copy and pushes a new matrix.
 */
#include "trelm/builtins/tlb_svdgr.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Returns the code it stores, so a caller can record the error and leave in one statement.
int32_t gr_fail(int32_t code)
{
    tl_errcode = code;
    return code;
}

// |a| with the sign of b (positive when b is 0).
inline double gr_sign(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }
inline double gr_hypot(double a, double b) { return num_sqrt(a * a + b * b); }

// One poll tick; true when Break is pending.
bool gr_break()
{
    // The tick comes first so that the flag read next reflects it.
    util_poll_tick();
    return break_flag != 0;
}

// Decomposes the m x n array a (row-major, m >= n) in place: a becomes U,
// w the singular values, v the right singular vectors (not transposed).
// 0, or the error code (also set).
int32_t gr_decompose(tl_matrix* A, tl_matrix* W, tl_matrix* Vm)
{
    // The three must be distinct, because W and Vm are resized and written while A is still being
    // read and updated.
    if (A == W || A == Vm || W == Vm) return gr_fail(3002);
    const int32_t m = A->u1, n = A->u2;
    if (m < n) return gr_fail(3200);
    if (A->cu2 != TL_REAL) return gr_fail(3253);
    if (tl_any_missing(A, 1)) return gr_fail(3351);
    // Resizing waits until A has passed every check, so a refused matrix leaves W and Vm as they
    // were. The fallback to 3900 guarantees a nonzero return even if no code was set.
    if (tl_resize(W, TL_REAL, 0, 1, n) || tl_resize(Vm, TL_REAL, 0, n, n)) return tl_errcode ? tl_errcode : 3900;
    // Since m >= n, this means n is 0: W is then 1 x 0 and Vm is 0 x 0.
    if (m == 0 || n == 0) return 0;
    double* ad = static_cast<double*>(A->data);
    double* w = static_cast<double*>(W->data);
    double* vd = static_cast<double*>(Vm->data);
    auto a = [&](int32_t r, int32_t c) -> double& { return ad[int64_t(r) * n + c]; };
    auto v = [&](int32_t r, int32_t c) -> double& { return vd[int64_t(r) * n + c]; };
    std::vector<double> rv1;
    try {
        rv1.assign(static_cast<size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        return gr_fail(3900);
    }
    double g = 0, scale = 0, anorm = 0;
    int32_t l = 0;
    // Householder reduction to bidiagonal form.
    for (int32_t i = 0; i < n; ++i) {
        if (gr_break()) return gr_fail(1);
        l = i + 1;
        // The scale and g left by the previous row step give the superdiagonal element to the left
        // of w[i] in the bidiagonal numbering. Both start at 0, so rv1[0] is 0, which later stops
        // the search for a split at l = 0.
        rv1[static_cast<size_t>(i)] = scale * g;
        g = scale = 0;
        double s = 0;
        // Dividing by the sum of absolute values keeps the squares below from overflowing or
        // underflowing. A sum of 0 means there is nothing to reflect, and w[i] becomes 0.
        for (int32_t k = i; k < m; ++k) scale += std::fabs(a(k, i));
        if (scale != 0) {
            for (int32_t k = i; k < m; ++k) {
                a(k, i) /= scale;
                s += a(k, i) * a(k, i);
            }
            double f = a(i, i);
            // The sign is opposite to f so that f - g adds magnitudes instead of cancelling. For a
            // column (3, 4), scale is 7, s is 25/49, g is -5/7 and h is -40/49, so w[i] becomes
            // -5; negative values are made positive at convergence.
            g = -gr_sign(num_sqrt(s), f);
            const double h = f * g - s;
            a(i, i) = f - g;
            for (int32_t j = l; j < n; ++j) {
                s = 0;
                for (int32_t k = i; k < m; ++k) s += a(k, i) * a(k, j);
                f = s / h;
                for (int32_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
            }
            // The reflection vector stays in the column, back at its original scale, because the
            // left-hand stage rebuilds U from it.
            for (int32_t k = i; k < m; ++k) a(k, i) *= scale;
        }
        w[i] = scale * g;
        g = s = scale = 0;
        if (i != n - 1) {
            for (int32_t k = l; k < n; ++k) scale += std::fabs(a(i, k));
            if (scale != 0) {
                for (int32_t k = l; k < n; ++k) {
                    a(i, k) /= scale;
                    s += a(i, k) * a(i, k);
                }
                const double f = a(i, l);
                g = -gr_sign(num_sqrt(s), f);
                const double h = f * g - s;
                a(i, l) = f - g;
                // The tail of rv1 serves as scratch space here. Its entries are overwritten with
                // superdiagonal elements as i advances.
                for (int32_t k = l; k < n; ++k) rv1[static_cast<size_t>(k)] = a(i, k) / h;
                for (int32_t j = l; j < m; ++j) {
                    s = 0;
                    for (int32_t k = l; k < n; ++k) s += a(j, k) * a(i, k);
                    for (int32_t k = l; k < n; ++k) a(j, k) += s * rv1[static_cast<size_t>(k)];
                }
                for (int32_t k = l; k < n; ++k) a(i, k) *= scale;
            }
        }
        // The largest sum of a diagonal and its superdiagonal magnitude becomes the yardstick for
        // what counts as negligible during diagonalisation.
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[static_cast<size_t>(i)]));
    }
    // Right-hand transformations.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (gr_break()) return gr_fail(1);
        if (i < n - 1) {
            if (g != 0) {
                // Here g is rv1[l], handed over by the previous pass, and it is 0 when row i had
                // no reflection. Dividing twice, rather than by the product a(i, l) * g, avoids
                // underflow in that product.
                for (int32_t j = l; j < n; ++j) v(j, i) = (a(i, j) / a(i, l)) / g;
                for (int32_t j = l; j < n; ++j) {
                    double s = 0;
                    for (int32_t k = l; k < n; ++k) s += a(i, k) * v(k, j);
                    for (int32_t k = l; k < n; ++k) v(k, j) += s * v(k, i);
                }
            }
            for (int32_t j = l; j < n; ++j) v(i, j) = v(j, i) = 0;
        }
        v(i, i) = 1;
        g = rv1[static_cast<size_t>(i)];
        l = i;
    }
    // Left-hand transformations.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (gr_break()) return gr_fail(1);
        l = i + 1;
        g = w[i];
        // The row to the right of the diagonal held a row reflection that V has already absorbed,
        // so it can be cleared for U.
        for (int32_t j = l; j < n; ++j) a(i, j) = 0;
        if (g != 0) {
            g = 1 / g;
            for (int32_t j = l; j < n; ++j) {
                double s = 0;
                for (int32_t k = l; k < m; ++k) s += a(k, i) * a(k, j);
                // The reflection's h was not saved, but at the original scale it equals a(i, i) *
                // w[i]; g now holds 1 / w[i], so this is s / h.
                const double f = (s / a(i, i)) * g;
                for (int32_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
            }
            for (int32_t j = i; j < m; ++j) a(j, i) *= g;
        } else {
            // With no reflection for this column, clearing it and adding 1 below leaves column i
            // of the identity.
            for (int32_t j = i; j < m; ++j) a(j, i) = 0;
        }
        a(i, i) += 1;
    }
    // Diagonalisation of the bidiagonal form.
    for (int32_t k = n - 1; k >= 0; --k) {
        if (gr_break()) return gr_fail(1);
        // Each k is one singular value, found from the last to the first. A pass looks for a
        // split, tests convergence and otherwise makes one QR sweep.
        for (int32_t its = 1; its <= 30; ++its) {
            bool flag = true;
            int32_t nm = 0;
            for (l = k; l >= 0; --l) {
                nm = l - 1;
                // An element is negligible when adding it to anorm changes nothing: with anorm 1,
                // 1e-17 is dropped but 1e-15 is kept. A negligible rv1[l] separates the block l..k
                // and needs no cancellation.
                if (std::fabs(rv1[static_cast<size_t>(l)]) + anorm == anorm) {
                    flag = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm) break;
            }
            if (flag) {
                // Reached when w[nm] is negligible but rv1[l] is not. Rotating column nm of U
                // against columns l to k moves rv1[l] out of the block, stopping early once the
                // remainder is negligible.
                double c = 0, s = 1;
                for (int32_t i = l; i <= k; ++i) {
                    const double f = s * rv1[static_cast<size_t>(i)];
                    rv1[static_cast<size_t>(i)] = c * rv1[static_cast<size_t>(i)];
                    if (std::fabs(f) + anorm == anorm) break;
                    g = w[i];
                    const double h = gr_hypot(f, g);
                    w[i] = h;
                    c = g / h;
                    s = -f / h;
                    for (int32_t j = 0; j < m; ++j) {
                        const double y = a(j, nm), z = a(j, i);
                        a(j, nm) = y * c + z * s;
                        a(j, i) = z * c - y * s;
                    }
                }
            }
            double z = w[k];
            // The block has shrunk to one element, so w[k] is final. Negating column k of V along
            // with a negative value leaves the product of the factors unchanged.
            if (l == k) {
                if (z < 0) {
                    w[k] = -z;
                    for (int32_t j = 0; j < n; ++j) v(j, k) = -v(j, k);
                }
                break;
            }
            // Convergence is tested before this limit, so at most 29 sweeps are made for one
            // value.
            if (its == 30) return gr_fail(3360);
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[static_cast<size_t>(nm)];
            double h = rv1[static_cast<size_t>(k)];
            // The shift comes from the trailing 2 x 2 part of the block and speeds convergence at
            // its lower end.
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
            g = gr_hypot(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + gr_sign(g, f))) - h)) / x;
            double c = 1, s = 1;
            // Each step applies one rotation to V and one to U, pushing the unwanted element down
            // the bidiagonal until it leaves at k.
            for (int32_t j = l; j <= nm; ++j) {
                const int32_t i = j + 1;
                g = rv1[static_cast<size_t>(i)];
                y = w[i];
                h = s * g;
                g = c * g;
                z = gr_hypot(f, h);
                rv1[static_cast<size_t>(j)] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int32_t jj = 0; jj < n; ++jj) {
                    const double xx = v(jj, j), zz = v(jj, i);
                    v(jj, j) = xx * c + zz * s;
                    v(jj, i) = zz * c - xx * s;
                }
                z = gr_hypot(f, h);
                w[j] = z;
                // When z is 0 both f and h are 0 and any rotation will do, so the previous c and s
                // are kept.
                if (z != 0) {
                    z = 1 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int32_t jj = 0; jj < m; ++jj) {
                    const double yy = a(jj, j), zz = a(jj, i);
                    a(jj, j) = yy * c + zz * s;
                    a(jj, i) = zz * c - yy * s;
                }
            }
            // The block starts at l, so nothing couples it to the part above. The last f and x are
            // the new superdiagonal and diagonal at k.
            rv1[static_cast<size_t>(l)] = 0;
            rv1[static_cast<size_t>(k)] = f;
            w[k] = x;
        }
    }
    return 0;
}

bool gr_check(const tl_matrix* v)
{
    // The comma expression records the code and then yields false, so handlers need only return.
    if (tl_is_function(v)) return gr_fail(3102), false;
    if (v->cu3 != 0) return gr_fail(3103), false;
    return true;
}

void bi_svd_2(int32_t)
{
    tl_regs.bi_name = "_svd_2()";
    auto* A = static_cast<tl_matrix*>(tl_stk.top[-2]);
    auto* W = static_cast<tl_matrix*>(tl_stk.top[-1]);
    auto* V = static_cast<tl_matrix*>(tl_stk.top[0]);
    if (!gr_check(A) || !gr_check(W) || !gr_check(V)) return;
    // On failure the operands stay on the stack and the built-in's name stays set; both are
    // cleared only on success.
    if (gr_decompose(A, W, V)) return;
    for (int i = 0; i < 3; ++i) tl_pop();
    tl_push_empty();
    tl_regs.bi_name = nullptr;
}

// The relative tolerance below which singular values count as zero.
double gr_tolerance()
{
    // The external overrides the default only when it is a real 1 x 1 array and not a view;
    // anything else is ignored.
    const tl_matrix* g = tl_find_external("_ginvEditVal");
    if (g && g->cu3 == 0 && g->cu2 == TL_REAL && g->u1 == 1 && g->u2 == 1) return *static_cast<double*>(g->data);
    return 1e-6;
}

void bi_ginvr(int32_t)
{
    tl_regs.bi_name = "ginvr()";
    auto* A = static_cast<tl_matrix*>(tl_stk.top[0]);
    if (!gr_check(A)) return;
    // Frees the work matrices on every way out, including the early returns.
    struct owned {
        tl_matrix* p = nullptr;
        ~owned()
        {
            if (p) tl_free_matrix(p);
        }
    } U, W, V;
    // The decomposition overwrites its input, so a copy keeps the argument intact.
    U.p = tl_dup(A);
    W.p = tl_new_matrix(TL_REAL, 0, 0);
    V.p = tl_new_matrix(TL_REAL, 0, 0);
    if (!U.p || !W.p || !V.p) return void(gr_fail(3900));
    if (gr_decompose(U.p, W.p, V.p)) return;
    const int32_t m = U.p->u1, n = U.p->u2;
    double* w = static_cast<double*>(W.p->data);
    const double* u = static_cast<const double*>(U.p->data);
    const double* v = static_cast<const double*>(V.p->data);
    double wmax = 0;
    // The decomposition does not sort its singular values, so the largest has to be searched for.
    for (int32_t j = 0; j < n; ++j) wmax = std::max(wmax, w[j]);
    // The cutoff scales with the matrix: a largest value of 1000 and a tolerance of 1e-6 give
    // 0.001, so 0.0005 is zeroed. For an all-zero matrix the cutoff is 0, and the result is all
    // zeros.
    const double t = gr_tolerance() * wmax;
    for (int32_t j = 0; j < n; ++j)
        if (w[j] < t) w[j] = 0;
    tl_matrix* G = tl_new_matrix(TL_REAL, n, m);
    if (!G) return;
    double* gd = static_cast<double*>(G->data);
    std::vector<double> h(static_cast<size_t>(n));
    // Column i of G is V diag(1/w) U' e_i: row i of U scaled and mapped by V.
    for (int32_t i = 0; i < m; ++i) {
        // A zeroed singular value contributes 0 rather than a division by zero, which is what
        // makes the result a pseudoinverse when columns are dependent.
        for (int32_t j = 0; j < n; ++j)
            h[static_cast<size_t>(j)] = w[j] != 0 ? u[int64_t(i) * n + j] / w[j] : 0.0;
        for (int32_t k = 0; k < n; ++k) {
            double s = 0;
            for (int32_t j = 0; j < n; ++j) s += v[int64_t(k) * n + j] * h[static_cast<size_t>(j)];
            gd[int64_t(k) * m + i] = s;
        }
    }
    // The argument is released only once the result is complete, and the result takes its place on
    // the stack.
    tl_pop();
    tl_push(G);
    tl_regs.bi_name = nullptr;
}

// The handler numbers index the machine's handler table, so they must differ from those of other
// built-ins. Equal minimum and maximum argument counts match the fixed stack positions the
// handlers read.
constexpr tlb_row svdgr_rows[] = {
    {"_svd_2", 1224, bi_svd_2, 0, 0, 3, 3},
    {"ginvr", 1225, bi_ginvr, 1, 0, 1, 1},
};

}  // namespace

std::span<const tlb_row> tlb_svdgr_rows() { return svdgr_rows; }
