/*
 * Adds up kernel values around given points for density estimates, and smooths y on sorted x by a
 * local mean or line. The run-time choices of kernel, squaring, weighting and fit become template
 * arguments before the loops start. The work is cut into fixed-size pieces for par_for and grouped
 * into batches, with a poll for Break after each batch. Kernel pieces write partial sums that are
 * joined afterwards, while lowess pieces write straight to their own elements of out.
 */
#include "stats/smooth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"
#include "numeric/convert.h"
#include "numeric/tricube.h"

namespace {

constexpr double SQRT5 = 2.23606797749979;
constexpr double SQRT2PI = 2.5066282746310002;

// The kernels inline, for the loops; the named functions wrap them.
struct kern_epan {
    // The support ends at the square root of 5, where 1 - z * z / 5 reaches 0, so the curve has no
    // jump there.
    static double f(double z) { return std::fabs(z) < SQRT5 ? 0.75 * (1 - z * z / 5) / SQRT5 : 0.0; }
};
struct kern_biweight {
    static double f(double z)
    {
        // The negated test also sends NaN to 0, since a NaN fails the comparison.
        if (!(std::fabs(z) < 1)) return 0.0;
        const double t = 1 - z * z;
        return 0.9375 * t * t;
    }
};
struct kern_cosine {
    static double f(double z) { return std::fabs(z) < 0.5 ? 1 + std::cos(2 * M_PI * z) : 0.0; }
};
struct kern_gaussian {
    static double f(double z) { return std::exp(-z * z / 2) / SQRT2PI; }
};
struct kern_parzen {
    static double f(double z)
    {
        const double a = std::fabs(z);
        // The two branches meet at a = 0.5: 4/3 - 8 * 0.25 * 0.5 and 8/3 * 0.125 are both 1/3.
        if (a < 0.5) return 4.0 / 3.0 - 8 * z * z * (1 - a);
        if (a < 1) {
            const double t = 1 - a;
            return 8.0 / 3.0 * t * t * t;
        }
        return 0.0;
    }
};
struct kern_rectangle {
    // Rounding first treats a z within rounding error of 1 as on the edge, and so outside:
    // 0.999999999 becomes 1 and gives 0.
    static double f(double z) { return std::fabs(num_round(z, 1e-8)) < 1 ? 0.5 : 0.0; }
};
struct kern_triangle {
    static double f(double z)
    {
        const double a = std::fabs(z);
        return a < 1 ? 1 - a : 0.0;
    }
};
struct kern_epan2 {
    static double f(double z) { return std::fabs(z) < 1 ? 0.75 * (1 - z * z) : 0.0; }
};

template <class K>
double kern_checked(double z)
{
    // Missing codes are the doubles from MV_SYS up, so one comparison catches them. The loops call
    // K::f directly and skip this test.
    return z >= MV_SYS ? MV_SYS : K::f(z);
}

// Sample pieces: fixed, so the order of the partial sums is too.
constexpr int64_t KDE_PIECE = 16384;
constexpr int64_t KDE_BATCH = 16;  // points between polls

// Sums the kernel over observations lo to hi - 1 for np points, leaving the division by norm to
// kde_run. The sum is plain, so its last digits depend on where the piece starts and ends.
template <class K, bool Squared, bool Weighted>
void kde_piece(const double* x, const double* w, int64_t lo, int64_t hi, double h, const double* at, int64_t np,
               double* part)
{
    const double inv = 1 / h;
    for (int64_t p = 0; p < np; ++p) {
        const double a = at[p];
        double s = 0;
        for (int64_t i = lo; i < hi; ++i) {
            const double z = (x[i] - a) * inv;
            double kv = K::f(z);
            if constexpr (Squared) kv = kv * kv;
            if constexpr (Weighted)
                s += w[i] * kv;
            else
                s += kv;
        }
        part[p] = s;
    }
}

template <class K, bool Squared, bool Weighted>
int32_t kde_run(const double* x, const double* w, int64_t n, double h, double norm, const double* at, int64_t npts,
                double* out)
{
    const int64_t pieces = par_slices(n, KDE_PIECE);
    // One row of KDE_BATCH sums per piece, so pieces running at the same time write to different
    // rows. With 3 pieces the table has 48 entries and piece 1 starts at entry 16. It is reused
    // for each batch, as kde_piece overwrites the entries that are read.
    std::vector<double> part(static_cast<size_t>(pieces * KDE_BATCH));
    for (int64_t p0 = 0; p0 < npts; p0 += KDE_BATCH) {
        // The last batch may be short: 20 points are done as 16 and then 4.
        const int64_t np = std::min(KDE_BATCH, npts - p0);
        par_for(n, KDE_PIECE, [&](int64_t piece, int64_t lo, int64_t hi) {
            kde_piece<K, Squared, Weighted>(x, w, lo, hi, h, at + p0, np, part.data() + piece * KDE_BATCH);
        });
        for (int64_t p = 0; p < np; ++p) {
            double s = 0;
            for (int64_t q = 0; q < pieces; ++q) s += part[static_cast<size_t>(q * KDE_BATCH + p)];
            out[p0 + p] = s / norm;
        }
        util_poll_tick();
        // The test comes after the batch is stored, so on Break the points up to p0 + np hold
        // final values and the later ones are untouched.
        if (break_flag) return 1;
    }
    return 0;
}

// Turns squared and the presence of w into template arguments; a null w selects the loop that
// doesn't read weights.
template <class K>
int32_t kde_kernel(bool squared, const double* x, const double* w, int64_t n, double h, double norm,
                   const double* at, int64_t npts, double* out)
{
    if (squared)
        return w ? kde_run<K, true, true>(x, w, n, h, norm, at, npts, out)
                 : kde_run<K, true, false>(x, w, n, h, norm, at, npts, out);
    return w ? kde_run<K, false, true>(x, w, n, h, norm, at, npts, out)
             : kde_run<K, false, false>(x, w, n, h, norm, at, npts, out);
}

}  // namespace

