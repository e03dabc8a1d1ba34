#include "stats/exact/fisher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "numeric/gamma.h"
#include "numeric/ksum.h"
#include "stats/tab_assoc.h"

namespace {

constexpr int MAX_DIM = 20;
constexpr double EPS = 2.220446049250313e-16;  // 2^-52
// Entries of the past-value lists a stage may hold per unit of exact(#),
// and of distinct nodes.
constexpr size_t PAST_PER_UNIT = 750000;
constexpr size_t NODES_PER_UNIT = 150000;

struct lnfact_table {
    std::vector<double> v;
    void build(int n)
    {
        v.assign(static_cast<size_t>(n) + 1, 0.0);
        for (int k = 2; k <= n; ++k) v[static_cast<size_t>(k)] = v[static_cast<size_t>(k) - 1] + std::log(static_cast<double>(k));
    }
    double operator()(int k) const
    {
        if (k >= 0 && static_cast<size_t>(k) < v.size()) return v[static_cast<size_t>(k)];
        return num_lngamma(k + 1.0);
    }
};

double lnchoose(const lnfact_table& lf, int n, int a, int b)
{
    const double r = lf(n) - lf(a) - lf(b);
    return r < 0 ? 0 : r;
}

int32_t overflow(const char* what)
{
    out_newline();
    out_level_scope lv(OUT_ERROR);
    out_text(what);
    return 1400;
}

// The key of the sorted remaining row totals: the digits in radix radix.
int32_t make_key(const int* digits, int n, uint64_t radix, uint64_t* key)
{
    uint64_t k = 0, p = 1;
    for (int i = 0; i < n; ++i) {
        uint64_t term;
        if (__builtin_mul_overflow(static_cast<uint64_t>(digits[i]), p, &term) || __builtin_add_overflow(k, term, &k))
            return overflow("integer overflow due to large row margin frequencies\n");
        if (i + 1 < n && __builtin_mul_overflow(p, radix, &p))
            return overflow("integer overflow due to large row margin frequencies\n");
    }
    if (k == ~0ULL) return 1400;
    *key = k;
    return 0;
}

void decode_key(uint64_t key, int n, uint64_t radix, int* digits)
{
    for (int i = 0; i < n - 1; ++i) {
        digits[i] = static_cast<int>(key % radix);
        key /= radix;
    }
    digits[n - 1] = static_cast<int>(key);
}

// One node of a stage: the partial paths reaching a set of remaining row
// totals, as distinct past values with the number of paths of each.
struct fisher_node {
    std::vector<std::pair<double, uint64_t>> past;
};

bool close_values(double a, double b)
{
    const double d = std::fabs(a - b);
    if (std::fabs(b) <= EPS) return d < 100 * EPS;
    return d < 100 * EPS * std::fabs(b);
}

struct fisher_network {
    const lnfact_table* lf;
    int rows = 0;
    double t_obs = 0, k_const = 0;
    stat_ksum p;
    int32_t units = 1;
    bool log = true;
    uint64_t enumerations = 0;
    size_t past_total = 0;
    // the stage being built
    std::unordered_map<uint64_t, size_t> index;
    std::vector<uint64_t> keys;
    std::vector<fisher_node> nodes;
    uint64_t next_radix = 0;

    int32_t pool_limit()
    {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{p}\n");
        out_text("exceeded memory limits using\n");
        out_ovtxf("{cmd:exact(%d)};\n", units);
        out_ovtx("try again with larger {it:#}; see\n");
        out_ovtx("{cmd:help} {help tabulate} for details\n");
        out_ovtx("{p_end}\n");
        return 910;
    }

    int32_t add(uint64_t key, uint64_t f, double m)
    {
        auto [it, fresh] = index.try_emplace(key, nodes.size());
        if (fresh) {
            if (nodes.size() >= NODES_PER_UNIT * static_cast<size_t>(units)) return pool_limit();
            keys.push_back(key);
            nodes.emplace_back();
        }
        fisher_node& nd = nodes[it->second];
        const size_t cap = PAST_PER_UNIT * static_cast<size_t>(units);
        if (past_total >= cap) {
            // Merging first may make room; it must free half, so that the
            // merges stay rare.
            if (int32_t rc = merge_all()) return rc;
            if (past_total > cap / 2) return pool_limit();
        }
        nd.past.emplace_back(m, f);
        ++past_total;
        return 0;
    }

