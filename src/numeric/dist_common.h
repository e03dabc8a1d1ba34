// Helpers shared by the distribution kernels: the missing-value screen, the
// cap at . and the Break-poll step of the searches. Internal to src/numeric.
#pragma once
#include <bit>
#include <cmath>

#include "core/events.h"
#include "core/missing.h"

constexpr double DIST_MV = MV_SYS;

// Largest double below . and its negative.
constexpr double DIST_MAXDOUBLE = std::bit_cast<double>(MV_BITS - 1);
constexpr double DIST_MINDOUBLE = -DIST_MAXDOUBLE;
// The smallest normal double, the underflow guard, and the floor of the
// searches' probability tolerance.
constexpr double DIST_TINY = 0x1p-1022;
constexpr double DIST_TOL_FLOOR = 0x1p-1023;

// Missing (. to .z and above), infinite or not a number.
inline bool dist_bad(double x) { return !(std::fabs(x) < MV_SYS); }
inline bool dist_missing(double x) { return !(x < MV_SYS); }

// A result that is not finite or at or above . becomes . .
inline double dist_cap(double v) { return (std::isfinite(v) && v < MV_SYS) ? v : MV_SYS; }

// One step of a search or series: counts towards the poll interval and
// tells whether Break is pending.
inline bool dist_poll_break()
{
    util_poll_tick();
    return break_flag != 0;
}

// The bracket [lo, hi] of an F quantile: hi doubled from 500 while
// near_side(hi) is 1 (G(hi) still on the near side of p); 0 ends it, a
// negative value means a missing G. false then, on Break, or when the end
// would leave the doubles.
template <class Near>
bool dist_f_bracket(Near near_side, double& lo, double& hi)
{
    lo = 0.0, hi = 500.0;
    for (;;) {
        int r = near_side(hi);
        if (r < 0) return false;
        if (r == 0) return true;
        if (hi > DIST_MAXDOUBLE / 2.0 || dist_poll_break()) return false;
        lo = hi, hi *= 2.0;
    }
}

// The quantile search of the distribution inverses: finds v in [lo, hi]
// with G(v) = p for a monotone G (increasing or decreasing). Bisection to
// the probability tolerance max(1e-6 p, 2^-1023), then refinement until the
// midpoint moves by at most 1e-15 of itself, limited to 60 passes (small_limit,
// 200 unless a caller says otherwise, when the estimate is at most 1e-6). . at the limit, on a missing G and on
// Break; the better bracket end when the midpoint stops moving.
template <class G>
double dist_bisect_quantile(G g, double lo, double hi, double p, bool increasing, int small_limit = 200)
{
    const double tol = std::fmax(1e-6 * p, DIST_TOL_FLOOR);
    auto better_end = [&]() {
        double vl = g(lo), vh = g(hi);
        if (dist_missing(vl) || dist_missing(vh)) return MV_SYS;
        return std::fabs(vl - p) - std::fabs(vh - p) < 0.0 ? lo : hi;
    };
    auto step = [&](double mid, double& d) {
        double v = g(mid);
        if (dist_missing(v) || dist_poll_break()) return false;
        d = v - p;
        bool raise_lo = increasing ? d < 0.0 : d >= 0.0;
        (raise_lo ? lo : hi) = mid;
        return true;
    };
    double d = 1.0, last = 0.0, mid = (lo + hi) / 2.0;
    while (std::fabs(d) > tol) {
        if (mid == last) return better_end();
        if (!step(mid, d)) return MV_SYS;
        last = mid;
        mid = (lo + hi) / 2.0;
    }
    const int limit = std::fabs(last) > 1e-6 ? 60 : small_limit;
    double steptol = 1e-15 * std::fabs(last);
    int i = 0;
    mid = (lo + hi) / 2.0;
    while (i < limit && (std::fabs(d) > tol || std::fabs(mid - last) > steptol)) {
        if (mid == last) return better_end();
        steptol = 1e-15 * std::fabs(mid);
        if (!step(mid, d)) return MV_SYS;
        ++i;
        last = mid;
        mid = (lo + hi) / 2.0;
    }
    return i < limit ? dist_cap(last) : MV_SYS;
}

// The root search for a parameter v with G(v) = p, G monotone: G is tried
// at the start point and then along the probe table until the sign of
// G - p changes (a value within first_tol of p is taken at once), then
// regula falsi with the Illinois modification (the end kept twice in a row
// has its value halved) until the points settle to 1e-15 relative or
// |G - p| < 1e-15, within step_limit steps. The result must meet
// |G - p| <= 1e-12; otherwise, without a sign change, on a missing G or
// on Break it is . .
template <class G>
double dist_probe_solve(G g, double p, double start, const double* probes, int nprobes, double first_tol,
                        int step_limit)
{
    double e = g(start);
    if (dist_missing(e)) return MV_SYS;
    e -= p;
    if (std::fabs(e) < first_tol) return start;
    double a = start, fa = e, b = 0.0, fb = 0.0;
    bool bracketed = false;
    for (int i = 0; i < nprobes; ++i) {
        double o = g(probes[i]);
        if (dist_missing(o)) return MV_SYS;
        o -= p;
        if (std::fabs(o) < first_tol) return probes[i];
        if ((fa < 0.0) != (o < 0.0)) {
            b = probes[i], fb = o;
            bracketed = true;
            break;
        }
        a = probes[i], fa = o;
    }
    if (!bracketed) return MV_SYS;
    for (int step = 0; step < step_limit; ++step) {
        double u = b - fb * (b - a) / (fb - fa);
        if (!std::isfinite(u)) break;
        double v = g(u);
        if (dist_missing(v) || dist_poll_break()) return MV_SYS;
        v -= p;
        double moved = std::fabs(u - b) / (std::fabs(u) + 1.0);
        if ((v < 0.0) == (fb < 0.0)) {
            fa /= 2.0;  // the far end is kept again: halve its value
        } else {
            a = b, fa = fb;
        }
        b = u, fb = v;
        if (std::fabs(v) < 1e-15 || moved < 1e-15) break;
    }
    return std::fabs(fb) <= 1e-12 ? dist_cap(b) : MV_SYS;
}