double stat_kern_epanechnikov(double z) { return kern_checked<kern_epan>(z); }
double stat_kern_biweight(double z) { return kern_checked<kern_biweight>(z); }
double stat_kern_cosine(double z) { return kern_checked<kern_cosine>(z); }
double stat_kern_gaussian(double z) { return kern_checked<kern_gaussian>(z); }
double stat_kern_parzen(double z) { return kern_checked<kern_parzen>(z); }
double stat_kern_rectangle(double z) { return kern_checked<kern_rectangle>(z); }
double stat_kern_triangle(double z) { return kern_checked<kern_triangle>(z); }
double stat_kern_epan2(double z) { return kern_checked<kern_epan2>(z); }

int32_t stat_kde_sums(stat_kernel k, bool squared, const double* x, const double* w, int64_t n, double h, double norm,
                      const double* at, int64_t npts, double* out)
{
    // The negated test also catches a NaN h, and past it 1 / h in kde_piece has a positive
    // divisor. The sample is not read here.
    if (!(h > 0) || n == 0) {
        for (int64_t p = 0; p < npts; ++p) out[p] = 0 / norm;
        return 0;
    }
    switch (k) {
    case STAT_KERN_BIWEIGHT: return kde_kernel<kern_biweight>(squared, x, w, n, h, norm, at, npts, out);
    case STAT_KERN_COSINE: return kde_kernel<kern_cosine>(squared, x, w, n, h, norm, at, npts, out);
    case STAT_KERN_GAUSSIAN: return kde_kernel<kern_gaussian>(squared, x, w, n, h, norm, at, npts, out);
    case STAT_KERN_PARZEN: return kde_kernel<kern_parzen>(squared, x, w, n, h, norm, at, npts, out);
    case STAT_KERN_RECTANGLE: return kde_kernel<kern_rectangle>(squared, x, w, n, h, norm, at, npts, out);
    case STAT_KERN_TRIANGLE: return kde_kernel<kern_triangle>(squared, x, w, n, h, norm, at, npts, out);
    case STAT_KERN_EPAN2: return kde_kernel<kern_epan2>(squared, x, w, n, h, norm, at, npts, out);
    // Takes STAT_KERN_EPANECHNIKOV and also a value outside the enumeration.
    default: return kde_kernel<kern_epan>(squared, x, w, n, h, norm, at, npts, out);
    }
}