    // Sorts each node's past values and merges those within the tolerance,
    // adding their path counts.
    int32_t merge_all()
    {
        past_total = 0;
        for (fisher_node& nd : nodes) {
            auto& v = nd.past;
            std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            size_t out = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                if (out > 0 && close_values(v[i].first, v[out - 1].first)) {
                    uint64_t s;
                    if (__builtin_add_overflow(v[out - 1].second, v[i].second, &s))
                        return overflow("integer overflow due to large frequencies\n");
                    v[out - 1].second = s;
                } else {
                    v[out++] = v[i];
                }
            }
            v.resize(out);
            past_total += out;
        }
        return 0;
    }
};

// Upper bound of the value of any completion: the later columns each
// padded to the largest total by an extra row, every row spread as evenly
// as the columns allow.
double upper_bound(const lnfact_table& lf, const int* s, int rows, const int* later, int m)
{
    int t = 0, sum_rows = 0;
    for (int j = 0; j < m; ++j) t = std::max(t, later[j]);
    for (int i = 0; i < rows; ++i) sum_rows += s[i];
    auto even = [&](int q) { return m * lf(q / m) + (q % m) * std::log(q / m + 1.0); };
    double u = 0;
    for (int j = 0; j < m; ++j) u += lf(later[j]) + lf(t - later[j]);
    for (int i = 0; i < rows; ++i) u -= even(s[i]);
    const int extra = m * t - sum_rows;
    if (extra > 0) u -= even(extra);
    return u;
}

}  // namespace

