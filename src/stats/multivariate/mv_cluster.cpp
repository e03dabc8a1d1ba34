#include "stats/multivariate/mv_cluster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/syntax/names.h"
#include "matrix/matrix.h"
#include "stats/multivariate/mv_dissim.h"

namespace {

constexpr int32_t CLUSTER_MATRIX_KIND = 35;


size_t tri(int32_t i, int32_t j)  // 1-based, i > j
{
    return static_cast<size_t>(i - 1) * static_cast<size_t>(i - 2) / 2 + static_cast<size_t>(j);
}

// Frees every pairwise store on every way out.
struct cluster_store_guard {
    ~cluster_store_guard() { obj_free_type(CLUSTER_MATRIX_KIND); }
};

// The rows of the selected observations' varlist values.
void read_rows(const mv_cluster_input& in, mv_rows* rows)
{
    const auto p = static_cast<int32_t>(in.vars.size());
    rows->n = static_cast<int32_t>(in.obs.size());
    rows->p = p;
    rows->x.resize(in.obs.size() * static_cast<size_t>(p));
    double* out = rows->x.data();
    for (uint32_t o : in.obs)
        for (int32_t v : in.vars) *out++ = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
}

// The closest pair of active clusters by per-row minima: row J's minimum
// over the active columns K < J, the first such K on ties. Scanning the
// rows in ascending order with a strict comparison then gives the pair a
// full scan of the triangle would: the smallest J, then the smallest K.
struct row_minima {
    const double* d;
    const std::vector<int32_t>& size;
    std::vector<double> val;
    std::vector<int32_t> arg;
    row_minima(const double* store, const std::vector<int32_t>& sz, int32_t n)
        : d(store), size(sz), val(static_cast<size_t>(n) + 1, MV_SYS), arg(static_cast<size_t>(n) + 1, 0)
    {
    }
    void scan(int32_t J)
    {
        double best = MV_SYS;
        int32_t at = 0;
        const double* row = d + tri(J, 1) - 1;
        for (int32_t K = 1; K < J; ++K) {
            if (size[static_cast<size_t>(K)] == 0) continue;
            if (row[K] < best) {
                best = row[K];
                at = K;
            }
        }
        val[static_cast<size_t>(J)] = best;
        arg[static_cast<size_t>(J)] = at;
    }
};

double lance_williams(int32_t method, double dKm, double dJm, double dKJ, double nK, double nJ, double nm)
{
    switch (method) {
    case MV_AVERAGE: return (nK / (nK + nJ)) * dKm + (nJ / (nK + nJ)) * dJm;
    case MV_COMPLETE: return dKm > dJm ? dKm : dJm;
    case MV_SINGLE: return dKm < dJm ? dKm : dJm;
    case MV_MEDIAN: return dKm / 2 + dJm / 2 - dKJ / 4;
    case MV_WAVERAGE: return dKm / 2 + dJm / 2;
    case MV_CENTROID:
        return (nK / (nK + nJ)) * dKm + (nJ / (nK + nJ)) * dJm - (nK * nJ / ((nK + nJ) * (nK + nJ))) * dKJ;
    default: return ((nK + nm) * dKm + (nJ + nm) * dJm - nm * dKJ) / (nK + nJ + nm);
    }
}

// The four result variables the options name, made in the order idvar,
// ordvar, phtvar and hgtvar, missing everywhere: var[] in the options'
// order.
int32_t linkage_make_vars(const mv_linkage_names& names, int32_t method, int32_t var[4])
{
    if (method < 1 || method > 7) return 9400;
    // Created in this order: idvar, ordvar, phtvar (long) and hgtvar (double).
    const int order[4] = {0, 1, 3, 2};
    for (int i : order) {
        if (int32_t rc = syn_newvar(names[static_cast<size_t>(i)].c_str(), i == 2 ? ST_DOUBLE : ST_LONG)) return rc;
        var[i] = static_cast<int32_t>(ds_K);
    }
    dsadf* ds = ds_current;
    const auto vid = static_cast<uint32_t>(var[0]), vord = static_cast<uint32_t>(var[1]);
    const auto vhgt = static_cast<uint32_t>(var[2]), vpht = static_cast<uint32_t>(var[3]);
    for (uint32_t o = 1; o <= ds_N; ++o) {
        ds_set_num(ds, vhgt, o, MV_SYS);
        ds_set_num(ds, vpht, o, MV_SYS);
        ds_set_num(ds, vord, o, MV_SYS);
        ds_set_num(ds, vid, o, MV_SYS);
    }
    return 0;
}

// The dissimilarities of n items from the named matrix's lower triangle.
int32_t linkage_from_matrix(const char* matrix, int32_t n, double* d)
{
    const int32_t kind = mat_cur_kind;
    mat_cur_kind = 9;
    mat_handle h;
    const int32_t rc = mat_find_checked(matrix, &h);
    mat_cur_kind = kind;
    if (rc) return rc;
    if (h.cols != n || h.cols == 0 || h.rows < h.cols) return err_rc(503);
    for (int32_t i = 2; i <= n; ++i)
        for (int32_t j = 1; j < i; ++j) {
            const double v = mat_get(&h, i - 1, j - 1);
            if (mv_is_missing(v)) return err_rc(504);
            d[tri(i, j)] = v;
        }
    return 0;
}

// The dendrogram order by position 1..n: item, attaching height, step;
// reversal when a later merge came at a smaller height.
struct linkage_tree {
    std::vector<int32_t> item, step;
    std::vector<double> height;
    bool reversal = false;
};

// Merges the n items of the dissimilarity store d by the method, nearest
// pair first, the store updated in place.
int32_t linkage_merge(int32_t method, int32_t n, double* d, linkage_tree& tree)
{
    std::vector<int32_t>& item = tree.item;
    std::vector<int32_t>& step = tree.step;
    std::vector<double>& height = tree.height;
    item.assign(static_cast<size_t>(n) + 1, 0);
    step.assign(static_cast<size_t>(n) + 1, 0);
    height.assign(static_cast<size_t>(n) + 1, MV_SYS);
    std::vector<int32_t> size(static_cast<size_t>(n) + 1, 1);
    for (int32_t i = 1; i <= n; ++i) item[static_cast<size_t>(i)] = i;
    bool& reversal = tree.reversal;
    double prev = MV_SYS;
    row_minima rm(d, size, n);
    for (int32_t J = 2; J <= n; ++J) rm.scan(J);
    for (int32_t s = 1; s < n; ++s) {
        util_poll_tick();
        if (break_flag) return 1;
        double best = MV_SYS;
        int32_t J = 0, K = 0;
        for (int32_t r = 2; r <= n; ++r) {
            if (size[static_cast<size_t>(r)] == 0) continue;
            if (rm.val[static_cast<size_t>(r)] < best) {
                best = rm.val[static_cast<size_t>(r)];
                J = r;
                K = rm.arg[static_cast<size_t>(r)];
            }
        }
        if (!J) return err_rc(504);
        if (s > 1 && prev > best) reversal = true;
        int32_t t = 1, l = 1;
        for (int32_t c = 1; c < K; ++c) t += size[static_cast<size_t>(c)];
        for (int32_t c = 1; c < J; ++c) l += size[static_cast<size_t>(c)];
        height[static_cast<size_t>(l)] = best;
        step[static_cast<size_t>(l)] = s;
        t += size[static_cast<size_t>(K)];
        const int32_t nJ = size[static_cast<size_t>(J)];
        if (t != l) {
            std::rotate(item.begin() + t, item.begin() + l, item.begin() + l + nJ);
            std::rotate(height.begin() + t, height.begin() + l, height.begin() + l + nJ);
            std::rotate(step.begin() + t, step.begin() + l, step.begin() + l + nJ);
        }
        const double nK = size[static_cast<size_t>(K)], nj = nJ, dKJ = d[tri(J, K)];
        size[static_cast<size_t>(K)] += nJ;
        size[static_cast<size_t>(J)] = 0;
        prev = best;
        // One pass updates the merged cluster's dissimilarities and, for the
        // rows beyond K, their minima: a row whose minimum stood at K or J
        // looks again, the others compare the new value in column K. The
        // column entries lie one row apart, so they are fetched ahead.
        constexpr int32_t AHEAD = 16;
        for (int32_t m = 1; m <= n; ++m) {
            if (m > K && m + AHEAD <= n) {
                __builtin_prefetch(d + tri(m + AHEAD, K), 1);
                if (m + AHEAD > J) __builtin_prefetch(d + tri(m + AHEAD, J), 0);
            }
            const double nm = size[static_cast<size_t>(m)];
            if (m == K || nm == 0) continue;
            double& dKm = d[m > K ? tri(m, K) : tri(K, m)];
            const double dJm = d[m > J ? tri(m, J) : tri(J, m)];
            const double v = lance_williams(method, dKm, dJm, dKJ, nK, nj, nm);
            dKm = v;
            if (m < K) continue;
            const int32_t a = rm.arg[static_cast<size_t>(m)];
            if (a == K || a == J) rm.scan(m);
            else if (v < rm.val[static_cast<size_t>(m)] || (v == rm.val[static_cast<size_t>(m)] && K < a)) {
                rm.val[static_cast<size_t>(m)] = v;
                rm.arg[static_cast<size_t>(m)] = K;
            }
        }
        rm.scan(K);
    }
    for (int32_t o = 1; o < n; ++o) {
        height[static_cast<size_t>(o)] = height[static_cast<size_t>(o) + 1];
        step[static_cast<size_t>(o)] = step[static_cast<size_t>(o) + 1];
    }
    height[static_cast<size_t>(n)] = MV_SYS;
    step[static_cast<size_t>(n)] = 0;
    return 0;
}

}  // namespace