namespace {

// One position's smooth over positions j..B of the window; the switches
// are template arguments so that the inner loops carry no branch on them.
template <bool Weight, bool Mean>
double lowess_at(const double* x, const double* y, int64_t w, int64_t j, int64_t B)
{
    const double x0 = x[w];
    // With a single point in the window the mean is y itself, but no line can be fitted through
    // it.
    if (j == B) return Mean ? y[w] : MV_SYS;
    // The distance to the farther end, stretched a little so that the farthest point keeps a
    // tricube weight above 0. For x = 1, 2, 4 at x0 = 2 it is 2.0002, not 2.
    const double h = 1.0001 * std::max(x0 - x[j], x[B] - x0);
    double r;
    if constexpr (Mean) {
        // When the x in the window are all equal h is 0 and dividing by it would give NaN, so the
        // mean falls back to equal weights.
        const bool tri = Weight && h >= 1e-30;
        double sw = 0, swy = 0;
        if (tri) {
            for (int64_t p = j; p <= B; ++p) {
                const double wt = stat_tricube((x[p] - x0) / h);
                sw += wt;
                swy += wt * y[p];
            }
        } else {
            for (int64_t p = j; p <= B; ++p) {
                sw += 1.0;
                swy += y[p];
            }
        }
        r = swy / sw;
    } else {
        double Sw = 0, Sd = 0, Sdd = 0, Sy = 0, Sdy = 0;
        for (int64_t p = j; p <= B; ++p) {
            const double d = x[p] - x0;
            const double wt = Weight ? stat_tricube(d / h) : 1.0;
            const double wd = wt * d;
            Sw += wt;
            Sd += wd;
            Sdd += wd * d;
            Sy += wt * y[p];
            Sdy += wd * y[p];
        }
        // The line's intercept from the normal equations, which is its value at x0 because d is
        // measured from there. Unweighted x = 1, 2, 3 with y = 2, 4, 9 at x0 = 2 give Sw 3, Sd 0,
        // Sdd 2, Sy 15 and Sdy 7, so r = 30 / 6 = 5. Equal x give 0 / 0, which becomes missing
        // below.
        r = (Sdd * Sy - Sd * Sdy) / (Sw * Sdd - Sd * Sd);
    }
    return (r >= MV_SYS || std::isnan(r)) ? MV_SYS : r;
}

template <bool Weight, bool Mean>
void lowess_range(const double* x, const double* y, int64_t n, int64_t k, int64_t lo, int64_t hi, double* out)
{
    // The window is cut off at the ends of the data, not shifted: with n = 10 and k = 2, position
    // 1 uses 0 to 3 and position 9 uses 7 to 9.
    for (int64_t i = lo; i < hi; ++i)
        out[i] = lowess_at<Weight, Mean>(x, y, i, std::max<int64_t>(0, i - k), std::min<int64_t>(n - 1, i + k));
}

constexpr int64_t LOWESS_PIECE = 1024;

}  // namespace

int32_t stat_lowess_sorted(const double* x, const double* y, int64_t n, int64_t k, bool weight, bool mean,
                           double* out)
{
    // A batch of pieces between polls, sized so that a batch is about the
    // same work whatever the window.
    const int64_t window = 2 * k + 1;
    // Rounded down to whole pieces, but at least one: k = 50 gives a window of 101 and a batch of
    // 165888, while k = 10000 gives 1024.
    const int64_t batch = std::max<int64_t>(LOWESS_PIECE, (int64_t{1} << 24) / window / LOWESS_PIECE * LOWESS_PIECE);
    for (int64_t b0 = 0; b0 < n; b0 += batch) {
        const int64_t len = std::min(batch, n - b0);
        // Piece bounds count from the start of the batch, hence b0 is added back. Windows read x
        // and y across piece bounds, so out must not overlap either array.
        par_for(len, LOWESS_PIECE, [&](int64_t, int64_t lo, int64_t hi) {
            if (weight)
                mean ? lowess_range<true, true>(x, y, n, k, b0 + lo, b0 + hi, out)
                     : lowess_range<true, false>(x, y, n, k, b0 + lo, b0 + hi, out);
            else
                mean ? lowess_range<false, true>(x, y, n, k, b0 + lo, b0 + hi, out)
                     : lowess_range<false, false>(x, y, n, k, b0 + lo, b0 + hi, out);
        });
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}
