// Single linkage through the pointer representation: objects are added one
// at a time and each one's pointer and height are updated from its
// dissimilarities to the earlier objects, so no matrix of dissimilarities is
// ever held.
#include "stats/multivariate/mv_single_linkage.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/syntax/names.h"
#include "stats/multivariate/mv_dissim.h"

namespace {

}  // namespace

int32_t mv_single_linkage_order(int32_t n, const int32_t* pi, const double* lambda, int32_t* order)
{
    if (n < 1) return 0;
    // Objects 1..n-1 by ascending height, the higher number first among
    // equal heights; object n last.
    std::vector<int32_t> sorted(static_cast<size_t>(n - 1));
    std::iota(sorted.begin(), sorted.end(), 1);
    std::stable_sort(sorted.begin(), sorted.end(), [&](int32_t a, int32_t b) {
        if (lambda[a] != lambda[b]) return lambda[a] < lambda[b];
        return a > b;
    });
    // Chains as linked lists: next[k] follows k, head[t] starts the chain
    // whose last object is t.
    std::vector<int32_t> next(static_cast<size_t>(n) + 1, 0), head(static_cast<size_t>(n) + 1);
    std::iota(head.begin(), head.end(), 0);
    for (int32_t i : sorted) {
        const int32_t j = pi[i];
        if (j <= i || j > n) return 9392;
        if (next[static_cast<size_t>(i)] != 0) return 9393;
        if (next[static_cast<size_t>(j)] != 0) return 9394;
        next[static_cast<size_t>(i)] = head[static_cast<size_t>(j)];
        head[static_cast<size_t>(j)] = head[static_cast<size_t>(i)];
        head[static_cast<size_t>(i)] = 0;
    }
    int32_t k = head[static_cast<size_t>(n)], pos = 0;
    while (k != 0 && pos < n) {
        order[pos++] = k;
        k = next[static_cast<size_t>(k)];
    }
    if (pos != n || k != 0) return 9395;
    return 0;
}

int32_t mv_single_linkage(const mv_cluster_input& in, const mv_slink_names& names, int32_t code, double power,
                          int32_t* keep)
{
    if ((code == MV_LPOW_ROOT || code == MV_LPOWER) && power < 1) {
        out_level_scope lv(OUT_ERROR);
        out_text("L() argument must be >= 1\n");
        return 198;
    }
    if (code < 1 || code > 24) return 9391;
    static const uint16_t types[5] = {ST_LONG, ST_LONG, ST_DOUBLE, ST_LONG, ST_DOUBLE};
    int32_t var[5];
    for (int k = 0; k < 5; ++k) {
        if (int32_t rc = syn_newvar(names[static_cast<size_t>(k)].c_str(), types[k])) return rc;
        var[k] = static_cast<int32_t>(ds_K);
    }
    const uint32_t vid = static_cast<uint32_t>(var[0]), vord = static_cast<uint32_t>(var[1]),
                   vhgt = static_cast<uint32_t>(var[2]), vpi = static_cast<uint32_t>(var[3]),
                   vlam = static_cast<uint32_t>(var[4]);
    dsadf* ds = ds_current;
    for (uint32_t o = 1; o <= ds_N; ++o)
        for (uint32_t v : {vid, vord, vhgt, vpi, vlam}) ds_set_num(ds, v, o, MV_SYS);

    // The objects: selected observations without a missing value in the
    // varlist (Gower takes missing values as they are).
    const auto p = static_cast<int32_t>(in.vars.size());
    const bool gower = code == MV_GOWER;
    std::vector<uint32_t> G;
    mv_rows rows;
    rows.p = p;
    std::vector<double> x(static_cast<size_t>(p));
    for (uint32_t o : in.obs) {
        util_poll_tick();
        if (break_flag) return 1;
        bool bad = false;
        for (int32_t k = 0; k < p; ++k) {
            x[static_cast<size_t>(k)] = ds_get_num(ds, static_cast<uint32_t>(in.vars[static_cast<size_t>(k)]), o);
            if (!gower && mv_is_missing(x[static_cast<size_t>(k)])) bad = true;
        }
        if (bad) continue;
        G.push_back(o);
        rows.x.insert(rows.x.end(), x.begin(), x.end());
    }
    const auto n = static_cast<int32_t>(G.size());
    rows.n = n;
    if (n == 0) {
        err_rc(2000);
        return 2000;
    }
    mv_pair_measure m;
    if (int32_t rc = m.prepare(code, rows, power)) return rc;

    // Pointer representation, objects 1..n (index 0 unused).
    std::vector<int32_t> pi(static_cast<size_t>(n) + 1);
    std::vector<double> lambda(static_cast<size_t>(n) + 1, MV_SYS), w(static_cast<size_t>(n) + 1);
    std::iota(pi.begin(), pi.end(), 0);
    for (int32_t J = 2; J <= n; ++J) {
        util_poll_tick();
        if (break_flag) return 1;
        // The dissimilarities of the new object to every earlier one, in
        // fixed pieces over the threads when there are many.
        const int32_t earlier = J - 1;
        auto fill = [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t i = lo; i < hi; ++i) w[static_cast<size_t>(i) + 1] = m.pair(J - 1, static_cast<int32_t>(i));
        };
        if (earlier >= 4096) par_for(earlier, 2048, fill);
        else fill(0, 0, earlier);
        w[static_cast<size_t>(J)] = MV_SYS;
        for (int32_t i = 1; i < J; ++i) {
            const auto q = static_cast<size_t>(pi[static_cast<size_t>(i)]);
            double& li = lambda[static_cast<size_t>(i)];
            const double wi = w[static_cast<size_t>(i)];
            if (li >= wi) {
                w[q] = std::min(w[q], li);
                li = wi;
                pi[static_cast<size_t>(i)] = J;
            } else {
                w[q] = std::min(w[q], wi);
            }
        }
        for (int32_t i = 1; i < J; ++i)
            if (lambda[static_cast<size_t>(i)] >= lambda[static_cast<size_t>(pi[static_cast<size_t>(i)])])
                pi[static_cast<size_t>(i)] = J;
    }
    lambda[static_cast<size_t>(n)] = MV_SYS;

    std::vector<int32_t> order(static_cast<size_t>(n));
    if (int32_t rc = mv_single_linkage_order(n, pi.data(), lambda.data(), order.data())) return rc;
    // Similarities were clustered as one minus the similarity.
    const bool similarity = code <= 16;
    auto height = [&](int32_t k) {
        const double h = lambda[static_cast<size_t>(k)];
        if (k == n) return MV_SYS;
        return similarity ? 1 - h : h;
    };
    for (int32_t k = 1; k <= n; ++k) {
        const uint32_t o = G[static_cast<size_t>(k - 1)];
        const int32_t at = order[static_cast<size_t>(k - 1)];
        ds_set_num(ds, vid, o, k);
        ds_set_num(ds, vpi, o, pi[static_cast<size_t>(k)]);
        ds_set_num(ds, vlam, o, height(k));
        ds_set_num(ds, vord, o, at);
        ds_set_num(ds, vhgt, o, k == n ? MV_SYS : height(at));
    }
    *keep = var[4];
    dm_note_data_change();
    util_poll_events();
    return break_flag ? 1 : 0;
}
