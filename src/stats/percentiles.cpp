#include "stats/percentiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/missing.h"

namespace {

double reldif(double a, double b) { return std::fabs(a - b) / (std::fabs(b) + 1); }

// The unweighted definitions read the sorted values only through at(k)
// (1-based), so the same code serves a fully sorted sample and one where
// only the positions it asks for have been selected.
template <class At>
double pct_default(At&& at, int64_t n, double p, double scale)
{
    const double dn = static_cast<double>(n);
    const double o = p * dn / scale;
    const double r = std::floor(o + 0.5);
    if (reldif(r * scale, p * dn) < 1e-15) {
        const auto k = static_cast<int64_t>(r);
        if (k >= 1 && k < n) return (at(k) + at(k + 1)) / 2;
        if (k >= n) return at(n);
    }
    return at(std::clamp<int64_t>(static_cast<int64_t>(std::floor(o)) + 1, 1, n));
}

template <class At>
double pct_altdef(At&& at, int64_t n, double p, double scale)
{
    const double l = p * static_cast<double>(n + 1);
    const double o = l / scale;
    const double r = std::floor(o + 0.5);
    if (r * scale == l && r >= 1 && r <= static_cast<double>(n)) return at(static_cast<int64_t>(r));
    const double u = std::floor(o);
    const double phi = o - u;
    if (u <= 0) return at(1);
    if (u >= static_cast<double>(n)) return at(n);
    const auto k = static_cast<int64_t>(u);
    return at(k + 1) * phi + at(k) * (1 - phi);
}

// One pass over the positions for all the points (ascending). The
// cumulative weight is a plain sum while the total is compensated, so
// rounding may leave the last position just short of a target: the pass
// never steps past position n.
void pct_weighted(const double* v, const double* w, int64_t n, int count, double scale, double total, double* pct)
{
    int64_t k = 0;  // positions added so far
    double cum = 0, prev = 0;
    const double tau = scale * total * 1e-7;
    for (int j = 0; j < count; ++j) {
        const double T = pct[j] * total;
        while (T > cum * scale && k < n) {
            prev = cum;
            cum += w[k];
            ++k;
        }
        if (k == 0) {
            pct[j] = v[0];
            continue;
        }
        double res = v[k - 1];
        if (cum * scale >= T + tau && T - tau < prev * scale && k >= 2)
            res = (v[k - 2] + v[k - 1]) / 2;
        else if (cum * scale < T + tau && (T - tau >= prev * scale || cum * scale == T) && k < n)
            res = (v[k - 1] + v[k]) / 2;
        pct[j] = res;
    }
}

}  // namespace

void stat_percentiles_sorted(const double* vals, const double* w, int64_t n, bool altdef, int count,
                             double scale, double total, double* pct)
{
    if (n <= 0) {
        for (int i = 0; i < count; ++i) pct[i] = MV_SYS;
        return;
    }
    if (w) return pct_weighted(vals, w, n, count, scale, total, pct);
    auto at = [vals](int64_t k) { return vals[k - 1]; };
    for (int i = 0; i < count; ++i)
        pct[i] = altdef ? pct_altdef(at, n, pct[i], scale) : pct_default(at, n, pct[i], scale);
}

int32_t stat_percentiles_select(double* vals, int64_t n, bool altdef, int count, double scale, double* pct)
{
    if (n <= 0) {
        for (int i = 0; i < count; ++i) pct[i] = MV_SYS;
        return 0;
    }
    // The positions the definitions will read, then each put in place by
    // selection within the part of the array not yet fixed.
    std::vector<int64_t> want;
    auto record = [&want](int64_t k) {
        want.push_back(k);
        return 0.0;
    };
    for (int i = 0; i < count; ++i)
        altdef ? pct_altdef(record, n, pct[i], scale) : pct_default(record, n, pct[i], scale);
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    int64_t lo = 0;
    for (int64_t k : want) {
        std::nth_element(vals + lo, vals + (k - 1), vals + n);
        lo = k;
        util_poll_tick();
        if (break_flag) return 1;
    }
    auto at = [vals](int64_t k) { return vals[k - 1]; };
    for (int i = 0; i < count; ++i)
        pct[i] = altdef ? pct_altdef(at, n, pct[i], scale) : pct_default(at, n, pct[i], scale);
    return 0;
}
