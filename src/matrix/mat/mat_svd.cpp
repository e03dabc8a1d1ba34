/*
 * Factors a dense matrix into U, singular values and V, all in the caller's storage. The steps
 * pass one svd_work along: reflectors stay inside a, with the bidiagonal in w and rv1; then V is
 * built, then U over a, and last the bidiagonal is iterated to a diagonal while its rotations are
 * applied to U and V. V must come before U, because building U clears the row reflectors that V is
 * made from. Break is polled once per outer round of each step and leaves a half-changed result.
 */
#include "matrix/mat/mat_svd.h"

#include <cmath>
#include <cstring>

#include "core/events.h"
#include "matrix/matrix.h"

namespace {

// The steps read and write their arrays element by element through memcpy,
// so that a classic matrix's storage need not be aligned; these keep the
// algorithm's text close to its usual subscripted form.
struct svd_cell {
    double* p;
    operator double() const
    {
        double x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    svd_cell& operator=(double x)
    {
        std::memcpy(p, &x, sizeof x);
        return *this;
    }
    // Copies the value, not the pointer. The implicit copy assignment would only redirect a
    // temporary, so in v(i, j) = v(j, i) = 0.0 the element (i, j) would keep its old value.
    svd_cell& operator=(const svd_cell& o) { return *this = static_cast<double>(o); }
    svd_cell& operator+=(double x) { return *this = static_cast<double>(*this) + x; }
    svd_cell& operator*=(double x) { return *this = static_cast<double>(*this) * x; }
    svd_cell& operator/=(double x) { return *this = static_cast<double>(*this) / x; }
};

double svd_hypot(double a, double b) { return std::sqrt(a * a + b * b); }
// The magnitude of a with the sign of b, zero counting as positive: (5, -3) gives -5 and (5, 0)
// gives 5.
double svd_sign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// One unit on the outer-loop poll counter; true when Break is pending.
bool svd_poll_broken()
{
    if (++poll_counter >= poll_every_fast) util_poll_events();
    return break_flag != 0;
}

}  // namespace

// Householder reduction to bidiagonal form. 0, or 1 on Break.
int32_t svd_bidiagonalise(svd_work& x)
{
    auto a = [&](int32_t i, int32_t j) { return svd_cell{x.a + int64_t(i) * x.n + j}; };
    auto w = [&](int32_t i) { return svd_cell{x.w + i}; };
    double* rv1 = x.rv1;
    const int32_t m = x.m, n = x.n;
    double& g = x.g;
    int32_t& l = x.l;
    double scale = 0.0, anorm = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        if (svd_poll_broken()) return 1;
        l = i + 1;
        // The superdiagonal entry made by the previous round's row reflector. In the first round
        // scale is 0, so rv1[0] becomes 0, which the scan in svd_diagonalise relies on to stop.
        rv1[i] = scale * g;
        g = scale = 0.0;
        double s = 0.0;
        // Dividing by the sum of magnitudes keeps the squares from overflowing or vanishing. A
        // column of zeros needs no reflector and gives w(i) = 0.
        for (int32_t k = i; k < m; ++k) scale += std::fabs(a(k, i));
        if (scale != 0.0) {
            for (int32_t k = i; k < m; ++k) {
                a(k, i) /= scale;
                s += a(k, i) * a(k, i);
            }
            double f = a(i, i);
            // g takes the sign opposite to f, so f - g adds magnitudes and loses no digits. For
            // the column (3, 4), scale is 7, f is 3/7, g is -5/7 and h is -40/49; after rescaling
            // the stored vector is (8, 4) and w(i) is -5.
            g = -svd_sign(std::sqrt(s), f);
            const double h = f * g - s;
            a(i, i) = f - g;
            for (int32_t j = l; j < n; ++j) {
                s = 0.0;
                for (int32_t k = i; k < m; ++k) s += a(k, i) * a(k, j);
                f = s / h;
                for (int32_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
            }
            for (int32_t k = i; k < m; ++k) a(k, i) *= scale;
        }
        w(i) = scale * g;
        g = s = scale = 0.0;
        if (i != n - 1) {
            for (int32_t k = l; k < n; ++k) scale += std::fabs(a(i, k));
            if (scale != 0.0) {
                for (int32_t k = l; k < n; ++k) {
                    a(i, k) /= scale;
                    s += a(i, k) * a(i, k);
                }
                const double f = a(i, l);
                g = -svd_sign(std::sqrt(s), f);
                const double h = f * g - s;
                a(i, l) = f - g;
                // From l on, rv1 is only scratch here: each entry is overwritten with its
                // superdiagonal value when its own round begins.
                for (int32_t k = l; k < n; ++k) rv1[k] = a(i, k) / h;
                for (int32_t j = l; j < m; ++j) {
                    s = 0.0;
                    for (int32_t k = l; k < n; ++k) s += a(j, k) * a(i, k);
                    for (int32_t k = l; k < n; ++k) a(j, k) += s * rv1[k];
                }
                for (int32_t k = l; k < n; ++k) a(i, k) *= scale;
            }
        }
        // The largest column sum of the bidiagonal form, the yardstick by which svd_diagonalise
        // calls an entry negligible.
        anorm = std::fmax(anorm, std::fabs(w(i)) + std::fabs(rv1[i]));
    }
    x.anorm = anorm;
    return 0;
}

// The right-hand transformations into V. 0, or 1 on Break.
int32_t svd_right(svd_work& x)
{
    auto a = [&](int32_t i, int32_t j) { return svd_cell{x.a + int64_t(i) * x.n + j}; };
    auto v = [&](int32_t i, int32_t j) { return svd_cell{x.v + int64_t(i) * x.n + j}; };
    double* rv1 = x.rv1;
    const int32_t n = x.n;
    double g = x.g;
    int32_t l = x.l;
    // Going backwards lets V grow from its lower right corner, so a reflector touches only rows
    // and columns from l on. After the first round l is i + 1 and g is rv1[i + 1], the entry made
    // by the reflector of row i; 0 means that row had none.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (svd_poll_broken()) return 1;
        if (i < n - 1) {
            if (g != 0.0) {
                // Two divisions, so that a tiny a(i,l) cannot underflow.
                for (int32_t j = l; j < n; ++j) v(j, i) = (a(i, j) / a(i, l)) / g;
                for (int32_t j = l; j < n; ++j) {
                    double s = 0.0;
                    for (int32_t k = l; k < n; ++k) s += a(i, k) * v(k, j);
                    for (int32_t k = l; k < n; ++k) v(k, j) += s * v(k, i);
                }
            }
            // Column i held the reflector during the update above, so it can be cleared only now.
            for (int32_t j = l; j < n; ++j) v(i, j) = v(j, i) = 0.0;
        }
        v(i, i) = 1.0;
        g = rv1[i];
        l = i;
    }
    return 0;
}

