#include "stats/tables/tab_percentiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"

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

namespace {

// The order statistics at the wanted 0-based ranks (sorted, distinct) of
// vals[0..n-1], reordering vals; the middle rank first, then each side
// within its part, about n log(ranks) element visits.
int32_t select_ranks(double* vals, int64_t n, const std::vector<int64_t>& ranks, double* out)
{
    struct part {
        int64_t lo, hi;  // array range [lo, hi)
        size_t w0, w1;   // ranks [w0, w1)
    };
    std::vector<part> todo{{0, n, 0, ranks.size()}};
    while (!todo.empty()) {
        const part pr = todo.back();
        todo.pop_back();
        if (pr.w0 >= pr.w1) continue;
        const size_t mid = (pr.w0 + pr.w1) / 2;
        const int64_t k = ranks[mid];
        std::nth_element(vals + pr.lo, vals + k, vals + pr.hi);
        out[mid] = vals[k];
        todo.push_back({pr.lo, k, pr.w0, mid});
        todo.push_back({k + 1, pr.hi, mid + 1, pr.w1});
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}

// Doubles as unsigned keys in the same order.
inline uint64_t order_key(double v)
{
    const uint64_t b = std::bit_cast<uint64_t>(v);
    return (b >> 63) ? ~b : b | (uint64_t{1} << 63);
}

constexpr int64_t SEL_GRAIN = 1 << 20;
constexpr int SEL_BITS = 16;
constexpr size_t SEL_BUCKETS = size_t{1} << SEL_BITS;

// A large sample: one pass counts the values by the top bits of their keys,
// which places every wanted rank in a bucket; a second pass keeps only the
// values of those buckets, and the ranks are selected among them. Both
// passes are shared out over threads; the result is the same on any number.
int32_t select_ranks_bucketed(double* vals, int64_t n, const std::vector<int64_t>& ranks, double* out)
{
    const int64_t pieces = par_slices(n, SEL_GRAIN);
    std::vector<uint32_t> hist(static_cast<size_t>(pieces) * SEL_BUCKETS, 0);
    par_for(n, SEL_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        uint32_t* h = hist.data() + static_cast<size_t>(piece) * SEL_BUCKETS;
        for (int64_t i = lo; i < hi; ++i) ++h[order_key(vals[i]) >> (64 - SEL_BITS)];
    });
    std::vector<int64_t> total(SEL_BUCKETS, 0);
    for (int64_t p = 0; p < pieces; ++p)
        for (size_t b = 0; b < SEL_BUCKETS; ++b) total[b] += hist[static_cast<size_t>(p) * SEL_BUCKETS + b];
    util_poll_tick();
    if (break_flag) return 1;
    // Each rank's bucket and its rank within the bucket.
    std::vector<int32_t> slot(SEL_BUCKETS, -1);  // bucket -> index among the kept ones
    std::vector<size_t> kept;
    std::vector<std::vector<int64_t>> inner;
    int64_t before = 0;
    size_t r = 0;
    for (size_t b = 0; b < SEL_BUCKETS && r < ranks.size(); ++b) {
        while (r < ranks.size() && ranks[r] < before + total[b]) {
            if (slot[b] < 0) {
                slot[b] = static_cast<int32_t>(kept.size());
                kept.push_back(b);
                inner.emplace_back();
            }
            inner[static_cast<size_t>(slot[b])].push_back(ranks[r] - before);
            ++r;
        }
        before += total[b];
    }
    // The kept buckets' values, piece by piece.
    std::vector<std::vector<std::vector<double>>> got(static_cast<size_t>(pieces));
    par_for(n, SEL_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        auto& g = got[static_cast<size_t>(piece)];
        g.resize(kept.size());
        for (int64_t i = lo; i < hi; ++i) {
            const int32_t s = slot[order_key(vals[i]) >> (64 - SEL_BITS)];
            if (s >= 0) g[static_cast<size_t>(s)].push_back(vals[i]);
        }
    });
    size_t o = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        std::vector<double> bucket;
        bucket.reserve(static_cast<size_t>(total[kept[k]]));
        for (auto& g : got) bucket.insert(bucket.end(), g[k].begin(), g[k].end());
        if (select_ranks(bucket.data(), static_cast<int64_t>(bucket.size()), inner[k], out + o)) return 1;
        o += inner[k].size();
    }
    return 0;
}

}  // namespace

int32_t stat_percentiles_select(double* vals, int64_t n, bool altdef, int count, double scale, double* pct)
{
    if (n <= 0) {
        for (int i = 0; i < count; ++i) pct[i] = MV_SYS;
        return 0;
    }
    // The positions the definitions will read, as 0-based ranks.
    std::vector<int64_t> want;
    auto record = [&want](int64_t k) {
        want.push_back(k - 1);
        return 0.0;
    };
    for (int i = 0; i < count; ++i)
        altdef ? pct_altdef(record, n, pct[i], scale) : pct_default(record, n, pct[i], scale);
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    std::vector<double> got(want.size());
    const int32_t rc = n > SEL_GRAIN ? select_ranks_bucketed(vals, n, want, got.data())
                                     : select_ranks(vals, n, want, got.data());
    if (rc) return rc;
    auto at = [&](int64_t k) {
        return got[static_cast<size_t>(std::lower_bound(want.begin(), want.end(), k - 1) - want.begin())];
    };
    for (int i = 0; i < count; ++i)
        pct[i] = altdef ? pct_altdef(at, n, pct[i], scale) : pct_default(at, n, pct[i], scale);
    return 0;
}