int32_t stat_fisher_exact_2x2(const int32_t* t, int, int, int32_t)
{
    const int a = t[0], b = t[1], c = t[TAB_STRIDE], d = t[TAB_STRIDE + 1];
    const int r1 = a + b, r2 = c + d, k1 = a + c, k2 = b + d, n = r1 + r2;
    lnfact_table lf;
    try {
        lf.build(n);
    } catch (const std::bad_alloc&) {
        return 950;
    }
    const double lnd = lnchoose(lf, n, r1, r2);
    const double w_obs = lnchoose(lf, k1, a, c) + lnchoose(lf, k2, b, d);
    const double e = static_cast<double>(r1) * k1 / n;
    double p = 0, lower = 0, upper = 0;
    for (int a2 = std::min(r1, k1); a2 >= std::max(0, r1 + k1 - n); --a2) {
        const int b2 = r1 - a2, c2 = k1 - a2, d2 = r2 - c2;
        const double w = lnchoose(lf, k1, a2, c2) + lnchoose(lf, k2, b2, d2);
        if (w <= w_obs * (1 + 7.105427357601002e-15)) {  // 2^-47
            const double pr = std::exp(w - lnd);
            p += pr;
            if (a2 <= a) lower += pr;
            if (a2 >= a) upper += pr;
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    res_legacy_slots[8] = p;
    res_r_post_scalar("p_exact", RES_ORDINARY, p);
    stat_tab_stat_line("Fisher's exact", 0, -1, 3, MV_SYS, p);
    const double p1 = e > a ? lower : (e < a ? upper : std::min(lower, upper));
    res_legacy_slots[14] = p1;
    res_r_post_scalar("p1_exact", RES_ORDINARY, p1);
    stat_tab_stat_line("1-sided Fisher's exact", 0, -1, 3, MV_SYS, p1);
    return 0;
}

int32_t stat_fisher_exact_rxc(int32_t* t, int nr, int nc, int32_t exact_units, bool nolog)
{
    if (std::max(nr, nc) > MAX_DIM) {
        out_newline();
        {
            out_level_scope lv(OUT_ERROR);
            out_textf("exceeded the maximum dimension, %d, for Fisher's exact test\n", MAX_DIM);
        }
        out_newline();
        return 149;
    }
    if (nr > nc) {
        // Rows become the smaller side so that keys have few digits.
        int32_t copy[(MAX_DIM + 1) * TAB_STRIDE];
        for (int i = 0; i <= nr; ++i)
            for (int j = 0; j <= nc; ++j) copy[j * TAB_STRIDE + i] = t[i * TAB_STRIDE + j];
        std::copy(copy, copy + (MAX_DIM + 1) * TAB_STRIDE, t);
        std::swap(nr, nc);
    }
    std::vector<int> rowt(static_cast<size_t>(nr)), colt(static_cast<size_t>(nc));
    for (int i = 0; i < nr; ++i) rowt[static_cast<size_t>(i)] = t[i * TAB_STRIDE + nc];
    for (int j = 0; j < nc; ++j) colt[static_cast<size_t>(j)] = t[nr * TAB_STRIDE + j];
    std::sort(rowt.begin(), rowt.end());
    std::sort(colt.begin(), colt.end());
    if (rowt[0] == 0 || colt[0] == 0) return 2001;
    const int total = t[nr * TAB_STRIDE + nc];
    lnfact_table lf;
    fisher_network net;
    try {
        lf.build(std::max(rowt.back(), colt.back()));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    util_pump_events();
    if (break_flag) return break_flag;

    net.lf = &lf;
    net.rows = nr;
    net.units = exact_units;
    net.log = !nolog;
    double v_obs = 0;
    for (int j = 0; j < nc; ++j) v_obs += lf(t[nr * TAB_STRIDE + j]);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) v_obs -= lf(t[i * TAB_STRIDE + j]);
    net.t_obs = v_obs + 1.4901161193847656e-08;  // 2^-26
    net.k_const = lf(total);
    for (int i = 0; i < nr; ++i) net.k_const -= lf(rowt[static_cast<size_t>(i)]);

    // Keys are read with the radix they were made with; each stage makes
    // its children's keys with one more than the largest share met in the
    // stage before, which bounds every share of this one.
    uint64_t read_radix = static_cast<uint64_t>(rowt.back()) + 1, make_radix = read_radix;
    uint64_t key;
    if (int32_t rc = make_key(rowt.data(), nr, read_radix, &key)) return rc;
    try {
        if (int32_t rc = net.add(key, 1, 0)) return rc;
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    if (net.log) {
        out_newline();
        out_ovtx("{text}Enumerating sample-space combinations:\n");
        out_ovtxf("{text}stage %d:{col 11}enumerations = %d\n", nc, 1);
    }

    int w_rem = total;
    double s_later = 0;
    for (int c : colt) s_later += lf(c);
    std::vector<int> v(static_cast<size_t>(nr)), s(static_cast<size_t>(nr)), x(static_cast<size_t>(nr)),
        sorted(static_cast<size_t>(nr)), lim_lo(static_cast<size_t>(nr)), lim_hi(static_cast<size_t>(nr));
    for (int stage = 0; nc - stage >= 2; ++stage) {
        const int c = colt[static_cast<size_t>(stage)];
        const int* later = colt.data() + stage + 1;
        const int m = nc - stage - 1;  // later columns
        int later_sum = 0;
        for (int j = 0; j < m; ++j) later_sum += later[j];
        w_rem -= c;
        const double a0 = lf(w_rem);
        s_later -= lf(c);
        // The stage being read, and a fresh one to build.
        std::vector<uint64_t> rkeys = std::move(net.keys);
        std::vector<fisher_node> rnodes = std::move(net.nodes);
        net.keys.clear();
        net.nodes.clear();
        net.index.clear();
        net.past_total = 0;
        net.enumerations = 0;
        uint64_t new_radix = 0;
        std::unordered_map<uint64_t, std::pair<double, double>> cache;
        if (net.log) out_ovtxf("{text}stage %d:", m);
        int32_t rc = 0;
        try {
            for (size_t ni = 0; ni < rkeys.size() && rc == 0; ++ni) {
                decode_key(rkeys[ni], nr, read_radix, v.data());
                const auto& past = rnodes[ni].past;
                // Cells of this column row by row, by an explicit counter
                // over each row's share left for later columns.
                int d = 0;
                std::vector<int> ps(static_cast<size_t>(nr) + 1, 0), px(static_cast<size_t>(nr) + 1, 0);
                auto limits = [&](int row) {
                    const int vd = v[static_cast<size_t>(row)];
                    const int hi = std::min(vd, later_sum - ps[static_cast<size_t>(row)]);
                    const int lo = std::max(0, px[static_cast<size_t>(row)] + vd - c);
                    lim_lo[static_cast<size_t>(row)] = lo;
                    lim_hi[static_cast<size_t>(row)] = hi;
                    if (static_cast<uint64_t>(hi) + 1 > new_radix && hi >= lo) new_radix = static_cast<uint64_t>(hi) + 1;
                    return lo <= hi;
                };
                if (!limits(0)) continue;
                s[0] = lim_lo[0];
                while (d >= 0) {
                    // s[d] holds a value in its range; fill the rows below.
                    const size_t du = static_cast<size_t>(d);
                    x[du] = v[du] - s[du];
                    ps[du + 1] = ps[du] + s[du];
                    px[du + 1] = px[du] + x[du];
                    bool ok = true;
                    if (d + 1 < nr) {
                        if (limits(d + 1)) {
                            ++d;
                            s[static_cast<size_t>(d)] = lim_lo[static_cast<size_t>(d)];
                            continue;
                        }
                        ok = false;
                    }
                    if (ok && px[static_cast<size_t>(nr)] == c) {
                        double f = lf(c), g = a0;
                        for (int i = 0; i < nr; ++i) {
                            f -= lf(x[static_cast<size_t>(i)]);
                            g -= lf(s[static_cast<size_t>(i)]);
                        }
                        if (m < 2) {
                            // The last column is determined: every path is
                            // complete.
                            for (const auto& [pv, fr] : past)
                                if (net.t_obs > pv + f + g) net.p.add(std::exp(pv + f + g - net.k_const) * static_cast<double>(fr));
                        } else {
                            for (int i = 0; i < nr; ++i) sorted[static_cast<size_t>(i)] = s[static_cast<size_t>(i)];
                            std::sort(sorted.begin(), sorted.end());
                            uint64_t ckey;
                            if ((rc = make_key(sorted.data(), nr, make_radix, &ckey)) != 0) break;
                            auto [it, fresh] = cache.try_emplace(ckey);
                            if (fresh) {
                                const double u = upper_bound(lf, sorted.data(), nr, later, m);
                                // Every completion is worth at least 0, and at
                                // least what putting each row in one column
                                // would give.
                                double lo = s_later;
                                for (int i = 0; i < nr; ++i) lo -= lf(sorted[static_cast<size_t>(i)]);
                                it->second = {u, std::max(0.0, lo)};
                            }
                            const double u = it->second.first, l = it->second.second;
                            for (const auto& [pv, fr] : past) {
                                const double mv = pv + f;
                                if (net.t_obs > mv + u) {
                                    net.p.add(std::exp(mv + g - net.k_const) * static_cast<double>(fr));
                                } else if (!(net.t_obs <= mv + l)) {
                                    if ((rc = net.add(ckey, fr, mv)) != 0) break;
                                }
                            }
                            if (rc) break;
                        }
                    }
                    // Next value: advance the deepest row that can move.
                    while (d >= 0 && s[static_cast<size_t>(d)] >= lim_hi[static_cast<size_t>(d)]) --d;
                    if (d < 0) break;
                    ++s[static_cast<size_t>(d)];
                }
                util_poll_tick();
                if (break_flag) rc = break_flag;
            }
            if (rc == 0) rc = net.merge_all();
        } catch (const std::bad_alloc&) {
            rc = err_rc(909);
        }
        if (rc) return rc;
        if (net.log) {
            const uint64_t e = net.past_total;
            if (e < 1000000)
                out_ovtxf("{col 11}enumerations = %d\n", static_cast<int>(e));
            else
                out_ovtxf("{col 11}enumerations = %dx10^6 + %d\n", static_cast<int>(e / 1000000), static_cast<int>(e % 1000000));
        }
        if (m < 2) break;
        read_radix = make_radix;
        make_radix = new_radix > 0 ? new_radix : 1;
    }
    const double p = net.p.total();
    res_legacy_slots[8] = p;
    res_r_post_scalar("p_exact", RES_ORDINARY, p);
    return 0;
}