// The left-hand transformations into U (in place of A). 0, or 1 on Break.
int32_t svd_left(svd_work& x)
{
    auto a = [&](int32_t i, int32_t j) { return svd_cell{x.a + int64_t(i) * x.n + j}; };
    auto w = [&](int32_t i) { return svd_cell{x.w + i}; };
    const int32_t m = x.m, n = x.n;
    double g = 0.0;
    int32_t l = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        if (svd_poll_broken()) return 1;
        l = i + 1;
        g = w(i);
        // Wipes the row reflector that svd_right needed. As a(i, j) is now 0, the sum below can
        // start at l instead of i.
        for (int32_t j = l; j < n; ++j) a(i, j) = 0.0;
        if (g != 0.0) {
            g = 1.0 / g;
            for (int32_t j = l; j < n; ++j) {
                double s = 0.0;
                for (int32_t k = l; k < m; ++k) s += a(k, i) * a(k, j);
                const double f = (s / a(i, i)) * g;
                for (int32_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
            }
            for (int32_t j = i; j < m; ++j) a(j, i) *= g;
        } else {
            // With a zero diagonal entry there is no reflector to apply; from row i down the
            // column becomes 1 followed by zeros.
            for (int32_t j = i; j < m; ++j) a(j, i) = 0.0;
        }
        a(i, i) += 1.0;
    }
    return 0;
}

