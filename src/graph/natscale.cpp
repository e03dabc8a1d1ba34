/*
 * Chooses round axis labels for a data range. Both public functions try a run of label counts,
 * have build make a scale for each with a step of 1, 2 or 5 times a power of ten, trim whole steps
 * off its ends and keep the best. They return the number of labels, or 0 when no candidate is
 * kept.
 */
#include "graph/natscale.h"

#include <cmath>
#include <cstdlib>

#include "core/missing.h"

namespace {

struct candidate {
    double min, max, u;
    double t, c;  // bottom and top index
};

// The candidate scale for label count i over lo..hi with tolerance tau.
candidate build(int32_t i, double lo, double hi, double tau)
{
    // Needs hi > lo, as the logarithm is taken of this. 0..100 with i = 6 gives d = 16.7, step 20
    // and the labels 0 to 100.
    const double d = (hi - lo) / i;
    int e = static_cast<int>(std::trunc(std::log(d) / std::log(10.0)));
    // trunc rounds toward zero, so below 1 it lands too high: 0.3 gives 0, corrected to -1.
    if (d < 1) e -= 1;
    const double p = std::pow(10.0, e);
    static const double mult[5] = {1, 2, 5, 10, 20};
    int s0 = 3;
    for (int k = 0; k < 3; ++k)
        if (d / p <= mult[k] + tau) {
            s0 = k;
            break;
        }
    double u = 0, t = 0, c = 0;
    for (int k = s0; k < 5; ++k) {
        u = mult[k] * p;
        t = std::floor(lo / u);
        // Within tau of the next multiple, lo counts as lying on it, so rounding error adds no
        // extra step.
        if (t + 1 - lo / u < tau) t += 1;
        c = std::ceil(hi / u);
        if (hi / u - (c - 1) < tau) c -= 1;
        // i labels span i - 1 steps; otherwise the next larger step is tried.
        if (c - t < i) break;
    }
    // Half of the spare steps, rounded down, go below the data.
    const double extra = i - (c - t);
    const double w = (t - std::trunc(extra / 2)) * u;
    const double last = w + (i - 1) * u;
    return {lo < w ? lo : w, hi > last ? hi : last, u, t, c};
}

}  // namespace

int32_t stat_nice_ticks(int32_t n, double lo, double hi, stat_scale* out)
{
    int32_t best_l = 0;
    double best_e = MV_SYS;
    *out = {lo, lo, lo};
    for (int32_t i = 3; i <= n + 4; ++i) {
        candidate c = build(i, lo, hi, 2e-5);
        int32_t l = i;
        if (i >= 4) {
            // Drops an end label lying over 0.75 of a step outside the data, keeping at least
            // three.
            while (l > 3 && lo > c.min + 0.75 * c.u) {
                c.min += c.u;
                --l;
            }
            if (l >= 4)
                while (l > 3 && c.max - 0.75 * c.u > hi) {
                    c.max -= c.u;
                    --l;
                }
        }
        const double e = std::fabs(c.min - lo) + std::fabs(c.max - hi);
        // On a tie the later candidate wins.
        if (l <= n && e <= best_e) {
            best_e = e;
            best_l = l;
            *out = {c.min, c.max, c.u};
        }
    }
    return best_l;
}

int32_t stat_natscale(int32_t n, double a, double b, stat_scale* out)
{
    const int32_t N = n <= 0 ? 5 : (n > 10000 ? 10000 : n);
    const bool am = a >= MV_SYS, bm = b >= MV_SYS;
    if (am || bm) {
        // With one end missing the single label sits at the other; with both missing, at 0.
        const double v = !am ? a : (!bm ? b : 0.0);
        *out = {v, v, 0};
        return 1;
    }
    if (a == b) {
        *out = {a, a, 0};
        return 1;
    }
    const double lo = a < b ? a : b, hi = a < b ? b : a, range = hi - lo;
    int32_t best_l = 0;
    double best_h = MV_SYS;
    for (int32_t i = 2; i <= N + 4; ++i) {
        candidate c = build(i, lo, hi, 2e-12);
        int32_t l = i;
        // Charges 0.12 for each label away from N, plus the end gaps relative to the range. An end
        // inside the data weighs 0.67, outside 0.33.
        auto pen = [&](int32_t labels, double wb, double mn, double wt, double mx) {
            return 0.12 * std::abs(labels - N) + wb * std::fabs(mn - lo) * N / range + wt * std::fabs(mx - hi) * N / range;
        };
        double H = pen(l, 0.33, c.min, 0.33, c.max);
        if (i >= 4) {
            while (l > 3) {
                const double m2 = c.min + c.u;
                const double H2 = pen(l - 1, m2 > lo ? 0.67 : 0.33, m2, 0.33, c.max);
                // A step comes off only while that strictly lowers the penalty.
                if (!(H > H2)) break;
                c.min = m2;
                --l;
                H = H2;
            }
            if (l > 3) {
                const double wb = c.min > lo ? 0.67 : 0.33;
                while (l > 3) {
                    const double M2 = c.max - c.u;
                    const double H2 = pen(l - 1, wb, c.min, M2 < hi ? 0.67 : 0.33, M2);
                    if (!(H > H2)) break;
                    c.max = M2;
                    --l;
                    H = H2;
                }
            }
        }
        if (l <= N + 1 && H <= best_h) {
            best_h = H;
            best_l = l;
            *out = {c.min, c.max, c.u};
        }
    }
    return best_l;
}