int32_t mv_linkage(const mv_cluster_input& in, const mv_linkage_names& names, int32_t code, int32_t method,
                   const char* matrix, double power, int32_t* keep)
{
    int32_t var[4] = {};
    if (int32_t rc = linkage_make_vars(names, method, var)) return rc;
    dsadf* ds = ds_current;
    const auto vid = static_cast<uint32_t>(var[0]), vord = static_cast<uint32_t>(var[1]);
    const auto vhgt = static_cast<uint32_t>(var[2]), vpht = static_cast<uint32_t>(var[3]);
    const std::vector<uint32_t>& obs = in.obs;
    const auto n = static_cast<int32_t>(obs.size());
    // Without a selected observation there is no dendrogram to describe.
    if (n == 0) {
        err_rc(2000);
        return 2000;
    }
    if (n > MV_LINKAGE_MAX) {
        out_level_scope lv(OUT_ERROR);
        out_textf("insufficient memory for %s\n", "ClusterMatrix");
        return 950;
    }
    cluster_store_guard guard;
    const int64_t bytes = static_cast<int64_t>(n) * (n - 1) * 4 + 8;
    auto* d = static_cast<double*>(obj_new("ClusterMatrix", CLUSTER_MATRIX_KIND, 0, bytes));
    if (!d) return 950;
    // The merges walk the store down its columns, a row apart: large pages
    // spare most of the page-table walks that costs.
    {
        constexpr uintptr_t HUGE_PAGE = uintptr_t{1} << 21;
        const auto lo = (reinterpret_cast<uintptr_t>(d) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        const auto hi = (reinterpret_cast<uintptr_t>(d) + static_cast<uintptr_t>(bytes)) & ~(HUGE_PAGE - 1);
        if (hi > lo) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
    }
    if (code) {
        mv_rows rows;
        read_rows(in, &rows);
        if (int32_t rc = mv_linkage_dissim(code, rows, d, power)) return break_flag ? 1 : rc;
    } else {
        if (int32_t rc = linkage_from_matrix(matrix, n, d)) return rc;
    }

    linkage_tree tree;
    if (int32_t rc = linkage_merge(method, n, d, tree)) return rc;
    const std::vector<int32_t>& item = tree.item;
    const std::vector<int32_t>& step = tree.step;
    const std::vector<double>& height = tree.height;
    const bool reversal = tree.reversal;
    for (int32_t o = 1; o <= n; ++o) {
        const uint32_t row = obs[static_cast<size_t>(o) - 1];
        double h = height[static_cast<size_t>(o)];
        if (o < n && code >= 1 && code <= 16) h = 1 - h;
        ds_set_num(ds, vid, row, o);
        ds_set_num(ds, vord, row, item[static_cast<size_t>(o)]);
        ds_set_num(ds, vhgt, row, h);
        ds_set_num(ds, vpht, row, reversal && o < n ? step[static_cast<size_t>(o)] : MV_SYS);
    }
    if (break_flag) return 1;
    *keep = static_cast<int32_t>(vhgt);
    dm_note_data_change();
    return 0;
}
