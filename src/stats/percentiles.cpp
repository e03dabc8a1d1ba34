#include "stats/percentiles.h"

#include <cmath>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr.h"
#include "interp/syntax.h"

namespace {

// Value at 1-based position k, held within 1..n.
double at(const double* v, int64_t n, int64_t k)
{
    if (k < 1) k = 1;
    if (k > n) k = n;
    return v[k - 1];
}

double unweighted(const double* v, int64_t n, double p, double scale)
{
    const double target = p * static_cast<double>(n);
    const double o = target / scale;
    const double t = std::round(o);
    if (std::fabs(t * scale - target) <= 1e-15 * std::fabs(target)) {
        const int64_t k = static_cast<int64_t>(t);
        if (k >= n) return v[n - 1];
        if (k < 1) return v[0];
        return (v[k - 1] + v[k]) / 2;
    }
    return at(v, n, static_cast<int64_t>(std::floor(o)) + 1);
}

double altdef_value(const double* v, int64_t n, double p, double scale)
{
    const double o = p * static_cast<double>(n + 1) / scale;
    const double lo = std::floor(o);
    if (lo < 1) return v[0];
    if (lo >= static_cast<double>(n)) return v[n - 1];
    const int64_t k = static_cast<int64_t>(lo);
    const double frac = o - lo;
    return v[k - 1] + frac * (v[k] - v[k - 1]);
}

double weighted(const double* v, const double* w, int64_t n, double p, double scale, double total)
{
    // Compared in scaled units: cum * scale against p * total.
    const double target = p * total;
    const double tol = scale * total * 1e-7;
    double cum = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double before = cum;
        cum += w[i];
        if (cum * scale < target) continue;
        if (cum * scale - target < tol && i + 1 < n) return (v[i] + v[i + 1]) / 2;
        if (i > 0 && target - before * scale < tol) return (v[i] + v[i - 1]) / 2;
        return v[i];
    }
    return v[n - 1];
}

}  // namespace

void stat_percentiles_sorted(const double* vals, const double* w, int64_t n, bool altdef, int count,
                             double scale, double total, double* pct)
{
    for (int i = 0; i < count; ++i) {
        if (n <= 0) {
            pct[i] = MV_SYS;
        } else if (w) {
            pct[i] = weighted(vals, w, n, pct[i], scale, total);
        } else if (altdef) {
            pct[i] = altdef_value(vals, n, pct[i], scale);
        } else {
            pct[i] = unweighted(vals, n, pct[i], scale);
        }
    }
}

void stat_percentiles(const syn_block* b, int32_t valvar, int32_t idxvar, int64_t n, bool altdef, int count,
                      double scale, double total, double* pct)
{
    std::vector<double> v(static_cast<size_t>(n > 0 ? n : 0));
    std::vector<double> w;
    const bool weights = b && b->has_wexp && b->wt_kind != 0;
    if (weights) w.resize(v.size());
    for (int64_t i = 0; i < n; ++i) {
        const auto o = static_cast<uint32_t>(ds_get_num(ds_current, static_cast<uint32_t>(idxvar), static_cast<uint32_t>(i + 1)));
        v[static_cast<size_t>(i)] = ds_get_num(ds_current, static_cast<uint32_t>(valvar), o);
        if (weights) w[static_cast<size_t>(i)] = expr_eval_num(b, b->wepgm, o);
    }
    stat_percentiles_sorted(v.data(), weights ? w.data() : nullptr, n, altdef, count, scale, total, pct);
}