// Diagonalisation of the bidiagonal form: 0, 1 on Break, 430 when a
// singular value does not converge in 30 iterations.
int32_t svd_diagonalise(svd_work& x)
{
    auto a = [&](int32_t i, int32_t j) { return svd_cell{x.a + int64_t(i) * x.n + j}; };
    auto v = [&](int32_t i, int32_t j) { return svd_cell{x.v + int64_t(i) * x.n + j}; };
    auto w = [&](int32_t i) { return svd_cell{x.w + i}; };
    double* rv1 = x.rv1;
    const int32_t m = x.m, n = x.n;
    const double anorm = x.anorm;
    double g = 0.0;
    int32_t l = 0;
    // Singular values are settled from the last to the first, each with its own iteration count.
    for (int32_t k = n - 1; k >= 0; --k) {
        if (svd_poll_broken()) return 1;
        for (int32_t its = 1;; ++its) {
            bool cancel = true;
            int32_t nm = 0;
            // Looks back from k for the start l of a block that can be treated alone. An entry is
            // negligible when adding it to anorm changes nothing: with anorm 1, 1e-17 is and 1e-15
            // is not.
            for (l = k; l >= 0; --l) {
                nm = l - 1;
                if (std::fabs(rv1[l]) + anorm == anorm) {  // rv1[0] is 0: l = 0 always ends here
                    cancel = false;
                    break;
                }
                if (std::fabs(w(nm)) + anorm == anorm) break;
            }
            // Here w(nm) is negligible but rv1[l] is not. Rotating column nm of U against columns
            // l to k removes rv1[l]: c starts at 0, so the first rotation clears it, and f carries
            // the remainder on until it is negligible.
            if (cancel) {
                double c = 0.0, s = 1.0;
                for (int32_t i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm) break;
                    g = w(i);
                    const double h = svd_hypot(f, g);
                    w(i) = h;
                    c = g / h;
                    s = -f / h;
                    for (int32_t j = 0; j < m; ++j) {
                        const double y = a(j, nm), z = a(j, i);
                        a(j, nm) = y * c + z * s;
                        a(j, i) = z * c - y * s;
                    }
                }
            }
            double z = w(k);
            // A block of one has converged. A negative value is negated together with its column
            // of V, which leaves the product unchanged.
            if (l == k) {
                if (z < 0.0) {
                    w(k) = -z;
                    for (int32_t j = 0; j < n; ++j) v(j, k) = -v(j, k);
                }
                break;
            }
            // Tested after convergence, so a value gets at most 29 QR sweeps and can still be
            // accepted on pass 30.
            if (its == 30) return 430;
            double x = w(l);
            nm = k - 1;
            double y = w(nm);
            g = rv1[nm];
            double h = rv1[k];
            // The shift comes from the last two rows of the block. Differences of squares are
            // written as products, (y - z) * (y + z), to lose fewer digits.
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = svd_hypot(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + svd_sign(g, f))) - h)) / x;
            double c = 1.0, s = 1.0;
            // One QR sweep down the block. Each round makes two rotations: the first combines
            // columns j and i and goes into V, the second removes the element this creates below
            // the diagonal and goes into U.
            for (int32_t j = l; j <= nm; ++j) {
                const int32_t i = j + 1;
                g = rv1[i];
                y = w(i);
                h = s * g;
                g = c * g;
                z = svd_hypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int32_t jj = 0; jj < n; ++jj) {
                    const double vx = v(jj, j), vz = v(jj, i);
                    v(jj, j) = vx * c + vz * s;
                    v(jj, i) = vz * c - vx * s;
                }
                z = svd_hypot(f, h);
                w(j) = z;
                // When z is 0 there is nothing to rotate away, and dividing would give NaN; the c
                // and s of the first rotation are kept.
                if (z != 0.0) {
                    c = f / z;
                    s = h / z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int32_t jj = 0; jj < m; ++jj) {
                    const double ay = a(jj, j), az = a(jj, i);
                    a(jj, j) = ay * c + az * s;
                    a(jj, i) = az * c - ay * s;
                }
            }
            // The first round wrote its z into rv1[l], which lies outside the block, so it is
            // reset. The last superdiagonal and diagonal entries are still in f and x.
            rv1[l] = 0.0;
            rv1[k] = f;
            w(k) = x;
        }
    }
    return 0;
}

namespace {

// Each column of U sums to a nonnegative number.
void svd_fix_signs(svd_work& x)
{
    auto a = [&](int32_t i, int32_t j) { return svd_cell{x.a + int64_t(i) * x.n + j}; };
    auto v = [&](int32_t i, int32_t j) { return svd_cell{x.v + int64_t(i) * x.n + j}; };
    const int32_t m = x.m, n = x.n;
    for (int32_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int32_t i = 0; i < m; ++i) sum += a(i, j);
        // Negating the column in both U and V cancels out in U diag(w) V', so w needs no change. A
        // column (-0.8, 0.6) sums to -0.2 and becomes (0.8, -0.6).
        if (sum < 0.0) {
            for (int32_t i = 0; i < m; ++i) a(i, j) = -a(i, j);
            for (int32_t i = 0; i < n; ++i) v(i, j) = -v(i, j);
        }
    }
}

}  // namespace

int32_t mat_svd(mat_handle* ha, mat_handle* hw, mat_handle* hv, double* rv1)
{
    if (ha->rows == 0 || ha->cols == 0) return 0;
    // The row length of a is taken to be cols, so the storage must be dense. g, l and anorm start
    // at 0 from their initialisers.
    svd_work x{ha->data, hw->data, hv->data, rv1, ha->rows, ha->cols};
    if (svd_bidiagonalise(x) || svd_right(x) || svd_left(x)) return 1;
    if (int32_t rc = svd_diagonalise(x)) return rc;
    svd_fix_signs(x);
    return 0;
}
